#pragma once

#include "diagnostics/WindowInventoryLogConfiguration.h"
#include "diagnostics/WindowInventoryLogEvent.h"
#include "platform/Time.h"

#include <functional>
#include <memory>
#include <string>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class DispatchQueues;
class SystemLog;
} // namespace platform

// The opt-in window-inventory log: each recorded event becomes one JSON line of "window-inventory.jsonl",
// written on the log's own serial queue. The file rotates into four numbered archives at about 1 MiB, and an
// advisory lock lets several running instances append whole lines to it. The first failure of any kind turns
// the log off for the rest of the process and is reported once.
class WindowInventoryAnomalyLog {
public:
    using FailureReporter = std::function<void(const std::string&)>;

    // How long a flush waits for a file lock that another process holds before it drops the lines still
    // waiting for it, so the main thread never hangs on another process.
    static constexpr platform::TimeInterval kFlushLockWait = 2.0;

    // No file is touched here. Without a reporter, failures go to the system log.
    WindowInventoryAnomalyLog(WindowInventoryLogConfiguration configuration, platform::DispatchQueues& queues,
                              platform::Clock& clock, platform::SystemLog& log, std::string sessionID,
                              FailureReporter failureReporter = {});
    ~WindowInventoryAnomalyLog();
    WindowInventoryAnomalyLog(const WindowInventoryAnomalyLog&) = delete;
    WindowInventoryAnomalyLog& operator=(const WindowInventoryAnomalyLog&) = delete;

    const WindowInventoryLogConfiguration& configuration() const { return configuration_; }
    const std::string& sessionID() const { return sessionID_; }

    // Hands the event and the time its caller observed it to the log's queue; never waits. Does nothing
    // when the log is off.
    void record(WindowInventoryLogEvent event, platform::Date at);
    // Waits until every event recorded before it has been written or dropped. Returns at once when the log
    // is off or when called on the log's own queue.
    void flush();

private:
    class Writer;
    WindowInventoryLogConfiguration configuration_;
    std::string sessionID_;
    platform::Clock& clock_;
    std::shared_ptr<platform::DispatchQueue> queue_;
    std::shared_ptr<Writer> writer_;
};

} // namespace wrenfold
