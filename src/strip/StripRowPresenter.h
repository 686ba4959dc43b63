#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/ChipLabelMetrics.h"
#include "chips/ChipPainting.h"
#include "chips/WheelScrollInterceptor.h"
#include "dragdrop/CarrierSnapshot.h"
#include "model/StringKeyed.h"
#include "strip/StripFrameOrder.h"
#include "strip/StripRepaintArea.h"
#include "strip/StripRowLayout.h"
#include "strip/StripRowPainter.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QPainter;

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
} // namespace platform
class AppearanceOverrides;
class StripChipAnimator;
class StripDropReceiver;
class StripProjectionFeed;
class StripTitlePaintTrace;
struct StripSurface;

// The chip row's layout and painting: lays the chips out at their animated widths (scrolling a row wider
// than the bar its panel gives), publishes the slots' frame tables to the panel, and paints the row, or one
// chip alone for the drag carrier. The widget is the bar outset by 20 points on every side. Main thread only.
class StripRowPresenter {
public:
    struct Services {
        const platform::Clock& clock;
        const platform::Environment& environment;
        // Where the wheel's and the title paint trace's lines go.
        std::function<void(const std::string&)> printLine;
        const AppearanceOverrides& overrides;
        ChipIconProvider icons;
        // Draws the pinned folders' chips, the shelf and Trash chips; may be absent.
        FolderChipPainter paintFolderChip;
        ZoneChipPainter paintZoneChip;
        StripSurface& surface;
        const StripProjectionFeed& feed;
        const StripChipAnimator& animator;
        const StripDropReceiver& drops;
        // The wheel scrolled the row.
        std::function<void()> scrolled;
    };

    // One of the frame tables a layout publishes, as (id, frame) in slot order, with the order that sorts it
    // by id. The ids are the slots' own, so that the table they are written into shares them.
    struct FrameList {
        std::vector<StripFrameOrder::Frame> frames;
        StripFrameOrder order;
    };

    explicit StripRowPresenter(Services services);
    StripRowPresenter(const StripRowPresenter&) = delete;
    StripRowPresenter& operator=(const StripRowPresenter&) = delete;
    ~StripRowPresenter();

    // Lays the row out and publishes its frames. `hostedBarWidth`: the bar the hosting panel gives, in which
    // the row scrolls; none for a strip on its own.
    void layOut(std::optional<double> hostedBarWidth);
    // The first chip of the folders and the Trash at the row's end, which stay on screen while the chips
    // before them scroll; the chips' count without them.
    static std::size_t pinnedZoneStart(const std::vector<StripChip>& chips);
    // Lets go of what only spares the next layout work (the frame tables' lists, the row's widths and the
    // slot index), which then makes them afresh as for chips it has not laid out.
    void letGoOfSpares();
    bool holdsSpares() const { return rowWidths_.capacity() > 0 || !slotIndex_.empty(); }
    const StripRowLayout& layout() const { return layout_; }
    // Where each of `chips` (the ones shown until the last build) stands in the layout now; `samePlaces`
    // tells that the chips built since have the same ids in the same order.
    StripFramesBefore framesBefore(const std::vector<StripChip>& chips, bool samePlaces) const;
    // The slots' frames, in order.
    std::vector<platform::Rect> slotFramesInOrder() const;
    // What an animation frame draws again (the canvas's update), as spans of the bar: where each moving chip
    // was asked to be drawn at the last frame joined with where it is drawn now, and for a frame that laid
    // the row out again, every slot that moved, before (`slotsBefore`, in order) and after. Only what is in
    // view; nothing when every moving chip is out of it.
    std::vector<platform::Rect> movedArea(const std::vector<platform::Rect>* slotsBefore = nullptr);
    // The bar's natural size outset by 20 points on every side, and the bar inside that margin.
    QSize naturalSize() const;
    QRectF barRect() const;

    double scrollOriginX() const { return scrollOriginX_; }
    // Whether the row took the wheel event (it scrolls an overflowing row).
    bool wheel(const WheelEventInfo& event);

    const VuzeThemeTokens& theme() const { return *theme_; }
    void setColorScheme(ColorScheme scheme);
    // The row, or the part of it in `area` (the canvas's update).
    void paint(QPainter& painter, const std::optional<QRegion>& area = std::nullopt) const;
    // The shelf and Trash chips drawn at rest are kept as images between paints, until the strip draws anew
    // from outside its chips (their stores, icons, pop-ups or colour scheme changed).
    void forgetZoneChipImages() { zoneChips_.clear(); }
    // How many times a shelf or Trash chip's art was drawn into its kept image.
    std::uint64_t zoneChipImagesMade() const { return zoneChipImagesMade_; }
    // The chip alone, drawn as the row draws it at rest, at the given pixel density, with 6 pt around it.
    std::optional<CarrierSnapshot> renderChipSnapshot(const std::string& entryID,
                                                      double devicePixelRatio) const;

private:
    ChipPaintStyle chipPaintStyle() const;
    // Each chip's slot by its id, made for the chips shown (the layout's).
    void indexSlots();

    Services services_;
    const VuzeThemeTokens* theme_;
    StripRowLayout layout_;
    // Kept from one layout to the next, so an animation frame reuses them rather than allocating afresh.
    std::vector<std::pair<platform::SharedText, double>> rowWidths_;
    struct SlotFrames {
        FrameList hover;
        FrameList chips;
        FrameList folders;
        FrameList messaging;
    };
    SlotFrames slotFrames_;
    // The chips' ids generation the frame tables' sorted orders, the row's ids and the slot index were made
    // for; none once they were let go.
    std::optional<std::uint64_t> framesGeneration_ = 0;
    // Each id's slot in the layout (of slots with one id the last, as in the frame tables), made again when
    // the chips' ids change: an animation frame finds each of hundreds of moving chips by a hash, not by a
    // walk down the ordered frame table.
    StringKeyedMap<std::size_t> slotIndex_;
    // Where the animation frames last asked to draw the moving chips.
    MovingChipSpans movingSpans_;
    double scrollOriginX_ = 0;
    WheelScrollInterceptor wheelScroll_;
    // When painted chips' new titles reach the screen; none unless its switch is on.
    std::unique_ptr<StripTitlePaintTrace> titlePaintTrace_;
    // Label layouts kept between paints.
    mutable ChipLabelCache labelCache_;
    // Pill and icon images kept between paints.
    mutable ChipSurfaceCache surfaceCache_;
    // A shelf or Trash chip at rest as last drawn: what it was drawn for, and the image with its margin.
    struct KeptZoneChip {
        QSizeF size;
        QPointF fraction;
        double scale = 0;
        ColorScheme scheme = ColorScheme::light;
        bool showsEject = false;
        int hints = 0;
        int margin = 0;
        QImage image;
    };
    mutable StringKeyedMap<KeptZoneChip> zoneChips_;
    mutable std::uint64_t zoneChipImagesMade_ = 0;
    // Draws a shelf or Trash chip, at rest from the image kept of it.
    void paintZoneChip(QPainter& painter, const QRectF& slot, const StripChip& chip, double scale,
                       ColorScheme scheme, const ZoneChipLook& look) const;
};

} // namespace wrenfold
