#pragma once

#include "platform/Time.h"

#include <optional>

namespace wrenfold {

namespace platform {
enum class ActivationPolicy : int;
}

// Whether a pending launch may stop showing its application as launching, and why.
namespace LaunchGateDecision {

enum class ActivationPolicy { regular, accessory, prohibited, unknown };
// The running application's policy; a value the platform adds later is unknown.
ActivationPolicy activationPolicy(platform::ActivationPolicy policy);
enum class ReleaseReason { openFailed, realWindow, processGone, accessoryProcess, timeout };

struct Verdict {
    std::optional<ReleaseReason> releaseReason; // absent: hold

    static Verdict hold() { return {}; }
    static Verdict release(ReleaseReason reason) { return {reason}; }
    bool isHold() const { return !releaseReason; }
    bool operator==(const Verdict&) const = default;
};

struct Facts {
    bool openFailed = false;
    bool realWindowAppeared = false;
    // Absent while the session has no running application yet.
    std::optional<bool> processAlive = std::nullopt;
    bool isSameProcess = false;
    ActivationPolicy activationPolicy = ActivationPolicy::unknown;
    bool isFinishedLaunching = false;
    bool bundleDeclaresNoWindow = false;
    bool otherRegularInstanceAlive = false;
};

// How long an accessory application may take to show itself before it counts as windowless.
inline constexpr platform::TimeInterval kAccessoryGrace = 1.5;
inline constexpr platform::TimeInterval kTimeout = 20.0;

// `elapsed`: seconds since the session started, on the uptime clock.
Verdict decide(const Facts& facts, platform::TimeInterval elapsed);

} // namespace LaunchGateDecision

} // namespace wrenfold
