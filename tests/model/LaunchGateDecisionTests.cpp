#include "model/LaunchGateDecision.h"

#include "platform/Workspace.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using namespace wrenfold::LaunchGateDecision;

namespace {

Facts sameProcessFinished(ActivationPolicy policy, bool declaresNoWindow = false) {
    return {.processAlive = true,
            .isSameProcess = true,
            .activationPolicy = policy,
            .isFinishedLaunching = true,
            .bundleDeclaresNoWindow = declaresNoWindow};
}

struct GateCase {
    const char* name;
    Facts facts;
    double elapsed;
    Verdict expected;
};

TEST(LaunchGateDecision, ReleasesForTheFirstReasonThatHolds) {
    const Verdict hold = Verdict::hold();
    auto release = [](ReleaseReason r) { return Verdict::release(r); };
    const Facts noProcessYet{};
    const Facts gone{.processAlive = false};
    const Facts goneButOtherRuns{.processAlive = false, .otherRegularInstanceAlive = true};
    const Facts reusedPid{.processAlive = true, .isSameProcess = false};
    const Facts reusedPidOtherRuns{
        .processAlive = true, .isSameProcess = false, .otherRegularInstanceAlive = true};
    Facts accessoryButOtherRuns = sameProcessFinished(ActivationPolicy::accessory);
    accessoryButOtherRuns.otherRegularInstanceAlive = true;
    Facts accessoryStillLaunching = sameProcessFinished(ActivationPolicy::accessory);
    accessoryStillLaunching.isFinishedLaunching = false;

    const GateCase cases[] = {
        {"open failure wins over a window", Facts{.openFailed = true, .realWindowAppeared = true}, 0,
         release(ReleaseReason::openFailed)},
        {"real window whatever the process", Facts{.realWindowAppeared = true, .processAlive = false}, 0,
         release(ReleaseReason::realWindow)},
        {"no process yet holds", noProcessYet, 19.99, hold},
        {"no process yet times out at 20", noProcessYet, 20.0, release(ReleaseReason::timeout)},
        {"process gone", gone, 0, release(ReleaseReason::processGone)},
        {"gone but another instance runs", goneButOtherRuns, 5, hold},
        {"gone, other instance, timeout", goneButOtherRuns, 20, release(ReleaseReason::timeout)},
        {"pid reused by another process", reusedPid, 0, release(ReleaseReason::processGone)},
        {"pid reused, other instance runs", reusedPidOtherRuns, 3, hold},
        {"accessory before grace", sameProcessFinished(ActivationPolicy::accessory), 1.4, hold},
        {"accessory at grace", sameProcessFinished(ActivationPolicy::accessory), 1.5,
         release(ReleaseReason::accessoryProcess)},
        {"accessory still launching", accessoryStillLaunching, 5, hold},
        {"accessory, other instance runs", accessoryButOtherRuns, 5, hold},
        {"prohibited with a window", sameProcessFinished(ActivationPolicy::prohibited), 5, hold},
        {"prohibited without a window", sameProcessFinished(ActivationPolicy::prohibited, true), 1.5,
         release(ReleaseReason::accessoryProcess)},
        {"regular holds", sameProcessFinished(ActivationPolicy::regular, true), 19.9, hold},
        {"regular times out", sameProcessFinished(ActivationPolicy::regular), 20,
         release(ReleaseReason::timeout)},
        {"unknown policy times out", sameProcessFinished(ActivationPolicy::unknown, true), 20,
         release(ReleaseReason::timeout)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide(c.facts, c.elapsed), c.expected) << c.name;
}

TEST(LaunchGateDecision, PlatformPoliciesItDoesNotKnowAreUnknown) {
    EXPECT_EQ(activationPolicy(platform::ActivationPolicy::accessory), ActivationPolicy::accessory);
    EXPECT_EQ(activationPolicy(platform::ActivationPolicy::prohibited), ActivationPolicy::prohibited);
    EXPECT_EQ(activationPolicy(static_cast<platform::ActivationPolicy>(7)), ActivationPolicy::unknown);
}

} // namespace
