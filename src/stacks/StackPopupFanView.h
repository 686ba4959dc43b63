#pragma once

#include "folders/FolderContentsLoader.h"
#include "platform/Lifetime.h"
#include "stacks/StackFanLayout.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

class QMimeData;

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class Scheduler;
} // namespace platform
class FolderIconResolver;

// One item of a fan: an entry of the folder, or the last item that opens the folder itself.
struct StackFanItem {
    std::optional<FolderContentsLoader::Entry> entry; // none for the "Open in Finder" item
    std::string title;
};

// How an item's icon ends its flight back into the chip.
enum class FanCloseStyle { staysVisible, fadesLate, fadesMidway, fadesAtOnce };

// A folder's items risen from its chip along an arc, each a 64-point icon leaning with the arc over a soft
// shadow, with its name in a capsule to its left; the last item is a round plate with the folder glyph that
// opens the folder. A pressed icon is darkened, a pressed plate shaded. One canvas paints every item; item 0,
// nearest the chip, is drawn on top of the one above it, and a press picks the item drawn on top. The view's
// coordinates are the layout's (y up), shown through `box`, which is the panel's frame: changing it keeps the
// items where they are on screen. The items fly out of their pile rectangles (the chip's cover) when the fan
// opens and back into them when it closes; the owner drives both flights.
class StackPopupFanView final : public QWidget {
public:
    static constexpr double kFlightDuration = 0.25;
    // Icons that fade late end 0.05 s after the flight.
    static constexpr double kCloseDuration = 0.3;
    static constexpr int kArcSteps = 12;
    static constexpr double kDragDistance = 4;
    // The shadow under an entry at rest, and how far a pressed icon's colours are kept.
    static constexpr double kShadowOpacity = 0.4;
    static constexpr double kPressedBrightness = 0.1329;

    struct Actions {
        std::function<void(int index)> activate;
        std::function<void()> dismiss;
        std::function<void(int index, QPoint globalPosition)> menu;
    };
    // Where and how one item is drawn at a moment of a flight.
    struct Pose {
        platform::Point center;
        double scale = 1;
        double rotation = 0; // radians
        double labelScale = 1;
        double labelOpacity = 1;
        double iconOpacity = 1;
        double shadowOpacity = kShadowOpacity;
    };
    // Where thumbnails come from: the resolver's cache, else made on `queue` and handed back on the main
    // thread.
    struct ThumbnailServices {
        std::shared_ptr<FolderIconResolver> icons;
        std::shared_ptr<platform::DispatchQueue> queue;
        platform::Scheduler& scheduler;
    };

    StackPopupFanView(std::vector<StackFanItem> items, StackFanLayout layout,
                      std::vector<platform::Rect> pileRects, platform::Rect box, Actions actions, bool dark,
                      QWidget* parent = nullptr);

    // The items of a fan showing `entries`, then the item that opens the folder, which names the `overflow`
    // entries left out when there are any.
    static std::vector<StackFanItem> items(const std::vector<FolderContentsLoader::Entry>& entries,
                                           int overflow);
    // The label sizes of the items' titles.
    static std::vector<platform::Size> labelSizes(const std::vector<StackFanItem>& items);

    ~StackPopupFanView() override;

    // The icon of entry `index`; a plain plate is drawn until one is set. The item that opens the folder
    // shows its glyph plate whatever it is given.
    void setIcon(int index, QImage icon);
    const QImage& icon(int index) const;
    // Files show a thumbnail of their contents at `scale` where they have one: those cached at once, the
    // others when they are made. Folders keep their icons.
    void loadThumbnails(const ThumbnailServices& services, double scale);
    std::optional<int> pressedIndex() const { return pressedIndex_; }
    void setInteractive(bool interactive) { interactive_ = interactive; }
    bool isInteractive() const { return interactive_; }
    void setBox(const platform::Rect& box);
    // The appearance changed while the fan is open: plates, glyph and labels are drawn in the new scheme.
    void setDark(bool dark);
    bool isDark() const { return dark_; }

    // The opening flight `elapsed` seconds in: every item starts in its pile rectangle and rests in its
    // layout place after `kFlightDuration`, all at once.
    void showOpening(double elapsed);
    // Starts the closing flight from where the items stand now; `landing` keeps the first three icons
    // visible in the pile. The fan stops taking presses.
    void beginClose(bool landing);
    void showClosing(double elapsed);
    const std::vector<Pose>& poses() const { return poses_; }

    // The 13 points of the arc an item flies along: `from` first, `to` last, bowing along a 3000-point
    // circle.
    static std::vector<platform::Point> arcPath(platform::Point from, platform::Point to,
                                                int steps = kArcSteps);
    // The point a `fraction` of the path's length along it.
    static platform::Point alongPath(const std::vector<platform::Point>& path, double fraction);
    static FanCloseStyle closeStyle(int index, bool opensFolder, bool landing);
    // The icon's opacity `elapsed` seconds into the closing flight.
    static double iconOpacity(FanCloseStyle style, double elapsed);
    // What dragging item `index` out carries: the entry's location as a text/uri-list; none for the item
    // that opens the folder.
    std::unique_ptr<QMimeData> dragData(int index) const;
    const StackFanLayout& layout() const { return layout_; }
    // The item under a point of the widget, as the layout's hit test decides.
    std::optional<int> itemAt(QPointF widgetPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Pose restPose(std::size_t index) const;
    double pileScale(std::size_t index) const;
    void drag(int index);

    platform::Point toLayout(QPointF widgetPoint) const;
    QPointF toWidget(platform::Point layoutPoint) const;

    std::vector<StackFanItem> items_;
    std::vector<QImage> icons_;
    StackFanLayout layout_;
    std::vector<platform::Rect> pileRects_;
    std::vector<Pose> poses_;
    std::vector<Pose> closeFrom_;
    bool landing_ = false;
    platform::Rect box_;
    Actions actions_;
    bool dark_;
    bool interactive_ = false;
    std::optional<int> pressedIndex_;
    QPointF pressPoint_;
    // The pressed entry's icon, darkened.
    QImage pressedIcon_;
    platform::Lifetime lifetime_;
};

// Takes the clicks around a fan while its items fly, when the fan itself does not take the mouse yet.
class StackPopupClickCatcher final : public QWidget {
public:
    explicit StackPopupClickCatcher(std::function<void()> onClick, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
};

} // namespace wrenfold
