#include "inventory/ScanAdmissionDecision.h"

namespace wrenfold {

ScanAdmissionDecision::ProcessIdentity
ScanAdmissionDecision::ProcessIdentity::of(platform::Pid pid,
                                           const std::optional<platform::ProcessStartTime>& startTime,
                                           std::optional<std::string> bundleID) {
    ProcessIdentity identity;
    identity.pid = pid;
    identity.bundleID = std::move(bundleID);
    if (startTime) {
        identity.startTimeSec = startTime->seconds;
        identity.startTimeUsec = startTime->microseconds;
    }
    return identity;
}

bool ScanAdmissionDecision::isSameProcess(const ProcessIdentity& a, const ProcessIdentity& b) {
    return b.startTimeSec && b.startTimeUsec &&
           isSameProcess(a, b.pid, platform::ProcessStartTime{*b.startTimeSec, *b.startTimeUsec}, b.bundleID);
}

bool ScanAdmissionDecision::isSameProcess(const ProcessIdentity& a, platform::Pid pid,
                                          const std::optional<platform::ProcessStartTime>& startTime,
                                          const std::optional<std::string>& bundleID) {
    return a.pid == pid && a.bundleID == bundleID && a.startTimeSec && a.startTimeUsec && startTime &&
           *a.startTimeSec == startTime->seconds && *a.startTimeUsec == startTime->microseconds;
}

} // namespace wrenfold
