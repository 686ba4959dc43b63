#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/AppActivation.h"
#include "chips/ChipPainting.h"
#include "chips/ClosureMenuItem.h"
#include "chips/StripResizeGripView.h"
#include "chips/WheelScrollInterceptor.h"
#include "model/StripProjection.h"
#include "panels/WindowTitleTooltip.h"
#include "strip/ScreenRectReader.h"
#include "strip/StripChip.h"
#include "strip/StripChipAnimator.h"
#include "strip/StripDropReceiver.h"
#include "strip/StripEntryProjection.h"
#include "strip/StripPointerInput.h"
#include "strip/StripProjectionFeed.h"
#include "strip/StripRowPresenter.h"
#include "strip/StripSurface.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
class Scheduler;
class SystemLog;
class Workspace;
} // namespace platform
class AppDisplayNameCache;
class AppNameRegistry;
class AppearanceOverrides;
class ChipAnimationTrace;
class DragController;
class GestureMonitorInstaller;
class HoverTrace;
class MessagingMainWindowLog;
class PinnedFolderStore;
class StripChipDrags;
class VuzeGlassRim;
class VuzePanelBackdrop;
struct GlassLook;

// One strip surface: the rounded bar of chips a strip panel shows on one display. Every change of the
// runtime or a store rebuilds its projection (recorded in the process-wide registry), lays the chips out
// without Qt, and one canvas paints every chip, divider, fade and the rim over the backdrop. Clicks become
// chip intents for the runtime; hover and presses animate on the injected clock. The widget is the bar
// outset by 20 points on every side. Main thread only.
//
// The widget takes Qt's events and geometry and hands each to one of its parts (built and connected in
// the constructor): StripProjectionFeed (stores in, projection and chips out), StripDropReceiver (drops
// from other applications), StripChipAnimator (chip motion), StripRowPresenter (layout, frames, painting),
// StripPointerInput (hover, clicks, the resize grip) and StripChipDrags (the shared drag controller).
class VuzeStripView final : public QWidget {
public:
    using Stores = StripStores;
    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        const platform::Environment& environment;
        AppDisplayNameCache& displayNames;
        StripProjectionServices::NameResolver resolveDisplayName;
        AppNameRegistry& appNames;
        MessagingMainWindowLog& messagingLog;
        const AppearanceOverrides& overrides;
        const GlassLook& glassLook;
        ChipIconProvider icons;
        // Where the backdrop's "[glass]" and "[panel]" reports go.
        std::function<void(const std::string&)> printLine;
        // What dragged items are, read through the workspace; where the user's Trash lies.
        const platform::Workspace& workspace;
        TrashLocations trash;
        // The bundle identifier of the application bundle at a path; none for anything else.
        std::function<std::optional<std::string>(const std::string& path)> bundleIdentifierAt;
        // Launcher chips' clicks: activate, hide, reopen or launch their applications.
        AppActivationServices activation;
        // Hears once that force clicks are off.
        platform::SystemLog& log;
        // The pointer on screen now; without it the strip's own mouse events tell where the pointer is.
        std::function<platform::Point()> mouseLocation = {};
        // Where the pointer is while a mouse button is down, none otherwise or where that cannot be told; a
        // drag from another program resting on the strip stays while it is held still.
        std::function<std::optional<platform::Point>()> heldPointer = {};
        // Records the chips' hover and press animations while its switch is on; may be absent.
        ChipAnimationTrace* animationTrace = nullptr;
        // The developer's hover trace: the pointer and the strip's place on screen; may be absent.
        HoverTrace* hoverTrace = nullptr;
        // Draws the pinned folders' chips; may be absent.
        FolderChipPainter paintFolderChip = {};
        // Draws the shelf and Trash chips; may be absent.
        ZoneChipPainter paintZoneChip = {};
        // How many items the shelf holds, which its chip's bubble names; absent: none.
        std::function<std::size_t()> shelfItemCount = {};
        // Carries dragged chips; without one chips are not dragged.
        DragController* drag = nullptr;
        // Takes the new order of a pinned folder chip dragged along its zone; may be absent.
        PinnedFolderStore* pinnedFolders = nullptr;
        // Delivers the bar's own place on screen as it changes, and where Qt's y axis turns over; without
        // them whoever hosts the strip tells it where it is.
        ScreenRectDeliveryScheduling* screenRects = nullptr;
        std::function<double()> primaryScreenMaxY = {};
    };
    using Surface = StripSurface;
    struct Callbacks {
        // Label box widths about to change, by chip id.
        std::function<void(const std::map<std::string, double>&)> onLabelWidthChange;
        // Every animated label box width, frame by frame.
        std::function<void(const std::string& chipID, double width)> onLabelBoxWidthTick;
        // A secondary click on the bar outside every chip: the taskbar's menu, at a global position.
        std::function<void(QPoint global)> onRequestTaskbarMenu;
        // The bar's natural size changed (the size hint has the new one): the host lays its panels out again.
        std::function<void()> onNaturalSizeChange;
        // A secondary or Control click on a chip: its context menu, built at that moment.
        std::function<std::optional<MenuModel>(const StripChip& chip)> chipMenu;
        // The pointer rests on a chip (its title in a bubble above it), or left it.
        std::function<void(const WindowTitleTooltipEvent&)> onWindowTitleTooltipEvent;
        // The resize grip's drag and the pointer resting on the grip (screen coordinates).
        std::function<void(const StripResizeGripEvent&)> onInteractiveResize;
        // A pinned folder's chip was clicked, force clicked or middle clicked: its pop-up opens or closes,
        // anchored at the chip on screen.
        std::function<void(const std::string& path, const platform::Rect& anchor)> onFolderPopupToggle;
        // A pinned folder's chip starts being dragged: its open pop-up closes at once. True when one closed.
        std::function<bool(const std::string& path)> onFolderDragWillBegin;
        // A force or middle click on a Finder window's chip: the folder that window shows, as a pop-up.
        std::function<void(const StripItem& item, const platform::Rect& anchor)> onFinderWindowPreview;
        // A click on the shelf or Trash chip.
        std::function<void(const StripChip& chip)> onZoneChipTap;
        // Files dropped from outside: on the Trash, and on any other target (a folder, a new pin, the shelf).
        std::function<void(const std::vector<QUrl>&)> onCommitTrash;
        std::function<void(const StripDropRouting::Target&, const std::vector<QUrl>&)> onCommitDrop;
        // The row was painted for the first time.
        std::function<void()> onFirstPaint;
    };

    VuzeStripView(Stores stores, Services services, Surface surface, Callbacks callbacks = {},
                  QWidget* parent = nullptr);
    ~VuzeStripView() override;

    const StripProjection& projection() const { return feed_->projection(); }
    // How many renders updated the projection for a few rewritten chips instead of building it whole.
    std::uint64_t projectionUpdates() const { return feed_->projectionUpdates(); }
    const std::vector<StripChip>& chips() const { return feed_->chips(); }
    // Lets go of what the strip keeps only to spare its next rebuild work, which then makes it afresh.
    void letGoOfSpares();
    bool holdsSpares() const { return feed_->holdsSpares() || presenter_->holdsSpares(); }
    const StripRowLayout& rowLayout() const { return presenter_->layout(); }
    const StripRowMetrics& metrics() const { return feed_->metrics(); }
    const StripFrameBox& frames() const { return *surface_.frames; }
    // The bar's natural size outset by 20 points on every side.
    QSize sizeHint() const override { return presenter_->naturalSize(); }
    // The bar inside the widget's 20-point margin.
    QRectF barRect() const { return presenter_->barRect(); }
    const std::optional<std::string>& hoveredEntryID() const { return pointer_->hoveredEntryID(); }
    bool isChipPressed(const std::string& entryID) const { return animator_->isChipPressed(entryID); }
    // The chip's scale now: quiet hover growth times press.
    double chipScale(const std::string& entryID) const { return animator_->chipScale(entryID); }
    // How a shown or departing chip moves now (the resting motion for any other id).
    ChipMotion chipMotion(const std::string& entryID) const;
    bool isDeparting(const std::string& entryID) const { return animator_->isDeparting(entryID); }
    // How many shown chips hold animation state: those moving or held away from rest (the hovered one).
    std::size_t animatedChipCount() const { return animator_->animatedChipCount(); }
    // How many times the shelf and Trash chips' art was drawn into the images they are drawn from at rest.
    std::uint64_t zoneChipImagesMade() const { return presenter_->zoneChipImagesMade(); }
    // The folder, shelf and Trash chips that have played their entrance in this strip.
    const std::set<std::string>& animatedEntryIDs() const { return animator_->animatedEntryIDs(); }

    void setColorScheme(ColorScheme scheme);
    ColorScheme colorScheme() const { return surface_.colorScheme; }
    const VuzeGlassRim* glassRim() const { return glassRim_; }
    // Where the bar is on screen (screen coordinates), as read from the bar itself.
    void handleStripScreenRect(const platform::Rect& screenRect);
    // A rectangle of the strip's space on screen; none until the panel has told where the strip is.
    std::optional<platform::Rect> screenRect(const platform::Rect& stripRect) const {
        return stripScreenRect(*surface_.frames, stripRect);
    }
    // The hovered chip on screen, kept with the hovered entry.
    const std::optional<platform::Rect>& hoveredAnchor() const { return pointer_->hoveredAnchor(); }
    // The bubble the hovered chip asks for: only in the standard hover style, for a chip that has a title.
    std::optional<WindowTitleTooltipRequest> titleTooltipRequest() const {
        return pointer_->titleTooltipRequest();
    }
    // What a chip's bubble says: its application's name, the folder's name, the shelf's line or "Trash".
    std::optional<std::string> tooltipTitle(const StripEntry& entry) const {
        return pointer_->tooltipTitle(entry);
    }
    // Rebuilds the projection, the chips and the layout from the current stores.
    void rebuild();
    // Draws the strip again as it stands, for a change it draws from outside its chips (a store the Trash or
    // shelf chip shows, an icon changed on disk).
    void redraw();
    // Moves whenever the strip may draw otherwise than when it was last read.
    std::uint64_t drawRevision() const { return drawRevision_; }
    // The pinned folders' zone, in strip order; rebuilds when it changed.
    void setPinnedFolderPaths(std::vector<std::string> paths);

    // The pointer over the strip on screen, or none when it left, as the pointer tracker reports it.
    void handlePointerMove(std::optional<platform::Point> screenPoint) {
        pointer_->handlePointerMove(screenPoint);
    }
    // A force click or middle click at a screen point: a folder chip's pop-up, or a Finder window's folder.
    void handleGesture(platform::Point screenPoint) { pointer_->handleGesture(screenPoint); }
    // A screen point in the strip's space; none until the panel has told where the strip is.
    std::optional<platform::Point> stripLocalPoint(platform::Point screenPoint) const {
        return pointer_->stripLocalPoint(screenPoint);
    }
    const StripPointerTracker& pointerTracker() const { return pointer_->tracker(); }
    GestureMonitorInstaller& gestureMonitor() const { return *gestures_; }
    // Pointer input in the strip's space.
    void pointerMoved(std::optional<platform::Point> point) { pointer_->pointerMoved(point); }
    void pointerPressed(platform::Point point) { pointer_->pointerPressed(point); }
    // Opens or closes a pinned folder's pop-up at its chip, as a click on the chip does.
    void toggleFolderPopup(const std::string& entryID) { pointer_->toggleFolderPopup(entryID); }
    void pointerReleased(platform::Point point) { pointer_->pointerReleased(point); }
    void secondaryClick(platform::Point point, QPoint global);

    // Something dragged from another application: its placeholder, target and frozen width.
    const StripExternalDrop& externalDropState() const { return drops_->state(); }
    // How the shelf or Trash chip moves now: hover, press, drop look and eject.
    ZoneChipLook zoneLook(const StripChip& chip) const { return animator_->zoneLook(chip); }
    const std::set<std::string>& landingEntryIDs() const { return drops_->landingEntryIDs(); }

    // The resize grip: empty strip space, kept clear of the chips (screen points).
    std::vector<platform::Rect> allChipFrames() const { return pointer_->allChipFrames(); }
    bool isInResizeGripZone(platform::Point screenPoint) const {
        return pointer_->isInResizeGripZone(screenPoint);
    }
    // The grip zone, but not while the mouse button is down.
    bool isResizeGripHoverPoint(platform::Point screenPoint) const {
        return pointer_->isResizeGripHoverPoint(screenPoint);
    }
    bool isResizeDragActive() const { return pointer_->isResizeDragActive(); }

    // A row wider than the bar its panel could give scrolls sideways; a mostly vertical wheel scrolls it.
    double scrollOriginX() const { return presenter_->scrollOriginX(); }
    // Whether the strip took the wheel event (it scrolls an overflowing row).
    bool wheel(const WheelEventInfo& event) { return presenter_->wheel(event); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Canvas;

    // What a rebuild repaints: the whole row, or only the chips that changed, for a change that reaches
    // the strip through its chips alone.
    enum class Repaint { row, changedChips };
    void rebuild(Repaint repaint);
    // Lays the row out again and fits the widget, backdrop and canvas to it; repaints the row unless told
    // not to.
    void relayout(bool repaintRow = true);
    void keepRowOnTop();
    // An animation frame: draws again what moved, after laying the row out again when label boxes moved.
    void repaintFrame(bool relaid);
    // Draws the row again in these spans of the bar.
    void updateCanvas(const std::vector<platform::Rect>& spans);
    void accessoryVisibilityChanged(bool shown, const std::string& entryID);

    Stores stores_;
    Surface surface_;
    Callbacks callbacks_;
    HoverTrace* hoverTrace_;
    // The parts, in the order they are built: each reaches the ones before it.
    std::unique_ptr<StripProjectionFeed> feed_;
    std::unique_ptr<StripDropReceiver> drops_;
    std::unique_ptr<StripChipAnimator> animator_;
    std::unique_ptr<StripRowPresenter> presenter_;
    std::uint64_t drawRevision_ = 0;
    std::unique_ptr<StripPointerInput> pointer_;
    std::unique_ptr<StripChipDrags> drags_;
    // Children of the widget.
    GestureMonitorInstaller* gestures_ = nullptr;
    VuzePanelBackdrop* backdrop_ = nullptr;
    Canvas* canvas_ = nullptr;
    // The light rim over glass that the platform does not draw itself; none without the glass look.
    VuzeGlassRim* glassRim_ = nullptr;
    ScreenRectReader* screenRectReader_ = nullptr;
};

} // namespace wrenfold
