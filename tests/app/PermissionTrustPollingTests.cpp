#include "FakePermissionService.h"
#include "app/AccessibilityPermissionModel.h"
#include "app/PermissionWatchdog.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using StateKind = PermissionOnboardingState::Kind;

struct TrustPolling : ::testing::Test {
    testing::TestPlatform platform;
    testing::FakePermissionService fake;

    std::shared_ptr<AccessibilityPermissionModel> makeModel(AppInstallLocation location) {
        return AccessibilityPermissionModel::make(fake.service(), location, platform.clock,
                                                  platform.scheduler);
    }
};

TEST_F(TrustPolling, TransientCopyOnlyEverShowsTheMoveGuidance) {
    auto model = makeModel(AppInstallLocation::appTranslocation);
    fake.state->trusted = true;
    model->startPolling();
    model->recheck();
    model->requestSystemPromptOnce();
    platform.scheduler.advance(10);
    EXPECT_EQ(model->state(),
              PermissionOnboardingState::moveToApplications(AppInstallLocation::appTranslocation));
    EXPECT_FALSE(model->isPolling());
    EXPECT_EQ(fake.state->trustChecks, 1); // the one at creation
    EXPECT_EQ(fake.state->promptRequests, 0);
}

TEST_F(TrustPolling, AlreadyTrustedReportsTheGrantAtOnceWithoutATimer) {
    fake.state->trusted = true;
    auto model = makeModel(AppInstallLocation::applications);
    EXPECT_EQ(model->state().kind, StateKind::granted);
    int grants = 0;
    model->onGranted = [&] { ++grants; };
    model->startPolling();
    model->recheck();
    EXPECT_EQ(grants, 1);
    EXPECT_FALSE(model->isPolling());
    EXPECT_EQ(platform.scheduler.pendingCount(), 0u);
}

TEST_F(TrustPolling, StallsAfterEightSecondsThenReportsTheGrantOnce) {
    auto model = makeModel(AppInstallLocation::other);
    std::vector<StateKind> published;
    QObject::connect(model.get(), &AccessibilityPermissionModel::stateChanged,
                     [&](const PermissionOnboardingState& state) { published.push_back(state.kind); });
    std::vector<bool> trustChanges;
    model->onTrustStatusChanged = [&](bool trusted) { trustChanges.push_back(trusted); };
    int grants = 0;
    model->onGranted = [&] { ++grants; };

    model->startPolling();
    EXPECT_TRUE(model->isPolling());
    platform.scheduler.advance(7.5);
    EXPECT_EQ(model->state().kind, StateKind::waiting);
    platform.scheduler.advance(0.5); // the tick at 8 s
    EXPECT_EQ(model->state().kind, StateKind::stalled);
    platform.scheduler.advance(3);
    EXPECT_EQ(model->state().kind, StateKind::stalled);

    fake.state->trusted = true;
    platform.scheduler.advance(1);
    EXPECT_EQ(model->state().kind, StateKind::granted);
    EXPECT_EQ(grants, 1);
    EXPECT_FALSE(model->isPolling());
    EXPECT_EQ(published, (std::vector<StateKind>{StateKind::stalled, StateKind::granted}));
    EXPECT_EQ(trustChanges, std::vector<bool>{true});

    // Finished: no more checks, no more callbacks.
    const int checks = fake.state->trustChecks;
    fake.state->trusted = false;
    model->recheck();
    model->startPolling();
    platform.scheduler.advance(5);
    EXPECT_EQ(fake.state->trustChecks, checks);
    EXPECT_EQ(model->state().kind, StateKind::granted);
    EXPECT_EQ(grants, 1);
}

TEST_F(TrustPolling, SystemPromptIsRequestedOncePerModelAndNeverWhenTrusted) {
    auto first = makeModel(AppInstallLocation::applications);
    first->requestSystemPromptOnce();
    first->requestSystemPromptOnce();
    EXPECT_EQ(fake.state->promptRequests, 1);
    makeModel(AppInstallLocation::applications)->requestSystemPromptOnce();
    EXPECT_EQ(fake.state->promptRequests, 2);
    fake.state->trusted = true;
    makeModel(AppInstallLocation::applications)->requestSystemPromptOnce();
    EXPECT_EQ(fake.state->promptRequests, 2);
}

