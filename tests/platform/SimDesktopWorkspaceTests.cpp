#include "support/SimDesktopTest.h"

using namespace wrenfold::platform;
using wrenfold::testing::SimDesktopTest;

namespace {

struct SimDesktopWorkspace : SimDesktopTest {
    std::vector<std::pair<WorkspaceEvent, Pid>> received;
    std::vector<WorkspaceObservation> observations;

    void observeAll() {
        for (const auto event :
             {WorkspaceEvent::didLaunchApplication, WorkspaceEvent::didTerminateApplication,
              WorkspaceEvent::didHideApplication, WorkspaceEvent::didUnhideApplication,
              WorkspaceEvent::didActivateApplication, WorkspaceEvent::didDeactivateApplication,
              WorkspaceEvent::activationPolicyDidChange}) {
            observations.push_back(
                workspace.observe(event, [this](const WorkspaceNotification& notification) {
                    received.emplace_back(notification.event, notification.application->pid);
                }));
        }
    }

    SimDesktop::InstalledApplication editor(std::filesystem::path url) {
        SimDesktop::InstalledApplication app;
        app.bundleURL = std::move(url);
        app.application.bundleIdentifier = "com.example.editor";
        app.application.localizedName = "Editor";
        return app;
    }
};

using Events = std::vector<std::pair<WorkspaceEvent, Pid>>;

TEST_F(SimDesktopWorkspace, NotificationsArriveOnTheMainLoopUntilTheirRegistrationGoes) {
    observeAll();
    const Pid mail = launch("com.example.mail");
    const Pid notes = launch("com.example.notes");
    EXPECT_TRUE(received.empty()) << "nothing is delivered inside the change";
    platform.scheduler.runDue();
    EXPECT_EQ(received, (Events{{WorkspaceEvent::didLaunchApplication, mail},
                                {WorkspaceEvent::didLaunchApplication, notes}}));

    received.clear();
    desktop.activateApplication(mail);
    ASSERT_TRUE(workspace.hide(*workspace.runningApplication(mail)));
    desktop.setActivationPolicy(notes, ActivationPolicy::accessory);
    platform.scheduler.runDue();
    EXPECT_EQ(received, (Events{{WorkspaceEvent::didActivateApplication, mail},
                                {WorkspaceEvent::didHideApplication, mail},
                                {WorkspaceEvent::didDeactivateApplication, mail},
                                {WorkspaceEvent::activationPolicyDidChange, notes}}))
        << "no other application has a window to take over";
    EXPECT_FALSE(workspace.frontmostApplication().has_value());

    received.clear();
    observations.clear();
    desktop.quitApplication(mail);
    platform.scheduler.runDue();
    EXPECT_TRUE(received.empty());
}

TEST_F(SimDesktopWorkspace, ActivationUnhidesAndHidingTheFrontmostHandsOver) {
    const Pid mail = launch("com.example.mail");
    const Pid notes = launch("com.example.notes");
    const WindowNumber letter = open(mail, "Letter");
    open(notes, "Note");
    desktop.setApplicationHidden(mail, true);

    ASSERT_TRUE(workspace.activate(*workspace.runningApplication(mail), kActivateIgnoringOtherApps));
    EXPECT_FALSE(workspace.runningApplication(mail)->isHidden);
    EXPECT_TRUE(workspace.runningApplication(mail)->isActive);
    EXPECT_EQ(desktop.windowOrder().front(), letter) << "the focused window comes forward";

    desktop.setApplicationHidden(mail, true);
    EXPECT_EQ(workspace.frontmostApplication()->pid, notes);
}

TEST_F(SimDesktopWorkspace, ReusedPidIsANewProcessAndOldRequestsFail) {
    const Pid first = desktop.launchApplication({.bundleIdentifier = "com.example.mail", .pid = 600});
    ASSERT_EQ(first, 600);
    const RunningApplication old = *workspace.runningApplication(600);
    const auto oldStart = desktop.processes().startTime(600);
    ASSERT_TRUE(oldStart.has_value());
    EXPECT_EQ(desktop.launchApplication({.pid = 600}), 0) << "a live process keeps its pid";

    const Pid other = desktop.launchApplication({.bundleIdentifier = "com.example.notes"});
    desktop.quitApplication(600);
    EXPECT_FALSE(desktop.processes().isAlive(600));
    EXPECT_EQ(desktop.processes().notAlive(std::vector<Pid>{other, 600, 0}), (std::vector<Pid>{600, 0}));
    EXPECT_FALSE(desktop.processes().startTime(600).has_value());
    EXPECT_FALSE(workspace.hide(old));

    ASSERT_EQ(desktop.launchApplication({.bundleIdentifier = "com.example.notes", .pid = 600}), 600);
    const auto newStart = desktop.processes().startTime(600);
    ASSERT_TRUE(newStart.has_value());
    EXPECT_GT(*newStart, *oldStart) << "even when the clock has not moved";
    EXPECT_FALSE(desktop.processes().isStillRunning({600, oldStart}));
    EXPECT_FALSE(workspace.hide(old)) << "the old launch's requests never reach the new one";
    EXPECT_TRUE(workspace.hide(*workspace.runningApplication(600)));

    EXPECT_FALSE(desktop.processes().isAlive(0));
    EXPECT_FALSE(desktop.processes().startTime(-1).has_value());
    EXPECT_TRUE(desktop.processes().isAlive(desktop.processes().currentPid()));
}

TEST_F(SimDesktopWorkspace, TerminateIsARequestForceTerminateIsNot) {
    SimDesktop::ApplicationSpec stubborn{.bundleIdentifier = "com.example.unsaved", .ignoresTerminate = true};
    const Pid pid = desktop.launchApplication(stubborn);
    const WindowNumber window = open(pid, "Unsaved");
    const RunningApplication app = *workspace.runningApplication(pid);

    EXPECT_TRUE(workspace.terminate(app));
    EXPECT_TRUE(desktop.processes().isAlive(pid));
    EXPECT_TRUE(workspace.forceTerminate(app));
    EXPECT_FALSE(desktop.processes().isAlive(pid));
    EXPECT_FALSE(desktop.window(window).has_value());
    EXPECT_TRUE(workspace.runningApplications("com.example.unsaved").empty());
    EXPECT_FALSE(workspace.terminate(app));
}

TEST_F(SimDesktopWorkspace, OpeningAnInstalledApplicationLaunchesItOnceAndCompletesOnTheMainLoop) {
    auto copy = editor("/Applications/Editor.app");
    copy.launchDelay = 0.5;
    desktop.installApplication(copy);
    std::vector<std::expected<RunningApplication, WorkspaceError>> completions;
    const auto record = [&](std::expected<RunningApplication, WorkspaceError> result) {
        completions.push_back(std::move(result));
    };

    workspace.openApplication("/Applications/Editor.app", {}, record);
    platform.scheduler.advance(0.4);
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(workspace.runningApplications("com.example.editor").empty());
    platform.scheduler.advance(0.1);
    ASSERT_EQ(completions.size(), 1u);
    ASSERT_TRUE(completions[0].has_value());
    EXPECT_EQ(completions[0]->bundleURL, std::filesystem::path("/Applications/Editor.app"));
    EXPECT_EQ(workspace.frontmostApplication()->pid, completions[0]->pid);

    workspace.openApplication("/Applications/Editor.app", {.activates = false}, record);
    workspace.openApplication("/Applications/Missing.app", {}, record);
    platform.scheduler.runDue();
    ASSERT_EQ(completions.size(), 3u);
    EXPECT_EQ(completions[1]->pid, completions[0]->pid) << "the running copy is not launched again";
    EXPECT_EQ(completions[2].error(), WorkspaceError::applicationNotFound);
    EXPECT_EQ(workspace.runningApplications("com.example.editor").size(), 1u);

    auto broken = editor("/Applications/Broken.app");
    broken.launchFails = true;
    desktop.installApplication(broken);
    workspace.openApplication("/Applications/Broken.app", {}, record);
    platform.scheduler.runDue();
    EXPECT_EQ(completions.back().error(), WorkspaceError::launchFailed);
}

TEST_F(SimDesktopWorkspace, InstalledCopiesAndTheirInfoDictionaries) {
    auto first = editor("/Applications/Editor.app");
    first.infoDictionary = PropertyDictionary{{"CFBundleName", "Editor"}, {"LSUIElement", true}};
    auto preferred = editor("/Users/me/Applications/Editor.app");
    preferred.preferred = true;
    preferred.localizedInfoDictionary = PropertyDictionary{{"CFBundleDisplayName", "Éditeur"}};
    desktop.installApplication(first);
    desktop.installApplication(preferred);

    EXPECT_EQ(workspace.urlsForApplications("com.example.editor"),
              (std::vector<std::filesystem::path>{"/Applications/Editor.app",
                                                  "/Users/me/Applications/Editor.app"}));
    EXPECT_EQ(workspace.urlForApplication("com.example.editor"),
              std::filesystem::path("/Users/me/Applications/Editor.app"));
    EXPECT_FALSE(workspace.urlForApplication("com.example.nothing").has_value());
    EXPECT_EQ(workspace.infoDictionary("/Applications/Editor.app")->at("LSUIElement"), PropertyValue(true));
    EXPECT_FALSE(workspace.localizedInfoDictionary("/Applications/Editor.app").has_value());
    EXPECT_EQ(
        workspace.localizedInfoDictionary("/Users/me/Applications/Editor.app")->at("CFBundleDisplayName"),
        PropertyValue("Éditeur"));
    EXPECT_FALSE(workspace.infoDictionary("/Applications/Nothing.app").has_value());

    // A copy installed again at its place replaces the old one, under its new identifier.
    auto renamed = editor("/Applications/Editor.app");
    renamed.application.bundleIdentifier = "com.example.writer";
    desktop.installApplication(renamed);
    EXPECT_EQ(workspace.urlsForApplications("com.example.editor"),
              (std::vector<std::filesystem::path>{"/Users/me/Applications/Editor.app"}));
    EXPECT_EQ(workspace.urlForApplication("com.example.writer"),
              std::filesystem::path("/Applications/Editor.app"));
    EXPECT_FALSE(workspace.infoDictionary("/Applications/Editor.app").has_value());
}

} // namespace
