#include "runtime/RuntimeTestDesktop.h"

#include <gtest/gtest.h>

namespace wrenfold::testing {
namespace {

struct LaunchTests : RuntimeTest {
    void SetUp() override { platform.environment.set("VUZE_LAUNCH_TRACE", "1"); }

    void install(const std::string& bundleID,
                 platform::ActivationPolicy policy = platform::ActivationPolicy::regular,
                 std::optional<platform::PropertyDictionary> info = std::nullopt, bool fails = false,
                 bool finishedLaunching = true) {
        platform::SimDesktop::InstalledApplication app;
        app.bundleURL = "/Applications/" + bundleID + ".app";
        app.application.bundleIdentifier = bundleID;
        app.application.localizedName = bundleID;
        app.application.bundleURL = app.bundleURL;
        app.application.activationPolicy = policy;
        app.application.isFinishedLaunching = finishedLaunching;
        app.infoDictionary = std::move(info);
        app.launchDelay = 0.2;
        app.launchFails = fails;
        desktop.installApplication(app);
    }

    // The launch trace lines, without their prefix, that begin with `kind`.
    std::vector<std::string> traced(std::string_view kind = {}) const {
        std::vector<std::string> lines;
        for (const auto& line : printed) {
            if (line.starts_with("[launch] " + std::string(kind)))
                lines.push_back(line.substr(9));
        }
        return lines;
    }

    std::string releaseReason() const {
        const auto releases = traced("RELEASE");
        if (releases.empty())
            return "none";
        return releases.back().substr(releases.back().find("reason=") + 7);
    }

    bool launching(const std::string& bundleID) const {
        return runtime->launchingBundleIDs().contains(bundleID);
    }

