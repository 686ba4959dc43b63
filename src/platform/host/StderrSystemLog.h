#pragma once

#include "platform/SystemLog.h"

#include <mutex>

namespace wrenfold::platform {

class Clock;

// Writes one line per message to standard error: date, level, subsystem:category and the message with
// private values redacted.
class StderrSystemLog final : public SystemLog {
public:
    explicit StderrSystemLog(const Clock& clock, int fd = 2) : clock_(clock), fd_(fd) {}
    void write(const LogMessage& message) override;

private:
    const Clock& clock_;
    int fd_;
    std::mutex mutex_;
};

} // namespace wrenfold::platform
