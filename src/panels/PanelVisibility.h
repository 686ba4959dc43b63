#pragma once

#include "panels/PanelSwitches.h"
#include "panels/PanelVisibilityState.h"
#include "platform/Geometry.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "platform/ui/Transition.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Pointer;
} // namespace platform

class AppSettingsStore;
class DiagnosticVisibilityRecorder;
class PanelSpaceMembership;
class TaskbarPanel;
struct TaskbarUnitPlacement;
struct TaskbarUnitPanels;

// Whether one unit's panels show: the reasons that hide them (edge auto-hide, a full-screen window or one
// predicted), what holds auto-hide off, the edge's idle hide and wake timers, and, for a unit that follows
// the pointer, the switch to the screen whose bottom edge the pointer rests on. Main thread only.
class PanelVisibility {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::Pointer& pointer;
        platform::SystemLog& log;
        DiagnosticVisibilityRecorder& recorder;
        // Standard output, for the "[edgehover]" lines.
        std::function<void(const std::string&)> printLine;
        const PanelSwitches& switches;
        const TaskbarUnitPanels& unit;
        const std::string& stripSurfaceID;
        PanelSpaceMembership& spaceMembership;
        // The panels became visible or hidden for the user.
        std::function<void(bool visible)> visibleChanged;
        // The pop-up and the tooltip go as the panels hide or move.
        std::function<void()> dismissAccessories;
        // Lays the panels out on another screen at the width they have.
        std::function<void(const platform::Screen&)> moveTo;
        // The strip's width the layout last asked for.
        std::function<double()> desiredWidth;
        // What last decided about full screen, for the diagnostics report.
        std::function<std::string()> fullscreenSource;
    };

    static constexpr platform::TimeInterval kEdgeIdleHideDelay = 0.2;
    static constexpr platform::TimeInterval kHoverSwitchDelay = 0.35;
    static constexpr double kHotZoneHeight = 4;
    // Panels shown again after a full-screen hide fade in over this long.
    static constexpr platform::TimeInterval kFullscreenShowFade = 0.32;

    explicit PanelVisibility(Services services);
    PanelVisibility(const PanelVisibility&) = delete;
    PanelVisibility& operator=(const PanelVisibility&) = delete;

    const PanelVisibilityState& state() const { return state_; }
    bool panelsAreVisible() const { return panelsAreVisible_; }

    void setAutoHideInhibitor(EdgeAutoHideInhibitor inhibitor, bool active);
    void refresh();
    void handlePointerMoved();
    void cancelHoverSwitch();
    void cancelEdgeWake();
    // Stops the idle hide and the wake, as the panels go for a full-screen window.
    void cancelEdgeTimers();

    // ---- Full screen: the routing part marks and clears its reasons; refresh() applies them.
    void markFullscreenTransition(std::uint64_t generation);
    void clearFullscreenTransition();
    void setHiddenForFullscreen(bool hidden);
    // The panels go at once for a full-screen window: recorded, and shown again with a fade.
    void noteHiddenForFullscreen();
    void cancelShowFade() { showFade_.cancel(); }

    // Cancels the edge and hover timers.
    void teardown();

private:
    std::optional<platform::Screen> screenUnderPointer() const;
    bool inHotZone(const platform::Screen& screen, platform::Point pointer) const;
    void apply();
    // Orders the panels from `next` on to the front, one per turn, then pins them, starts their fade
    // (`fades`: back from full screen) and checks their Spaces.
    void showPanels(std::vector<QPointer<TaskbarPanel>> panels, std::size_t next, bool fades);
    bool pointerIsAwayFromTaskbar() const;
    void updateEdgeIdleHideTimer();
    void startEdgeIdleHideTimer();
    void edgeIdleHideTimerFired();
    void scheduleEdgeWake(const platform::Screen& screen, bool requiresHotZone);
    void edgeWakeTimerFired();
    void hoverSwitchTimerFired();
    void printEdgeHoverLine(bool visible) const;
    // Records the flip for the diagnostics report and makes it the applied visibility.
    void recordChange(bool visible);

    Services services_;
    platform::Logger hoverLogger_;
    PanelVisibilityState state_;
    bool panelsAreVisible_ = true;
    bool lastHideWasForFullscreen_ = false;
    platform::ui::Transition showFade_;
    // The next step of a return, until every panel is shown.
    platform::TimerHandle returnStep_;
    platform::TimerHandle edgeIdleHideTimer_;
    platform::TimerHandle edgeWakeTimer_;
    std::optional<platform::Screen> edgeWakeTargetScreen_;
    bool edgeWakeRequiresHotZone_ = true;
    platform::TimerHandle hoverSwitchTimer_;
    std::optional<platform::Screen> hoverSwitchTargetScreen_;
};

} // namespace wrenfold
