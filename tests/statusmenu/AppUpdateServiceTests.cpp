#include "StatusMenuFixture.h"

namespace wrenfold {
namespace {

using platform::UpdateCheckKind;
using platform::UpdateChoice;

struct AppUpdateServiceTest : testing::StatusMenuFixture {
    void SetUp() override { updates.start(); }
};

TEST_F(AppUpdateServiceTest, AScheduledCheckShowsAVersionOnceThenLeavesTheReminderToTheMenu) {
    updateFramework.publish({{"2.0"}});
    updateFramework.checkInBackground();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(updates.pendingUpdateVersion(), "2.0");

    updates.userMadeChoice(UpdateChoice::dismiss); // the row stays
    EXPECT_EQ(updates.pendingUpdateVersion(), "2.0");
    updateFramework.checkInBackground();
    updateFramework.checkForUpdates(); // the user's own check still shows it, without activating
    EXPECT_EQ(updateFramework.events(), (std::vector<std::string>{"shown 2.0", "refused 1", "shown 2.0"}));
    EXPECT_EQ(activations, 1);

    updates.userMadeChoice(UpdateChoice::skip);
    EXPECT_EQ(updates.pendingUpdateVersion(), std::nullopt);
}

TEST_F(AppUpdateServiceTest, AnUpdatePreparedBeforeItWasShownIsShownByABackgroundCheckAfterTheCycle) {
    updateFramework.publish({{"2.0"}});
    updateFramework.setAutomaticallyDownloads(true);
    updateFramework.runCheck(UpdateCheckKind::background);
    EXPECT_TRUE(updates.isPendingUpdateReadyToInstall());
    // The background check after the cycle finds the prepared update and shows it once.
    EXPECT_EQ(updateFramework.events(), (std::vector<std::string>{"prepared 2.0", "shown 2.0"}));
    EXPECT_EQ(activations, 1);
}

TEST_F(AppUpdateServiceTest, WithAutomaticChecksOffAPreparedUpdateWaitsForTheUser) {
    updateFramework.publish({{"2.0"}});
    updateFramework.setAutomaticallyDownloads(true);
    updateFramework.setAutomaticallyChecks(false);
    updateFramework.runCheck(UpdateCheckKind::background);
    EXPECT_EQ(updateFramework.events(), std::vector<std::string>{"prepared 2.0"});
    EXPECT_EQ(activations, 0);
}

TEST_F(AppUpdateServiceTest, APreparedAnnouncedUpdateRefusesFurtherScheduledChecks) {
    updates.willShowUpdate("2.0", false, platform::UpdateStage::installing);
    EXPECT_TRUE(updates.isPendingUpdateReadyToInstall());
    EXPECT_EQ(updates.mayPerformCheck(UpdateCheckKind::background).error().code, 2);
    EXPECT_TRUE(updates.mayPerformCheck(UpdateCheckKind::userInitiated));
}

TEST_F(AppUpdateServiceTest, AnUpdateWithABadSignatureIsNeverOffered) {
    updateFramework.publish({{"6.6.6", false}});
    updateFramework.checkForUpdates();
    EXPECT_EQ(updates.pendingUpdateVersion(), std::nullopt);
    EXPECT_EQ(updateFramework.events(), std::vector<std::string>{"rejected signature 6.6.6"});
}

TEST_F(AppUpdateServiceTest, AFeedFromTheEnvironmentMustBeHttpsAndIsOnlyTakenInDevelopmentBuilds) {
    struct Case {
        std::optional<std::string> value;
        bool development;
        std::optional<std::string> feed;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true, std::nullopt},
        {"http://example.com/feed.xml", true, std::nullopt},
        {"https://example.com/feed.xml", true, "https://example.com/feed.xml"},
        {"https://example.com/feed.xml", false, std::nullopt},
    };
    for (const auto& c : cases) {
        platform::Environment::Variables variables;
        if (c.value)
            variables["VUZE_UPDATE_FEED_URL"] = *c.value;
        const platform::Environment environment(variables);
        AppUpdateService service({updateFramework, environment, platform.log, {}, c.development});
        EXPECT_EQ(service.feedURL(), c.feed) << c.value.value_or("unset") << " " << c.development;
    }
}

TEST_F(AppUpdateServiceTest, TheMenuRowFollowsThePendingUpdateAndChangesVisibilityOnlyWhileClosed) {
    make();
    controller->menuWillOpen();
    updates.willShowUpdate("2.0", true, platform::UpdateStage::notDownloaded);
    EXPECT_FALSE(row(StatusMenuItem::installUpdate).isVisible); // open: the title changes, not the visibility
    EXPECT_EQ(row(StatusMenuItem::installUpdate).title, "Install 2.0…");
    EXPECT_TRUE(model().updateAvailable);
    controller->menuDidClose();

    updates.willInstallOnQuit("2.0");
    controller->menuWillOpen();
    EXPECT_TRUE(row(StatusMenuItem::installUpdate).isVisible);
    EXPECT_EQ(row(StatusMenuItem::installUpdate).title, "Restart to Update to 2.0…");
    EXPECT_EQ(row(StatusMenuItem::installUpdate).accessibilityLabel,
              "Restart to update to 2.0 — update downloaded");

    controller->activate(StatusMenuItem::installUpdate);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(updateFramework.events().back(), "none"); // the user's check ran (the feed is empty)
}

} // namespace
} // namespace wrenfold
