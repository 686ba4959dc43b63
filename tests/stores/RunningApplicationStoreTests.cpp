#include "platform/sim/SimSessionEvents.h"
#include "stores/RunningApplicationStore.h"

#include "SignalCounter.h"
#include "platform/sim/SimDesktop.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::ActivationPolicy;
using platform::Pid;
using Generation = RunningApplicationStore::Generation;
using Names = std::set<std::string>;

struct RunningApps : ::testing::Test {
    testing::TestPlatform platform;
    platform::SimDesktop desktop{platform.clock, platform.scheduler};
    // Processes that still answer although the desktop has ended them.
    std::map<Pid, Generation> lingering;
    // Processes whose start time cannot be read.
    std::set<Pid> unreadable;
    RunningApplicationStore::GenerationProvider live =
        RunningApplicationStore::liveGenerationProvider(desktop.processes());
    std::unique_ptr<RunningApplicationStore> store;

    void make(RunningApplicationStore::ObservationProvider provider = {}) {
        store = std::make_unique<RunningApplicationStore>(
            desktop.workspace(), platform.scheduler, platform.clock, platform.log,
            [this](Pid pid) {
                const auto it = lingering.find(pid);
                if (unreadable.contains(pid))
                    return std::optional<Generation>();
                return it != lingering.end() ? std::optional(it->second) : live(pid);
            },
            std::move(provider));
    }
    Pid launch(const std::string& bundleID, ActivationPolicy policy = ActivationPolicy::regular,
               std::optional<Pid> pid = {}) {
        platform::SimDesktop::ApplicationSpec desc;
        desc.bundleIdentifier = bundleID;
        desc.activationPolicy = policy;
        desc.pid = pid;
        return desktop.launchApplication(desc);
    }
    // A started store that tracks one launched application.
    Pid startTracking(const std::string& bundleID) {
        make();
        store->start();
        const Pid pid = launch(bundleID);
        settle();
        return pid;
    }
    void advance(double seconds) { platform.scheduler.advance(seconds); }
    void settle() { platform.scheduler.runDue(); }
    const Names& running() const { return store->runningBundleIDs(); }
};

TEST_F(RunningApps, StartRebuildsFromTheWorkspaceAndHiddenNeedsEveryProcessHidden) {
    const Pid first = launch("com.a");
    const Pid second = launch("com.a");
    launch("com.agent", ActivationPolicy::accessory);
    launch("");
    make();
    store->start();
    EXPECT_EQ(running(), Names{"com.a"});
    EXPECT_TRUE(store->hiddenBundleIDs().empty());

    testing::SignalCounter runningChanged(store.get(), &RunningApplicationStore::runningBundleIDsChanged);
    testing::SignalCounter hiddenChanged(store.get(), &RunningApplicationStore::hiddenBundleIDsChanged);
    desktop.setApplicationHidden(first, true);
    settle();
    EXPECT_TRUE(store->hiddenBundleIDs().empty());
    desktop.setApplicationHidden(second, true);
    settle();
    EXPECT_EQ(store->hiddenBundleIDs(), Names{"com.a"});
    EXPECT_EQ(runningChanged.count(), 0);
    EXPECT_EQ(hiddenChanged.count(), 1);
}

TEST_F(RunningApps, LaunchAndTerminationOfAGoneProcess) {
    const Pid pid = startTracking("com.a");
    EXPECT_EQ(running(), Names{"com.a"});
    desktop.quitApplication(pid);
    settle();
    EXPECT_TRUE(running().empty());
}

TEST_F(RunningApps, LingeringProcessStaysUntilPollingFindsItGoneOrItsPidReused) {
    const Pid pid = startTracking("com.a");
    lingering[pid] = *live(pid);
    desktop.quitApplication(pid);
    settle();
    advance(2.0 + 5.0 * 3);
    EXPECT_EQ(running(), Names{"com.a"});

    lingering.erase(pid);
    advance(4.9);
    EXPECT_EQ(running(), Names{"com.a"});
    advance(0.1);
    EXPECT_TRUE(running().empty());

    // A new process under the same pid replaces the old record, never merges with it.
    const Pid reused = launch("com.b");
    settle();
    lingering[reused] = *live(reused);
    desktop.quitApplication(reused);
    settle();
    lingering[reused] = Generation{reused, lingering[reused].startTimeSeconds + 1, 0};
    advance(0.05);
    EXPECT_TRUE(running().empty());
}

TEST_F(RunningApps, HideRecordsAnUntrackedRegularAppAndDropsANonRegularOne) {
    make();
    store->start();
    const Pid late = launch("com.late");
    unreadable.insert(late); // not tracked at launch: no start time yet
    settle();
    EXPECT_TRUE(running().empty());
    unreadable.clear();
    desktop.setApplicationHidden(late, true);
    settle();
    EXPECT_EQ(running(), Names{"com.late"});
    EXPECT_EQ(store->hiddenBundleIDs(), Names{"com.late"});

    // Awaiting confirmation of its policy change, the hide notification settles it at once.
    desktop.setApplicationHidden(late, false);
    desktop.setActivationPolicy(late, ActivationPolicy::accessory);
    settle();
    EXPECT_EQ(running(), Names{"com.late"});
    desktop.setApplicationHidden(late, true);
    settle();
    EXPECT_TRUE(running().empty());
}

