#pragma once

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

namespace wrenfold {

namespace platform {
class Environment;
} // namespace platform

struct PanelFullscreenServices;
class TaskbarPanel;
struct TaskbarUnitPanels;

// Keeps one unit's panels on every Space of their display: pins them to the overlay Space where the desktop
// has one, and puts them back on an ordinary Space they fell out of, checking again up to three times.
// Without full-screen services it does nothing. Main thread only.
class PanelSpaceMembership {
public:
    struct Services {
        platform::Scheduler& scheduler;
        platform::SystemLog& log;
        const platform::Environment& environment;
        const PanelFullscreenServices* fullscreen;
        const TaskbarUnitPanels& unit;
    };

    static constexpr platform::TimeInterval kRecheckDelay = 0.12;
    static constexpr int kPanelCollectionBehavior = 337;

    explicit PanelSpaceMembership(Services services);
    PanelSpaceMembership(const PanelSpaceMembership&) = delete;
    PanelSpaceMembership& operator=(const PanelSpaceMembership&) = delete;

    void pinToOverlaySpace(TaskbarPanel& panel);
    void pinTaskbarPanelsToOverlaySpace();
    // Puts the taskbar panels back on every ordinary Space of their display when they fell out of one.
    void repairSpaceMembership(int attempt);
    bool repairInFlight() const { return repairInFlight_; }
    void teardown();

private:
    Services services_;
    platform::Logger logger_;
    bool repairInFlight_ = false;
    platform::TimerHandle repairTimer_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
