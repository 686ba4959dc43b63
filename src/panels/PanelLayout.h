#pragma once

#include "panels/PanelSwitches.h"
#include "platform/Geometry.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/ui/Transition.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
class PanelWindowRoles;
} // namespace platform

class AppRuntime;
class AppSettingsStore;
class DrawerHosting;
class HoverTrace;
class PanelHeightResizePresentation;
class PanelTooltip;
class PanelVisibility;
class SystemResizeCursor;
class TaskbarPanel;
struct TaskbarUnitPanels;

// Where one unit's panels stand: the frames for the strip's width (animated or not, skipped when unchanged),
// the panels following the chip labels frame by frame while they animate, the relayout after a snapshot and
// the height: the grip's drag, its cursor and the preview session. Main thread only.
class PanelLayout {
public:
    enum class FrameApplyOutcome { skipped, applied, animated };

    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        const platform::Environment& environment;
        AppSettingsStore& settings;
        AppRuntime& runtime;
        SystemResizeCursor& resizeCursor;
        // The developer's hover and label trace; may be absent.
        HoverTrace* hoverTrace;
        const PanelSwitches& switches;
        const TaskbarUnitPanels& unit;
        const std::string& stripSurfaceID;
        // Shared with the strip and drawer views: true while the height is dragged or previewed.
        PanelHeightResizePresentation& presentation;
        DrawerHosting& drawer;
        PanelVisibility& visibility;
        PanelTooltip& tooltip;
        std::function<void(bool immediately)> dismissPopup;
        // The panels are about to be placed on `screen`, maybe another one than they are on.
        std::function<void(const platform::Screen& screen)> willPlaceOn;
        // The grip's drag began or ended.
        std::function<void(bool active)> resizeSessionChanged;
        // The grip's drag changed the height; false when nobody lays the units out for it.
        std::function<bool()> heightResizeUpdated;
        // What the window manager is told of the panels, and the bands other docks keep; may be null.
        platform::PanelWindowRoles* windowRoles = nullptr;
    };

    static constexpr platform::TimeInterval kFrameAnimationDuration = 0.22;
    static constexpr double kMinimumHeight = 32;
    static constexpr double kMaximumHeight = 120;

    explicit PanelLayout(Services services);
    PanelLayout(const PanelLayout&) = delete;
    PanelLayout& operator=(const PanelLayout&) = delete;

    void relayout(bool animated, bool deferDisplay);
    void layoutPanels(const platform::Screen& screen, bool animated, bool deferDisplay, double desiredWidth);
    // Lays the panels out on the next turn: animated for a store's change, following for the strip's size.
    void relayoutSoon();
    void followStripSize();
    // A snapshot was published: the panels follow the strip's render of it on the same turn.
    void snapshotChanged();
    // The committed height changed: accessories close and the panels are laid out on the next turn.
    void heightChanged();
    double lastDesiredWidth() const { return lastDesiredWidth_; }
    FrameApplyOutcome lastFrameApplyOutcome() const { return lastOutcome_; }
    std::uint64_t panelHeightChangeGeneration() const { return panelHeightChangeGeneration_; }
    void bumpPanelHeightChangeGeneration() { ++panelHeightChangeGeneration_; }
    // The strip and capsule where the layout last put them, else their panels' frames; empty without them.
    platform::Rect dockTargetFrame() const;
    platform::Rect capsuleTargetFrame() const;

    // ---- Label follow: while chip labels animate their widths, the panels follow them frame by frame.
    void labelWidthsChanged(const std::map<std::string, double>& widths);
    void labelBoxWidthTick(const std::string& chipID, double width);
    bool isFollowingLabels() const { return labelFollowTimer_.isActive(); }

    // ---- Height resize
    void setInteractiveHeightResizeActive(bool active);
    bool interactiveHeightResizeActive() const { return heightResizeActive_; }
    // The grip's drag, with the pointer in screen coordinates.
    void beginInteractiveHeightResize(platform::Point pointer);
    void updateInteractiveHeightResize(platform::Point pointer);
    void endInteractiveHeightResize();
    bool hasInteractiveResize() const { return interactiveResize_.has_value(); }
    // The pointer rests on the strip's resize grip (none: it left); it shows the resize cursor there.
    void gripHoverChanged(std::optional<platform::Point> pointer);
    // The strip's height for window lift: during a preview the one it had when the preview began.
    double liftPanelHeight() const;

    // Ends a drag of the grip and gives the cursor back, as the unit goes.
    void endResizeSession();
    // Cancels the pending relayout and the running animation.
    void teardown();

private:
    // The part of the display the strip stands on: all of it, less the bands other docks keep at its bottom.
    platform::Rect floorOf(const platform::Screen& target) const;
    struct HeightDrag {
        double startHeight;
        double startPointerY;
    };

    void relayoutNextTurn(bool animated);
    void relayoutForSnapshot();
    void stopLabelFollow();
    void labelFollowTick();
    // The last four characters of the strip's surface identifier, which name the unit in the traces.
    std::string traceSuffix() const;
    // A panel's frame, and the area its window keeps within (none: anywhere).
    struct PanelFrame {
        TaskbarPanel* panel;
        platform::Rect frame;
        std::optional<platform::Rect> within;
    };
    FrameApplyOutcome applyFrames(const std::vector<PanelFrame>& frames, bool animated);
    void applyResizeCursor();
    void releaseResizeCursor();

    Services services_;
    double lastDesiredWidth_ = 0;
    platform::Rect lastVuzeTargetFrame_;
    platform::Rect lastCapsuleTargetFrame_;
    std::vector<platform::Rect> lastCommittedFrames_;
    platform::TimeInterval animatedFramesUntil_ = 0;
    bool didInitialLayout_ = false;
    FrameApplyOutcome lastOutcome_ = FrameApplyOutcome::skipped;
    platform::ui::Transition frameTransition_;
    std::uint64_t panelHeightChangeGeneration_ = 0;
    std::optional<HeightDrag> interactiveResize_;
    bool heightResizeActive_ = false;
    std::optional<double> liftContextPanelHeightOverride_;
    std::optional<platform::Point> gripHoverPointer_;
    // Label follow: the strip width before the labels moved, each moving label box's start and live width.
    // One entry per box: a tick looks its box up once and sums the boxes in one walk, where a lookup per
    // box made each tick cost the square of the boxes a burst of retitles keeps moving.
    struct LabelBox {
        double start = 0;
        double live = 0;
    };
    platform::TimerHandle labelFollowTimer_;
    double labelFollowRestWidth_ = 0;
    std::map<std::string, LabelBox> labelBoxes_;
    platform::TimeInterval labelFollowDeadline_ = 0;
    std::optional<std::uint64_t> lastWindowSetGeneration_;
    platform::TimerHandle snapshotRelayout_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