TEST_F(TrustPolling, ADroppedModelStopsPolling) {
    auto model = makeModel(AppInstallLocation::applications);
    model->startPolling();
    platform.scheduler.advance(0.999); // nothing due yet
    model.reset();
    const int checks = fake.state->trustChecks;
    platform.scheduler.advance(5);
    EXPECT_EQ(fake.state->trustChecks, checks);
}

struct Watchdog : TrustPolling {
    std::vector<bool> applied;
    PermissionWatchdog watchdog{platform.scheduler, platform.queues, fake.service(),
                                [this](bool trusted) { applied.push_back(trusted); }};

    std::size_t queuedProbes() {
        return platform.queues.queue("com.ostrel.wrenfold.v2.permission-probe")->pendingCount();
    }
};

TEST_F(Watchdog, ProbesEveryFiveSecondsOnTheProbeQueueOneAtATime) {
    watchdog.start();
    platform.scheduler.advance(4.9);
    EXPECT_EQ(queuedProbes(), 0u);
    platform.scheduler.advance(0.1);
    EXPECT_EQ(queuedProbes(), 1u);
    EXPECT_EQ(fake.state->trustChecks, 0); // the check runs off the main thread
    platform.scheduler.advance(5);         // a tick while the probe is in flight sends nothing
    EXPECT_EQ(queuedProbes(), 1u);

    fake.state->trusted = true;
    platform.settle();
    EXPECT_EQ(applied, std::vector<bool>{true});
    EXPECT_FALSE(watchdog.gate().isProbeInFlight);
    platform.scheduler.advance(5);
    fake.state->trusted = false;
    platform.settle();
    EXPECT_EQ(applied, (std::vector<bool>{true, false}));
}

TEST_F(Watchdog, ResultFromBeforeAStopOrRestartIsDropped) {
    for (bool restart : {false, true}) {
        applied.clear();
        watchdog.start();
        platform.scheduler.advance(5);
        ASSERT_TRUE(watchdog.gate().isProbeInFlight);
        const auto generation = watchdog.gate().generation;
        if (restart)
            watchdog.start();
        else
            watchdog.stop();
        EXPECT_EQ(watchdog.gate().generation, generation + (restart ? 2 : 1));
        platform.queues.drainAll();
        platform.scheduler.runDue();
        EXPECT_TRUE(applied.empty()) << "restart " << restart;
        EXPECT_EQ(watchdog.isRunning(), restart);
        watchdog.stop();
    }
}

TEST_F(Watchdog, AnAnswerKeptInMemoryIsCheckedOnTheTickAndAppliedOnALaterTurn) {
    fake.trustAnswersWithoutWaiting = true;
    PermissionWatchdog inMemory{platform.scheduler, platform.queues, fake.service(),
                                [this](bool trusted) { applied.push_back(trusted); }};
    inMemory.start();
    fake.state->trusted = true;
    platform.scheduler.advance(5);
    EXPECT_EQ(queuedProbes(), 0u);
    EXPECT_EQ(fake.state->trustChecks, 1);
    EXPECT_EQ(applied, std::vector<bool>{true});
    EXPECT_FALSE(inMemory.gate().isProbeInFlight);

    // Checked at once but applied later: a stop in between still drops it.
    inMemory.probeTrust();
    EXPECT_EQ(fake.state->trustChecks, 2);
    EXPECT_EQ(applied.size(), 1u);
    inMemory.stop();
    platform.scheduler.runDue();
    EXPECT_EQ(applied.size(), 1u);
}

TEST(WatchdogLifetime, AResultArrivingAfterTheWatchdogIsGoneIsIgnored) {
    testing::TestPlatform platform;
    testing::FakePermissionService fake;
    int applied = 0;
    auto watchdog = std::make_unique<PermissionWatchdog>(platform.scheduler, platform.queues, fake.service(),
                                                         [&](bool) { ++applied; });
    watchdog->start();
    watchdog->probeTrust();
    watchdog.reset();
    platform.settle();
    platform.scheduler.advance(10);
    EXPECT_EQ(applied, 0);
}

} // namespace
} // namespace wrenfold
