#include "app/PermissionOnboardingContent.h"
#include "app/PermissionOnboardingWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wrenfold {
namespace {

using Kind = PermissionPresentation::Kind;
using Button = PermissionOnboardingContent::Button;
using Buttons = std::vector<Button>;

TEST(PermissionOnboardingContent, EachPresentationHasItsHeadingAndButtons) {
    struct Case {
        std::optional<PermissionPresentation> presentation;
        const char* icon;
        const char* title;
        Buttons buttons;
        bool hasResetText;
    };
    const Case cases[] = {
        {std::nullopt,
         "lock.shield",
         "Turn On Accessibility Permission",
         {Button::quit, Button::openSystemSettings},
         false},
        {PermissionPresentation::of(Kind::stalled),
         "lock.shield",
         "Turn On Accessibility Permission",
         {Button::quit, Button::checkAgain, Button::openSystemSettings},
         true},
        {PermissionPresentation::of(Kind::recoveryWaiting),
         "exclamationmark.shield",
         "Accessibility Permission Was Revoked",
         {Button::quit, Button::openSystemSettings},
         false},
        {PermissionPresentation::of(Kind::recoveryStalled),
         "exclamationmark.shield",
         "Accessibility Permission Was Revoked",
         {Button::quit, Button::checkAgain, Button::openSystemSettings},
         true},
        {PermissionPresentation::of(Kind::restoringWindows),
         "arrow.clockwise",
         "Restoring Windows…",
         {},
         false},
        {PermissionPresentation::of(Kind::relaunching), "arrow.clockwise", "Restarting Corvelle…", {}, false},
        {PermissionPresentation::relaunchFailed("boom"),
         "xmark.octagon",
         "Restart Failed",
         {Button::quit, Button::retry},
         false},
        {PermissionPresentation::moveToApplications(AppInstallLocation::readOnlyVolume),
         "folder.badge.plus",
         "Copy Corvelle to Your Home Folder",
         {Button::quit, Button::openApplicationsFolder},
         false},
    };
    for (const auto& c : cases) {
        const auto content = PermissionOnboardingContent::of(c.presentation, 14);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(content.icon.toStdString(), c.icon);
        EXPECT_EQ(content.title.toStdString(), c.title);
        EXPECT_EQ(content.buttons, c.buttons);
        EXPECT_EQ(content.resetText.has_value(), c.hasResetText);
    }
}

TEST(PermissionOnboardingContent, NoPresentationReadsLikeWaiting) {
    const auto none = PermissionOnboardingContent::of(std::nullopt, 14);
    const auto waiting = PermissionOnboardingContent::of(PermissionPresentation::of(Kind::waiting), 14);
    EXPECT_EQ(none.body, waiting.body);
    EXPECT_EQ(none.subtitle, waiting.subtitle);
}

TEST(PermissionOnboardingContent, BodiesNameTheSettingsPaneOfTheRunningSystem) {
    const auto waiting = PermissionPresentation::of(Kind::waiting);
    EXPECT_EQ(
        PermissionOnboardingContent::of(waiting, 14).body.toStdString(),
        "Turn on Corvelle in System Settings > Privacy & Security > Accessibility. This window closes by "
        "itself once you do, and the taskbar finishes starting.");
    EXPECT_TRUE(
        PermissionOnboardingContent::of(PermissionPresentation::of(Kind::recoveryWaiting), 27)
            .body.endsWith(u"in System Settings > Privacy & Security > Device Control and Data Access."));
    EXPECT_EQ(PermissionOnboardingContent::settingsPath(12).toStdString(),
              "System Preferences > Security & Privacy > Privacy > Accessibility");
    EXPECT_EQ(PermissionOnboardingContent::settingsPath(13).toStdString(),
              "System Settings > Privacy & Security > Accessibility");

    const auto stalled = PermissionPresentation::of(Kind::stalled);
    EXPECT_TRUE(PermissionOnboardingContent::of(stalled, 26)
                    .resetText->contains(u"In Privacy & Security > Accessibility, select"));
    EXPECT_TRUE(PermissionOnboardingContent::of(stalled, 27)
                    .resetText->contains(u"In Privacy & Security > Device Control and Data Access, select"));
}

TEST(PermissionOnboardingContent, RecoveryResetTextAddsTheRestartNote) {
    const auto first =
        *PermissionOnboardingContent::of(PermissionPresentation::of(Kind::stalled), 14).resetText;
    const auto recovery =
        *PermissionOnboardingContent::of(PermissionPresentation::of(Kind::recoveryStalled), 14).resetText;
    EXPECT_TRUE(
        recovery.startsWith(first + QStringLiteral("\n\nIf simply turning the switch back on works")));
    EXPECT_TRUE(recovery.endsWith(u"maximizing them once puts them back."));
}

// A copy that cannot run says why and what to do in this desktop's words, never the other system's.
TEST(PermissionOnboardingContent, TheGuidanceOfACopyThatCannotRunSpeaksOfThisDesktop) {
    for (const auto location : {AppInstallLocation::readOnlyVolume, AppInstallLocation::appTranslocation}) {
        const auto content =
            PermissionOnboardingContent::of(PermissionPresentation::moveToApplications(location), 14);
        for (const auto& text : {content.title, content.subtitle, content.body,
                                 PermissionOnboardingContent::buttonTitle(Button::openApplicationsFolder)}) {
            for (const char* word : {"macOS", "System Settings", "disk image", "Drag", "Applications folder"})
                EXPECT_FALSE(text.contains(QString::fromUtf8(word))) << text.toStdString();
        }
    }
}

TEST(PermissionOnboardingContent, RelaunchFailureShowsItsMessageBeforeTheRetrySentence) {
    const auto content = PermissionOnboardingContent::of(
        PermissionPresentation::relaunchFailed("The application could not be opened."), 14);
    EXPECT_EQ(content.body.toStdString(),
              std::string("Couldn’t start a new instance of Corvelle: The application could not be "
                          "opened.\n\nYou can click Retry, or quit and open it manually from your "
                          "Applications folder."));
}

TEST(PermissionOnboardingWindowHeight, FollowsTheContentWithinTheScreen) {
    struct Case {
        double fitting;
        std::optional<double> screen;
        int expected;
    };
    const Case cases[] = {
        {400, 300, 220},           // a low screen: the content scrolls
        {400, 250, 200},           // never below 200
        {150, 900, 200},           // short content still gets 200
        {330, 900, 330},           // fits as it is
        {1000, std::nullopt, 820}, // no screen: 200 to 820
        {100, std::nullopt, 200},  {400, std::nan(""), 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PermissionOnboardingWindow::contentHeight(c.fitting, c.screen), c.expected)
            << c.fitting << " on " << c.screen.value_or(-1);
}

} // namespace
} // namespace wrenfold
