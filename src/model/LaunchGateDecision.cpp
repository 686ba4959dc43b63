#include "model/LaunchGateDecision.h"

#include "platform/Workspace.h"

namespace wrenfold::LaunchGateDecision {

namespace {

Verdict timeoutRule(platform::TimeInterval elapsed) {
    return elapsed >= kTimeout ? Verdict::release(ReleaseReason::timeout) : Verdict::hold();
}

bool isWindowlessAccessory(const Facts& facts) {
    return facts.activationPolicy == ActivationPolicy::accessory ||
           (facts.activationPolicy == ActivationPolicy::prohibited && facts.bundleDeclaresNoWindow);
}

} // namespace

ActivationPolicy activationPolicy(platform::ActivationPolicy policy) {
    switch (policy) {
    case platform::ActivationPolicy::regular:
        return ActivationPolicy::regular;
    case platform::ActivationPolicy::accessory:
        return ActivationPolicy::accessory;
    case platform::ActivationPolicy::prohibited:
        return ActivationPolicy::prohibited;
    }
    return ActivationPolicy::unknown;
}

Verdict decide(const Facts& facts, platform::TimeInterval elapsed) {
    if (facts.openFailed)
        return Verdict::release(ReleaseReason::openFailed);
    if (facts.realWindowAppeared)
        return Verdict::release(ReleaseReason::realWindow);
    if (!facts.processAlive)
        return timeoutRule(elapsed);
    if (!*facts.processAlive) {
        // Another regular instance may still be the one that shows the window.
        return facts.otherRegularInstanceAlive ? timeoutRule(elapsed)
                                               : Verdict::release(ReleaseReason::processGone);
    }
    if (!facts.isSameProcess && !facts.otherRegularInstanceAlive)
        return Verdict::release(ReleaseReason::processGone);
    if (facts.isSameProcess && facts.isFinishedLaunching && !facts.otherRegularInstanceAlive &&
        elapsed >= kAccessoryGrace && isWindowlessAccessory(facts)) {
        return Verdict::release(ReleaseReason::accessoryProcess);
    }
    return timeoutRule(elapsed);
}

} // namespace wrenfold::LaunchGateDecision
