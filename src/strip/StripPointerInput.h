#pragma once

#include "chips/AppActivation.h"
#include "chips/StripPointerTracker.h"
#include "chips/StripResizeGripView.h"
#include "panels/WindowTitleTooltip.h"
#include "platform/Geometry.h"
#include "strip/StripChip.h"
#include "strip/StripEntryProjection.h"
#include "strip/StripGapGeometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Environment;
class Scheduler;
} // namespace platform
class AppDisplayNameCache;
class HoverTrace;
class StripChipAnimator;
class StripDropReceiver;
class StripProjectionFeed;
class StripRowPresenter;
struct StripEntry;
struct StripStores;
struct StripSurface;

// The pointer over the strip: which chip it hovers (and the title bubble that chip asks for), presses and
// clicks on chips, force and middle clicks, and the resize grip in the bar's empty space. Points come in the
// strip's space from the canvas or on screen from the pointer tracker. Main thread only.
class StripPointerInput {
public:
    struct Services {
        StripSurface& surface;
        const StripStores& stores;
        const platform::Environment& environment;
        platform::Scheduler& scheduler;
        AppDisplayNameCache& displayNames;
        StripProjectionServices::NameResolver resolveDisplayName;
        // How many items the shelf holds, which its chip's bubble names; absent: none.
        std::function<std::size_t()> shelfItemCount;
        // Launcher chips' clicks: activate, hide, reopen or launch their applications.
        AppActivationServices activation;
        // The developer's hover trace; may be absent.
        HoverTrace* hoverTrace;
        // The pointer on screen now; without it the canvas's own mouse events tell where the pointer is.
        std::function<platform::Point()> mouseLocation;
        // Whether the strip is shown now.
        std::function<bool()> isVisible;
        const StripProjectionFeed& feed;
        const StripRowPresenter& presenter;
        StripChipAnimator& animator;
        const StripDropReceiver& drops;
        // A chip pressed may be dragged: the press, each move with the button down (true when it began a
        // drag) and the release (true when it ended a drag rather than a click).
        std::function<void(const StripChip& chip, platform::Point stripPoint)> dragPressed;
        std::function<bool(platform::Point stripPoint)> dragPointerMoved;
        std::function<bool()> dragReleased;
        // The strip's callbacks these events end in.
        std::function<void(const WindowTitleTooltipEvent&)> onWindowTitleTooltipEvent;
        std::function<void(const StripResizeGripEvent&)> onInteractiveResize;
        std::function<void(const StripChip& chip)> onZoneChipTap;
        std::function<void(const std::string& path, const platform::Rect& anchor)> onFolderPopupToggle;
        std::function<void(const StripItem& item, const platform::Rect& anchor)> onFinderWindowPreview;
    };

    explicit StripPointerInput(Services services);
    StripPointerInput(const StripPointerInput&) = delete;
    StripPointerInput& operator=(const StripPointerInput&) = delete;
    // A bubble still shown for one of the strip's chips goes with it.
    ~StripPointerInput();
    // Ends a resize drag in progress and the tracker's following, as the strip goes.
    void detach();

    const std::optional<std::string>& hoveredEntryID() const { return hoveredEntryID_; }
    const std::optional<platform::Rect>& hoveredAnchor() const { return hoveredAnchor_; }
    const std::optional<std::string>& pressedEntryID() const { return pressedEntryID_; }
    // The pointer's last position on screen, as the strip's own events put it.
    platform::Point pointerOnScreen() const { return pointerOnScreen_; }
    // Where the pointer is on screen: the pointer service's answer, else the canvas's last mouse event.
    platform::Point mouseLocation() const;
    std::optional<WindowTitleTooltipRequest> titleTooltipRequest() const;
    std::optional<std::string> tooltipTitle(const StripEntry& entry) const;
    // Hovers the chip under the pointer again.
    void refreshHover();
    // While a chip rides the carrier nothing else lights up under it, but `exempt`. True when it changed.
    bool setHoverGate(bool suppressed, std::optional<std::string> exempt);

    StripPointerTracker& tracker() { return pointerTracker_; }
    const StripPointerTracker& tracker() const { return pointerTracker_; }
    // The canvas's mouse events, in the strip's space, for the pointer tracker.
    void trackerEvent(platform::Point stripPoint, void (StripPointerTracker::*report)());
    void handlePointerMove(std::optional<platform::Point> screenPoint);
    void handleGesture(platform::Point screenPoint);
    std::optional<platform::Point> stripLocalPoint(platform::Point screenPoint) const;
    void pointerMoved(std::optional<platform::Point> point);
    void pointerPressed(platform::Point point);
    void pointerReleased(platform::Point point);
    // A click on the chip: its window, application, folder pop-up, shelf or Trash.
    void tap(const StripChip& chip);

    std::vector<platform::Rect> allChipFrames() const;
    bool isInResizeGripZone(platform::Point screenPoint) const;
    bool isResizeGripHoverPoint(platform::Point screenPoint) const;
    bool isResizeDragActive() const { return grip_->isDragActive(); }
    // Opens or closes a pinned folder's pop-up at its chip (a click on it, or its menu's "Preview Contents").
    void toggleFolderPopup(const std::string& entryID);

private:
    // How far beyond its sides a chip still takes the hover, at the strip's standard height.
    static constexpr double kHoverSlop = 2;

    std::optional<std::string> hoveredChipAt(platform::Point point);
    void refreshTitleTooltip();
    // The pointer's last position on screen, from the strip's space; records it first.
    platform::Point notePointer(platform::Point stripPoint);
    void refreshGripHover();

    Services services_;
    std::optional<std::string> hoveredEntryID_;
    std::optional<platform::Rect> hoveredAnchor_;
    // The bubble last asked of the panel; its end is told once.
    std::optional<WindowTitleTooltipRequest> shownTooltip_;
    std::optional<std::string> pressedEntryID_;
    bool hoverSuppressed_ = false;
    std::optional<std::string> hoverExemptEntryID_;
    // The hover test's chips, kept between pointer moves so that a move allocates nothing.
    std::vector<stripgap::ChipFrame> hoverFrames_;
    std::vector<std::size_t> hoverChipIndexes_;
    platform::Point pointerOnScreen_;
    bool mouseButtonDown_ = false;
    bool gripHovered_ = false;
    std::shared_ptr<StripResizeGripView> grip_;
    // Where the canvas's last mouse event put the pointer on screen, when no pointer service tells it.
    platform::Point eventPointOnScreen_;
    StripPointerTracker pointerTracker_;
};

} // namespace wrenfold
