#include "StatusMenuFixture.h"

namespace wrenfold {
namespace {

struct SettingsCoordinatorTest : testing::StatusMenuFixture {};
using Fixture = SettingsCoordinatorTest;

SettingsCoordinator::VuzeApplyResult apply(Fixture& f, std::optional<double> delay, bool scale = false,
                                           bool intoIcon = false) {
    std::optional<SettingsCoordinator::VuzeApplyResult> answer;
    f.coordinator->applyNativeVuzePreferences(delay, scale, intoIcon, [&](auto result) { answer = result; });
    f.platform.settle();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(SettingsCoordinator::VuzeApplyResult{});
}

TEST_F(SettingsCoordinatorTest, VuzeApplyReadsWritesReadsAgainAndStoresTheDelayTheVuzeReports) {
    makeCoordinator();
    vuze.setValue("autohide", false);

    const auto result = apply(*this, 1.0);

    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.storedDelay, 1.0);
    EXPECT_EQ(store.nativeVuzeAutoHideDelay(), 1.0);
    EXPECT_EQ(vuze.commands().size(), 3u); // autohide, its delay, the restart
    EXPECT_FALSE(coordinator->isNativeVuzeWriteInFlight());
}

TEST_F(SettingsCoordinatorTest, AFailedVuzeWriteKeepsTheDelayInForce) {
    makeCoordinator();
    vuze.setValue("autohide", true);
    vuze.setValue("autohide-delay", 0.5);
    vuze.failCommand(1, 1); // the delay write fails; auto-hide stays on at 0.5 s

    const auto readable = apply(*this, 2.0);
    ASSERT_TRUE(readable.error);
    EXPECT_EQ(readable.storedDelay, 0.5);

    // Unreadable afterwards: the delay read before the attempt stays.
    vuze.failCommand(0, 1);
    vuze.setSynchronizes(true);
    const auto beforeWrite = store.nativeVuzeAutoHideDelay();
    coordinator->applyNativeVuzePreferences(2.5, false, false, [](auto) {});
    vuze.setSynchronizes(false);
    platform.settle();
    EXPECT_EQ(store.nativeVuzeAutoHideDelay(), beforeWrite);
}

TEST_F(SettingsCoordinatorTest, AVuzeRefreshDuringAWriteIsRefusedAndAnOverlappedRefreshAnswersFalse) {
    makeCoordinator();
    std::vector<bool> answers;
    coordinator->applyNativeVuzePreferences(1.0, false, false, [](auto) {});
    coordinator->refreshNativeVuzeState([&](bool taken) { answers.push_back(taken); });
    platform.settle();
    coordinator->refreshNativeVuzeState([&](bool taken) { answers.push_back(taken); });
    coordinator->refreshNativeVuzeState([&](bool taken) { answers.push_back(taken); });
    platform.settle();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

TEST_F(SettingsCoordinatorTest, LaunchAtLoginPublishesOnlyTheLatestAnswerAndAFailureChangesNothing) {
    makeCoordinator();
    std::vector<bool> answers;
    coordinator->refreshLaunchAtLoginState([&](bool taken) { answers.push_back(taken); });
    coordinator->refreshLaunchAtLoginState([&](bool taken) { answers.push_back(taken); });
    platform.settle();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));

    loginItems.failure = platform::LoginItemError::writeFailed;
    EXPECT_FALSE(coordinator->setLaunchAtLogin(true));
    platform.settle();
    EXPECT_EQ(coordinator->launchAtLoginState(), LaunchAtLoginState::off);
    EXPECT_FALSE(store.launchAtLogin());

    loginItems.failure.reset();
    ASSERT_TRUE(coordinator->setLaunchAtLogin(true));
    EXPECT_EQ(coordinator->launchAtLoginState(), LaunchAtLoginState::on);
    EXPECT_TRUE(store.launchAtLogin());
    // The system then answers that approval is pending.
    loginItems.state = platform::LoginItemStatus::requiresApproval;
    platform.settle();
    EXPECT_EQ(coordinator->launchAtLoginState(), LaunchAtLoginState::requiresApproval);
}

TEST_F(SettingsCoordinatorTest, ASandboxedVuzeWriteAnswersAtOnceWithTheStoredDelay) {
    sandboxed = true;
    makeCoordinator();
    const auto result = apply(*this, 999, true, true);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, NativeVuzePreferencesError::Kind::sandboxed);
    EXPECT_EQ(result.storedDelay, store.nativeVuzeAutoHideDelay());
    EXPECT_TRUE(vuze.commands().empty());
}

} // namespace
} // namespace wrenfold

namespace wrenfold {
namespace {

TEST_F(SettingsCoordinatorTest, AnOverlappingWriteThatEndsFirstLeavesTheOtherMarkedInFlight) {
    makeCoordinator();
    std::vector<bool> refreshes;
    coordinator->applyNativeVuzePreferences(1.0, false, false, [](auto) {});
    // Only the minimize settings: written and finished at once, while the first still waits for its read.
    coordinator->applyNativeVuzePreferences(std::nullopt, true, false, [](auto) {});
    EXPECT_TRUE(coordinator->isNativeVuzeWriteInFlight());
    coordinator->refreshNativeVuzeState([&](bool taken) { refreshes.push_back(taken); });
    platform.settle();
    EXPECT_FALSE(coordinator->isNativeVuzeWriteInFlight());
    EXPECT_EQ(refreshes, std::vector<bool>{false});
    EXPECT_EQ(store.nativeVuzeAutoHideDelay(), 1.0);
}

} // namespace
} // namespace wrenfold
