#pragma once

#include "platform/Processes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace wrenfold {

// The identity rules the admission paths and the event reads share.
struct ScanAdmissionDecision {
    struct ProcessIdentity {
        platform::Pid pid = 0;
        std::optional<std::int64_t> startTimeSec;
        std::optional<std::int32_t> startTimeUsec;
        std::optional<std::string> bundleID;

        bool operator==(const ProcessIdentity&) const = default;

        static ProcessIdentity of(platform::Pid pid,
                                  const std::optional<platform::ProcessStartTime>& startTime,
                                  std::optional<std::string> bundleID);
    };

    // Same pid and bundle identifier, and both start times read and equal: an unreadable start time never
    // vouches for a process, not even against itself.
    static bool isSameProcess(const ProcessIdentity& a, const ProcessIdentity& b);
    // The same against the process that holds the pid now, without a copy of its bundle identifier.
    static bool isSameProcess(const ProcessIdentity& a, platform::Pid pid,
                              const std::optional<platform::ProcessStartTime>& startTime,
                              const std::optional<std::string>& bundleID);
};

} // namespace wrenfold
