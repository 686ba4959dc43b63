#include "FakePermissionService.h"
#include "app/AccessibilityPermissionModel.h"
#include "app/PermissionRecoveryCoordinator.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenfold {
namespace {

using PK = PermissionPhase::Kind;
using PresentationKind = PermissionPresentation::Kind;
using Calls = std::vector<std::string>;

// Records every call by name; the asynchronous ones wait until the test completes them.
struct RecordingHandler final : PermissionEffectHandler {
    Calls calls;
    std::optional<PermissionPresentation> presentationAtShowGuide;
    std::function<void()> restoreDone;
    std::function<void(LaunchResult)> launchDone;
    std::function<void()> onTerminateSelf;
    PermissionRecoveryCoordinator* coordinator = nullptr;

    void setActivationPolicy(PermissionActivationPolicy policy) override {
        calls.push_back(policy == PermissionActivationPolicy::regular ? "regular" : "accessory");
    }
    void startApp() override { calls.push_back("startApp"); }
    void showGuide() override {
        presentationAtShowGuide = coordinator->presentation();
        calls.push_back("showGuide");
    }
    void updateGuide() override { calls.push_back("updateGuide"); }
    void closeGuide() override { calls.push_back("closeGuide"); }
    void startWatchdog() override { calls.push_back("startWatchdog"); }
    void stopWatchdog() override { calls.push_back("stopWatchdog"); }
    void freezeLift() override { calls.push_back("freezeLift"); }
    void unfreezeLift() override { calls.push_back("unfreezeLift"); }
    void suspendPanelsAndStores() override { calls.push_back("suspendPanelsAndStores"); }
    void releaseHotKey() override { calls.push_back("releaseHotKey"); }
    void registerHotKey() override { calls.push_back("registerHotKey"); }
    void terminateSelf() override {
        calls.push_back("terminateSelf");
        // The normal termination path tells the coordinator from inside this effect.
        coordinator->send(PermissionEvent::of(PermissionEvent::Kind::terminationRequested));
    }
    void openApplicationsFolder() override { calls.push_back("openApplicationsFolder"); }
    void openAccessibilitySettings() override { calls.push_back("openAccessibilitySettings"); }
    void restoreLiftedWindows(PermissionEpisode episode, std::function<void()> completion) override {
        calls.push_back("restoreLiftedWindows " + std::to_string(episode));
        restoreDone = std::move(completion);
    }
    void launchNewInstance(PermissionEpisode episode, std::function<void(LaunchResult)> completion) override {
        calls.push_back("launchNewInstance " + std::to_string(episode));
        launchDone = std::move(completion);
    }
};

struct PermissionRecovery : ::testing::Test {
    testing::TestPlatform platform;
    testing::FakePermissionService fake;
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    std::unique_ptr<PermissionRecoveryCoordinator> coordinator;
    std::vector<std::optional<PermissionPresentation>> published;

