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
    return a.pid == b.pid && a.bundleID == b.bundleID && a.startTimeSec && b.startTimeSec &&
           a.startTimeUsec && b.startTimeUsec && *a.startTimeSec == *b.startTimeSec &&
           *a.startTimeUsec == *b.startTimeUsec;
}

} // namespace wrenfold
