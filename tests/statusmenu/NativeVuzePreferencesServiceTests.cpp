#include "platform/host/HostProcessRunner.h"
#include "platform/sim/SimNativeVuze.h"
#include "statusmenu/NativeVuzePreferencesService.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wrenfold {
namespace {

using Command = NativeVuzePreferencesService::Command;

Command write(const char* key, const char* type, const char* value) {
    return {"/usr/bin/defaults", {"write", "com.apple.vuze", key, type, value}};
}
const Command kRestart{"/usr/bin/killall", {"Vuze"}};

struct VuzeFixture : ::testing::Test {
    testing::TestPlatform platform;
    platform::SimNativeVuze vuze;
    std::vector<std::string> opened;
    bool opensPane = true;

    NativeVuzePreferencesService make(bool sandboxed = false) {
        return NativeVuzePreferencesService(
            sandboxed, vuze,
            VuzePreferenceDomain{[this] { return vuze.synchronizes(); },
                                 [this](const std::string& key) { return vuze.value(key); }},
            [this](const std::string& url) {
                opened.push_back(url);
                return opensPane && url.starts_with("x-apple");
            },
            platform.queues, platform.scheduler);
    }

    std::optional<NativeVuzeAutohideState> readState(NativeVuzePreferencesService& service) {
        std::optional<std::optional<NativeVuzeAutohideState>> answer;
        service.currentAutohideState([&](auto state) { answer = state; });
        platform.settle();
        EXPECT_TRUE(answer.has_value());
        return answer.value_or(std::nullopt);
    }
};

TEST(NativeVuzeCommandList, BuildsTheWritesOfEachRequestAndRestartsOnlyWhenSomethingIsWritten) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> delay;
        bool scale, intoIcon;
        std::vector<Command> expected;
    };
    const std::vector<Case> cases = {
        {999,
         true,
         true,
         {write("autohide", "-bool", "true"), write("autohide-delay", "-float", "999.0"),
          write("mineffect", "-string", "scale"), write("minimize-to-application", "-bool", "true"),
          kRestart}},
        {-1, false, false, {write("autohide", "-bool", "false"), kRestart}},
        {-5, false, false, {write("autohide", "-bool", "false"), kRestart}},
        {std::nullopt, true, false, {write("mineffect", "-string", "scale"), kRestart}},
        {std::nullopt, false, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeVuzePreferencesService::commandList(c.delay, c.scale, c.intoIcon), c.expected);

    // The delay text: the grid of 0.1 s steps, capped at 3.0, with 999 for "never" and 1.0 for nonsense.
    const std::vector<std::pair<double, const char*>> texts = {
        {0, "0.1"},    {0.05, "0.1"}, {-0.5, "0.1"}, {2.96, "3.0"},  {3.5, "3.0"},
        {1.35, "1.4"}, {1.25, "1.2"}, {nan, "1.0"},  {inf, "999.0"}, {1000, "999.0"}};
    for (const auto& [delay, text] : texts) {
        const auto commands = NativeVuzePreferencesService::commandList(delay, false, false);
        ASSERT_EQ(commands.size(), 3u) << delay;
        EXPECT_EQ(commands[1].arguments.back(), text) << delay;
    }
}

TEST(NativeVuzeAutohideState, ParsesOnlyWellTypedValues) {
    using V = platform::PropertyValue;
    struct Case {
        std::optional<V> autohide, delay;
        std::optional<NativeVuzeAutohideState> expected;
    };
    const std::vector<Case> cases = {
        {V(std::int64_t{1}), std::nullopt, std::nullopt}, // a number is not a boolean
        {V(true), std::nullopt, NativeVuzeAutohideState{true, std::nullopt}},
        {V(true), V(0.7), NativeVuzeAutohideState{true, 0.7}},
        {V(true), V("soon"), std::nullopt}, // enabled with an unreadable delay
        {V(false), V("soon"), NativeVuzeAutohideState{false, std::nullopt}},
        {V(false), V(std::int64_t{2}), NativeVuzeAutohideState{false, 2.0}},
        {std::nullopt, V(true), NativeVuzeAutohideState{false, std::nullopt}}, // a boolean delay is none
        {std::nullopt, std::nullopt, NativeVuzeAutohideState{false, std::nullopt}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(NativeVuzeAutohideState::parse(cases[i].autohide, cases[i].delay), cases[i].expected) << i;
}

TEST_F(VuzeFixture, ApplyWritesTheDomainInOrderAndReadsBackWhatItWrote) {
    auto service = make();
    ASSERT_TRUE(service.apply(999, true, true));

    EXPECT_EQ(vuze.commands().size(), 5u);
    EXPECT_EQ(vuze.restarts(), 1);
    EXPECT_EQ(readState(service), (NativeVuzeAutohideState{true, 999.0}));
    EXPECT_EQ(vuze.value("mineffect"), platform::PropertyValue("scale"));
}

TEST_F(VuzeFixture, AFailingCommandStopsTheRestButKeepsEarlierWrites) {
    auto service = make();
    vuze.failCommand(1, 4);

    const auto result = service.apply(1.0, true, false);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description(), "/usr/bin/defaults failed (status code 4).");
    EXPECT_EQ(vuze.commands().size(), 2u); // neither the scale write nor the restart ran
    EXPECT_EQ(vuze.value("autohide"), platform::PropertyValue(true));
    EXPECT_EQ(vuze.restarts(), 0);
}

TEST_F(VuzeFixture, RestartingAVuzeThatIsNotRunningIsNoFailure) {
    auto service = make();
    vuze.setRunning(false);

    EXPECT_TRUE(service.apply(-1, false, false));
    EXPECT_EQ(vuze.value("autohide"), platform::PropertyValue(false));
}

TEST_F(VuzeFixture, ASandboxedProcessNeitherWritesNorReads) {
    auto service = make(true);
    vuze.setValue("autohide", true);

    const auto result = service.apply(999, true, true);

    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, NativeVuzePreferencesError::Kind::sandboxed);
    EXPECT_TRUE(vuze.commands().empty());
    EXPECT_EQ(readState(service), std::nullopt);
}

TEST_F(VuzeFixture, ADomainThatDoesNotSynchroniseReadsAsNoState) {
    auto service = make();
    vuze.setValue("autohide", true);
    vuze.setSynchronizes(false);
    EXPECT_EQ(readState(service), std::nullopt);
}

TEST_F(VuzeFixture, SettingsPaneFallsBackToThePaneFile) {
    auto service = make();
    EXPECT_TRUE(service.openVuzeSettings());
    EXPECT_EQ(opened.size(), 1u);

    opensPane = false;
    opened.clear();
    EXPECT_FALSE(service.openVuzeSettings());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "file:///System/Library/PreferencePanes/Vuze.prefPane");
}

TEST(HostProcessRunner, ReportsExitStatusLaunchFailureAndKillsAChildThatOutlivesItsTimeOut) {
    platform::HostProcessRunner runner;
    using Kind = platform::ProcessRunError::Kind;

    EXPECT_TRUE(runner.run("/bin/true", {}, 5));
    const auto failed = runner.run("/bin/false", {}, 5);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), (platform::ProcessRunError{Kind::exitStatus, "/bin/false", 1}));
    const auto missing = runner.run("/usr/bin/defaults-does-not-exist", {}, 5);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, Kind::launchFailed);
    // A child that would run far longer than its time-out is killed and reported; the wait is bounded.
    const auto hung = runner.run("/bin/sleep", {"600"}, 0.05);
    ASSERT_FALSE(hung);
    EXPECT_EQ(hung.error().kind, Kind::timedOut);
}

} // namespace
} // namespace wrenfold