TEST_F(RunningApps, SweepsAreThrottledToOnePerTwoSecondsAndWakeSweepsAtOnce) {
    int sweeps = 0;
    make([&] {
        ++sweeps;
        return std::vector<RunningStateSweepDecision::Observation>{};
    });
    store->start();
    EXPECT_EQ(sweeps, 1); // with observations given, the start sweep opens the window
    advance(0.5);
    launch("com.a");
    launch("com.b");
    launch("com.c");
    settle();
    EXPECT_EQ(sweeps, 1);
    advance(1.49);
    EXPECT_EQ(sweeps, 1);
    advance(0.01);
    EXPECT_EQ(sweeps, 2);
    advance(2.0);
    launch("com.d");
    settle();
    EXPECT_EQ(sweeps, 3); // outside the window: at once

    advance(0.5);
    launch("com.e");
    settle();
    desktop.postWorkspaceEvent(platform::WorkspaceEvent::didWake);
    settle();
    EXPECT_EQ(sweeps, 4);
    advance(5);
    EXPECT_EQ(sweeps, 4); // the deferred sweep went with the wake sweep
}

// Where the workspace does not announce them, the session manager's wakes and activations sweep at once; a
// session that stops being active does not.
TEST_F(RunningApps, TheSessionManagersWakeAndActivationSweepAtOnce) {
    platform::SimSessionEvents session;
    int sweeps = 0;
    make([&] {
        ++sweeps;
        return std::vector<RunningStateSweepDecision::Observation>{};
    });
    store->followSession(session);
    store->start();
    EXPECT_EQ(session.observerCount(), 1u);
    advance(0.5);
    launch("com.a");
    settle();
    EXPECT_EQ(sweeps, 1); // inside the window: deferred

    session.post(platform::SessionEvent::sessionDidResignActive);
    settle();
    EXPECT_EQ(sweeps, 1);
    for (const auto event :
         {platform::SessionEvent::didWake, platform::SessionEvent::sessionDidBecomeActive}) {
        const int before = sweeps;
        session.post(event);
        settle();
        EXPECT_EQ(sweeps, before + 1);
    }
    store->stop();
    EXPECT_EQ(session.observerCount(), 0u);
}

TEST_F(RunningApps, TrackedAppLeavingTheRegularPolicyIsDroppedOnlyOnceConfirmed) {
    const Pid pid = startTracking("com.a");
    desktop.setActivationPolicy(pid, ActivationPolicy::accessory);
    settle();
    EXPECT_EQ(platform.log.count("policy left .regular: pid=" + std::to_string(pid) + " com.a"), 1u);
    EXPECT_EQ(running(), Names{"com.a"});
    advance(0.2);
    EXPECT_TRUE(running().empty());
    EXPECT_EQ(platform.log.count("non-regular confirmed: pid=" + std::to_string(pid) + " com.a dropped"), 1u);

    // The re-check keeps watching and records the application when it turns regular again.
    desktop.setActivationPolicy(pid, ActivationPolicy::regular);
    settle();
    advance(0.3);
    EXPECT_EQ(running(), Names{"com.a"});
}

TEST_F(RunningApps, APolicyFlickerShorterThanTheFirstCheckNeverDropsTheApp) {
    const Pid pid = startTracking("com.a");
    testing::SignalCounter changed(store.get(), &RunningApplicationStore::runningBundleIDsChanged);
    desktop.setActivationPolicy(pid, ActivationPolicy::accessory);
    settle();
    advance(0.1);
    desktop.setActivationPolicy(pid, ActivationPolicy::regular);
    settle();
    advance(25);
    EXPECT_EQ(running(), Names{"com.a"});
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(RunningApps, NonRegularLaunchIsRecordedAtTheFirstCheckAfterItTurnsRegular) {
    make();
    store->start();
    const Pid late = launch("com.late", ActivationPolicy::accessory);
    const Pid never = launch("com.never", ActivationPolicy::prohibited);
    settle();
    advance(3.0);
    desktop.setActivationPolicy(late, ActivationPolicy::regular);
    settle();
    advance(0.9);
    EXPECT_TRUE(running().empty());
    advance(0.1); // the check at 4 s
    EXPECT_EQ(running(), Names{"com.late"});

    advance(20);
    desktop.setActivationPolicy(never, ActivationPolicy::regular); // after its re-check ended
    settle();
    advance(20);
    EXPECT_EQ(running(), Names{"com.late"});
}

TEST_F(RunningApps, StopEmptiesTheSetsAndIgnoresLaterEvents) {
    const Pid pid = startTracking("com.a");
    lingering[pid] = *live(pid);
    desktop.quitApplication(pid);
    settle();
    store->stop();
    EXPECT_TRUE(running().empty());
    launch("com.b");
    advance(30);
    EXPECT_TRUE(running().empty());
    EXPECT_EQ(platform.scheduler.pendingCount(), 0u);

    store->start();
    EXPECT_EQ(running(), Names{"com.b"});
}

} // namespace
} // namespace wrenfold
