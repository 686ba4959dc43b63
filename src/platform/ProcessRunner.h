#pragma once

#include "platform/Time.h"

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace wrenfold::platform {

// Why a child process did not succeed.
struct ProcessRunError {
    enum class Kind {
        // No such program on this machine, or it could not be started.
        launchFailed,
        // It ran and exited with a non-zero status.
        exitStatus,
        // It outlived its time-out and was killed.
        timedOut,
    };
    Kind kind = Kind::launchFailed;
    std::string executable;
    std::int32_t status = 0;
    bool operator==(const ProcessRunError&) const = default;
};

// Runs a program to its end on the calling (main) thread, with standard input, output and error inherited.
// The wait is bounded: a child that hangs must never freeze the taskbar.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual std::expected<void, ProcessRunError>
    run(const std::string& executable, const std::vector<std::string>& arguments, TimeInterval timeout) = 0;
};

} // namespace wrenfold::platform