    void make(AppInstallLocation location = AppInstallLocation::applications) {
        coordinator = std::make_unique<PermissionRecoveryCoordinator>(handler, fake.service(), location,
                                                                      platform.clock, platform.scheduler);
        handler->coordinator = coordinator.get();
        QObject::connect(coordinator.get(), &PermissionRecoveryCoordinator::presentationChanged,
                         [this] { published.push_back(coordinator->presentation()); });
    }
    void launch(bool trusted, AppInstallLocation location = AppInstallLocation::applications) {
        make(location);
        coordinator->send(PermissionEvent::launched(location, trusted));
    }
    Calls takeCalls() { return std::exchange(handler->calls, {}); }
    // Two untrusted watchdog readings 5 s apart confirm a loss.
    void loseTrust() {
        fake.state->trusted = false;
        coordinator->observeTrustProbe(false);
        platform.scheduler.advance(5);
        coordinator->observeTrustProbe(false);
    }
};

TEST_F(PermissionRecovery, GrantAlreadyPresentWhenTheEpisodeStartsIsReducedAfterTheLaunchEffects) {
    fake.state->trusted = true; // granted between the launch check and the episode
    launch(false);
    EXPECT_EQ(takeCalls(),
              (Calls{"regular", "showGuide", "closeGuide", "accessory", "startApp", "startWatchdog"}));
    EXPECT_EQ(handler->presentationAtShowGuide, PermissionPresentation::of(PresentationKind::waiting));
    EXPECT_EQ(fake.state->promptRequests, 0); // the model already saw the grant
    EXPECT_EQ(coordinator->phase(), PermissionPhase::of(PK::running));
    EXPECT_EQ(coordinator->presentation(), std::nullopt);
    EXPECT_EQ(coordinator->model(), nullptr);
}

TEST_F(PermissionRecovery, OnboardingPollsStallsAndStartsTheAppOnTheGrant) {
    launch(false);
    EXPECT_EQ(takeCalls(), (Calls{"regular", "showGuide"}));
    EXPECT_EQ(fake.state->promptRequests, 1);
    coordinator->send(PermissionEvent::of(PermissionEvent::Kind::recheckRequested));
    platform.scheduler.advance(9);
    // Equal presentations computed after every poll are published once.
    EXPECT_EQ(published, (std::vector<std::optional<PermissionPresentation>>{
                             PermissionPresentation::of(PresentationKind::waiting),
                             PermissionPresentation::of(PresentationKind::stalled)}));

    fake.state->trusted = true;
    platform.scheduler.advance(1);
    EXPECT_EQ(takeCalls(), (Calls{"closeGuide", "accessory", "startApp", "startWatchdog"}));
    EXPECT_EQ(published.back(), std::nullopt);
    EXPECT_EQ(fake.state->promptRequests, 1);
    const int checks = fake.state->trustChecks;
    platform.scheduler.advance(10);
    EXPECT_EQ(fake.state->trustChecks, checks); // the poller is gone
}

TEST_F(PermissionRecovery, TransientCopyShowsOnlyTheMoveGuidance) {
    fake.state->trusted = true;
    launch(true, AppInstallLocation::appTranslocation);
    EXPECT_EQ(takeCalls(), (Calls{"regular", "showGuide"}));
    EXPECT_EQ(handler->presentationAtShowGuide,
              PermissionPresentation::moveToApplications(AppInstallLocation::appTranslocation));
    coordinator->openApplicationsFolder();
    EXPECT_EQ(takeCalls(), Calls{"openApplicationsFolder"});
}

TEST_F(PermissionRecovery, LossAtRunTimeRecoversByRestoringAndRelaunching) {
    fake.state->trusted = true;
    launch(true);
    takeCalls();
    coordinator->observeTrustProbe(false);
    EXPECT_EQ(takeCalls(), Calls{"freezeLift"});
    coordinator->observeTrustProbe(true);
    EXPECT_EQ(takeCalls(), Calls{"unfreezeLift"});
    loseTrust();
    EXPECT_EQ(takeCalls(), (Calls{"freezeLift", "stopWatchdog", "freezeLift", "suspendPanelsAndStores",
                                  "regular", "showGuide"}));
    EXPECT_EQ(coordinator->presentation(), PermissionPresentation::of(PresentationKind::recoveryWaiting));
    EXPECT_EQ(fake.state->promptRequests, 1);

    fake.state->trusted = true;
    platform.scheduler.advance(1); // poll sees the grant; the restore task starts on the next turn
    EXPECT_EQ(takeCalls(), (Calls{"updateGuide", "restoreLiftedWindows 1"}));
    EXPECT_EQ(coordinator->presentation(), PermissionPresentation::of(PresentationKind::restoringWindows));
    handler->restoreDone();
    platform.scheduler.runDue();
    EXPECT_EQ(takeCalls(), (Calls{"updateGuide", "releaseHotKey", "launchNewInstance 1"}));

    handler->launchDone(std::unexpected(std::string("The application could not be opened.")));
    EXPECT_EQ(takeCalls(), (Calls{"registerHotKey", "updateGuide"}));
    EXPECT_EQ(coordinator->presentation(),
              PermissionPresentation::relaunchFailed("The application could not be opened."));

    coordinator->send(PermissionEvent::of(PermissionEvent::Kind::retryRequested));
    platform.scheduler.runDue();
    EXPECT_EQ(takeCalls(), (Calls{"updateGuide", "releaseHotKey", "launchNewInstance 1"}));
    handler->launchDone({});
    // terminateSelf's termination request is reduced after the list, and ends the machine.
    EXPECT_EQ(takeCalls(), (Calls{"terminateSelf", "stopWatchdog"}));
    EXPECT_EQ(coordinator->phase(), PermissionPhase::of(PK::terminating));
}

TEST_F(PermissionRecovery, QuitDuringARelaunchCancelsItsReport) {
    fake.state->trusted = true;
    launch(true);
    loseTrust();
    fake.state->trusted = true;
    platform.scheduler.advance(1);
    handler->restoreDone();
    platform.scheduler.runDue();
    takeCalls();

    // The old instance's pending launch outlives the quit; its answer must not be reported.
    auto pendingLaunch = handler->launchDone;
    coordinator->send(PermissionEvent::of(PermissionEvent::Kind::quitRequested));
    EXPECT_EQ(takeCalls(), (Calls{"stopWatchdog", "terminateSelf"}));
    pendingLaunch({});
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(PermissionRecovery, RestoreTaskThatCannotStartDoesNothing) {
    for (bool quit : {true, false}) {
        handler = std::make_shared<RecordingHandler>();
        fake.state->trusted = true;
        launch(true);
        loseTrust();
        fake.state->trusted = true;
        // "Check Again" sees the grant; the restore task waits for its turn on the main thread.
        coordinator->send(PermissionEvent::of(PermissionEvent::Kind::recheckRequested));
        ASSERT_EQ(coordinator->phase(), PermissionPhase::withEpisode(PK::restoringWindows, 1));
        takeCalls();
        if (quit) {
            coordinator->send(PermissionEvent::of(PermissionEvent::Kind::quitRequested));
            takeCalls();
        } else {
            handler.reset(); // the application delegate is gone
        }
        platform.scheduler.runDue();
        if (quit)
            EXPECT_TRUE(takeCalls().empty());
        else
            EXPECT_EQ(coordinator->phase(), PermissionPhase::withEpisode(PK::restoringWindows, 1));
    }
}

TEST_F(PermissionRecovery, WithoutAHandlerTheCoordinatorStillKeepsItsOwnState) {
    launch(false);
    handler.reset(); // the application delegate is gone
    coordinator->observeTrustProbe(false);
    EXPECT_EQ(coordinator->detector().consecutiveFalse, 1);
    fake.state->trusted = true;
    platform.scheduler.advance(1);
    EXPECT_EQ(coordinator->phase(), PermissionPhase::of(PK::running));
    EXPECT_EQ(coordinator->detector(), PermissionLossDetector{}); // startWatchdog clears it regardless
    coordinator->openAccessibilitySettings();
}

} // namespace
} // namespace wrenfold
