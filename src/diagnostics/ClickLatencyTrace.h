#pragma once

#include <memory>
#include <optional>
#include <string>

namespace wrenfold {

struct DiagnosticsSwitches;
template <class State> class TraceQueue;

namespace platform {
class Clock;
class DispatchQueues;
class Paths;
class SystemLog;
} // namespace platform

// Times each window action from the runtime's plan to the executor's result and appends one JSON line per
// finished action to "click-latency.jsonl". On only with the click-trace switch; off,
// every operation returns at once and no queue, session or file is ever made. Callable from any thread:
// each operation reads the uptime on the calling thread and hands the rest to the trace's serial queue.
class ClickLatencyTrace {
public:
    ClickLatencyTrace(const DiagnosticsSwitches& switches, const platform::Paths& paths,
                      platform::Clock& clock, platform::DispatchQueues& queues, platform::SystemLog& log);
    ~ClickLatencyTrace();
    ClickLatencyTrace(const ClickLatencyTrace&) = delete;
    ClickLatencyTrace& operator=(const ClickLatencyTrace&) = delete;

    bool isEnabled() const { return enabled_; }

    // Opens the window's session, replacing an open one. `kind` and `status` are the raw names of the
    // planned action and of the window's status ("unknown" without a record).
    void begin(const std::string& windowID, const std::string& kind, const std::string& status,
               const std::optional<std::string>& bundleID);
    // Adds a stage to the window's open session; dropped without a window or a session.
    void mark(const std::optional<std::string>& windowID, const std::string& stage,
              const std::optional<std::string>& detail = std::nullopt);
    // Closes the window's session and writes its line; nothing without an open session.
    void finish(const std::string& windowID, bool success);

private:
    class Runtime;

    bool enabled_;
    platform::Clock& clock_;
    std::unique_ptr<TraceQueue<Runtime>> queue_;
};

} // namespace wrenfold
