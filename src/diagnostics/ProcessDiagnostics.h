#pragma once

#include <memory>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueues;
class Environment;
class Paths;
class Scheduler;
class SystemLog;
class ThreadSchedule;
class UserDefaults;
} // namespace platform

class ClickLatencyTrace;
class HoverTrace;
class IssueLog;
class MainLoopStallProbe;
class WindowInventoryAnomalyLog;

// The diagnostics the process keeps for its whole life: the window-inventory anomaly log and the click trace
// from the start, the issue log on first use, the hover trace and the main loop's stall probe once the launch
// installs them. Destroyed in reverse order of the members: the stall probe before the hover trace it writes
// to. Main thread only.
class ProcessDiagnostics final {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Environment& environment;
        platform::SystemLog& log;
        platform::UserDefaults& defaults;
        const platform::Paths& paths;
        // The main thread's scheduling totals; without them stall lines give only the lateness.
        platform::ThreadSchedule* mainThreadSchedule = nullptr;
    };

    explicit ProcessDiagnostics(Services services);
    ~ProcessDiagnostics();
    ProcessDiagnostics(const ProcessDiagnostics&) = delete;
    ProcessDiagnostics& operator=(const ProcessDiagnostics&) = delete;

    WindowInventoryAnomalyLog& inventoryLog() { return *inventoryLog_; }
    // Built on first use.
    IssueLog& issueLog();
    ClickLatencyTrace* clickTrace() const { return clickTrace_.get(); }
    // None before installStallProbe().
    HoverTrace* hoverTrace() const { return hoverTrace_.get(); }
    bool hasMainLoopStallProbe() const { return mainLoopStallProbe_ != nullptr; }

    // The hover trace, and the stall probe when the trace is on. Once, at launch.
    void installStallProbe();

private:
    Services services_;
    std::unique_ptr<WindowInventoryAnomalyLog> inventoryLog_;
    // Shared by the tracker and the runtime's executor; its owner goes after the runtime.
    std::unique_ptr<IssueLog> issueLog_;
    std::unique_ptr<HoverTrace> hoverTrace_;
    std::unique_ptr<ClickLatencyTrace> clickTrace_;
    std::unique_ptr<MainLoopStallProbe> mainLoopStallProbe_;
};

} // namespace wrenfold