    platform::Pid pidOf(const std::string& bundleID) const {
        const auto apps = workspace.runningApplications(bundleID);
        return apps.empty() ? 0 : apps.front().pid;
    }
};

TEST_F(LaunchTests, ALaunchIsFollowedUntilItsFirstNewWindowShows) {
    install("com.example.editor");
    startedRuntime();
    ASSERT_TRUE(runtime->launchApp("com.example.editor"));
    EXPECT_TRUE(launching("com.example.editor"));
    ASSERT_EQ(traced("START").size(), 1u);
    EXPECT_TRUE(traced("START")[0].starts_with("START bid=com.example.editor token=1 t="));

    run(1.0);
    EXPECT_TRUE(launching("com.example.editor"));
    ASSERT_EQ(traced("OPENED").size(), 1u);
    open(pidOf("com.example.editor"), "Untitled");
    run(1.0);
    EXPECT_FALSE(launching("com.example.editor"));
    EXPECT_EQ(releaseReason(), "realWindow");
}

TEST_F(LaunchTests, RejectedLaunches) {
    install("com.example.editor");
    startedRuntime();
    EXPECT_FALSE(runtime->launchApp(""));
    EXPECT_FALSE(runtime->launchApp("com.example.missing"));
    EXPECT_EQ(platform.log.count("launch rejected: app URL missing bundleID="), 2u);
    EXPECT_EQ(traced("REJECT").size(), 2u);

    ASSERT_TRUE(runtime->launchApp("com.example.editor"));
    EXPECT_FALSE(runtime->launchApp("com.example.editor"));
    EXPECT_EQ(traced("REJECT").back(), "REJECT bid=com.example.editor reason=session-active");
    EXPECT_TRUE(launching("com.example.editor"));
}

TEST_F(LaunchTests, AWindowlessApplicationIsReleasedAsAnAccessoryProcess) {
    install("com.example.agent", platform::ActivationPolicy::accessory,
            platform::PropertyDictionary{{"LSUIElement", platform::PropertyValue("YES")}});
    startedRuntime();
    ASSERT_TRUE(runtime->launchApp("com.example.agent"));
    run(1.4);
    EXPECT_TRUE(launching("com.example.agent"));
    run(0.2); // the checkpoint at 1.5 s
    EXPECT_FALSE(launching("com.example.agent"));
    EXPECT_EQ(releaseReason(), "accessoryProcess");

    // Running and finished launching, it is reopened without a session.
    EXPECT_TRUE(runtime->launchApp("com.example.agent"));
    EXPECT_FALSE(launching("com.example.agent"));
    ASSERT_EQ(traced("REOPEN").size(), 1u);
    EXPECT_TRUE(traced("REOPEN")[0].ends_with("reason=running-non-regular"));
}

TEST_F(LaunchTests, TheCheckpointsJudgeTheApplicationAsItIsThenNotAsTheOpenReturnedIt) {
    const platform::PropertyDictionary agentInfo{{"LSUIElement", platform::PropertyValue("YES")}};
    struct Case {
        std::string name;
        platform::ActivationPolicy policy;
        bool finishedLaunching;
        platform::TimeInterval changeAt; // seconds after the launch
        std::function<void(platform::SimDesktop&, platform::Pid)> change;
    };
    const std::vector<Case> cases{
        {"an agent finishing its launch", platform::ActivationPolicy::accessory, false, 1.0,
         [](platform::SimDesktop& sim, platform::Pid launched) { sim.setFinishedLaunching(launched, true); }},
        {"an application turning accessory", platform::ActivationPolicy::regular, true, 0.5,
         [](platform::SimDesktop& sim, platform::Pid launched) {
             sim.setActivationPolicy(launched, platform::ActivationPolicy::accessory);
         }},
    };
    startedRuntime();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto bundleID = "com.example." + std::to_string(&test - cases.data());
        install(bundleID, test.policy, agentInfo, false, test.finishedLaunching);
        ASSERT_TRUE(runtime->launchApp(bundleID));
        run(test.changeAt); // the open has completed (0.2 s) and returned the application as it was then
        test.change(desktop, pidOf(bundleID));
        run(1.4 - test.changeAt);
        EXPECT_TRUE(launching(bundleID));
        run(0.2); // the checkpoint at 1.5 s
        EXPECT_FALSE(launching(bundleID));
        EXPECT_EQ(releaseReason(), "accessoryProcess");
    }
}

TEST_F(LaunchTests, AFailedOpenEndsTheSessionAtOnce) {
    install("com.example.broken", platform::ActivationPolicy::regular, std::nullopt, true);
    startedRuntime();
    ASSERT_TRUE(runtime->launchApp("com.example.broken"));
    run(0.5);
    EXPECT_FALSE(launching("com.example.broken"));
    EXPECT_EQ(platform.log.count("openApplication failed bundleID=com.example.broken"), 1u);
    const auto lines = traced();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(lines[lines.size() - 3].starts_with("OPENED "));
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("EVAL "));
    EXPECT_EQ(releaseReason(), "openFailed");
}

TEST_F(LaunchTests, ARunningApplicationsOwnWindowsAreItsBaselineAndTheTimeOutEndsTheWait) {
    install("com.example.editor");
    open(launch("com.example.editor"), "Old");
    startedRuntime();
    ASSERT_TRUE(runtime->launchApp("com.example.editor"));
    run(19.0);
    EXPECT_TRUE(launching("com.example.editor"));
    // Three checkpoints, the open completion and every snapshot evaluated it, but only a change of the
    // classification (here: the open's application becoming known) writes a new line.
    const auto evals = traced("EVAL");
    EXPECT_GE(evals.size(), 1u);
    EXPECT_LE(evals.size(), 2u);
    EXPECT_TRUE(evals.back().ends_with("verdict=hold"));
    run(1.5);
    EXPECT_FALSE(launching("com.example.editor"));
    EXPECT_EQ(releaseReason(), "timeout");
}

TEST_F(LaunchTests, ShutdownCancelsEverySession) {
    install("com.example.editor");
    startedRuntime();
    ASSERT_TRUE(runtime->launchApp("com.example.editor"));
    runtime->shutdown();
    EXPECT_TRUE(runtime->launchingBundleIDs().empty());
    run(21.0);
    EXPECT_TRUE(traced("RELEASE").empty());
    EXPECT_EQ(traced("SUPERSEDED").size(), 1u); // the open's completion found no session
}

} // namespace
} // namespace wrenfold::testing
