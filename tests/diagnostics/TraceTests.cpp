#include "DiagnosticsFiles.h"

#include "diagnostics/ClickLatencyTrace.h"
#include "diagnostics/DiagnosticsSwitches.h"
#include "diagnostics/HoverTrace.h"
#include "diagnostics/IssueLog.h"
#include "diagnostics/MainLoopStallProbe.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using namespace wrenfold::testing;

namespace {

struct ClickTrace : ::testing::Test {
    TestPlatform platform;
    std::filesystem::path file = platform.paths.logs() / "com.ostrel.wrenfold.v2" / "click-latency.jsonl";

    ClickTrace() { platform.environment.set("VUZE_CLICK_TRACE", "1"); }
    DiagnosticsSwitches switches() const {
        return DiagnosticsSwitches::fromEnvironment(platform.environment);
    }
};

TEST_F(ClickTrace, WritesOneLineOfStagesPerFinishedAction) {
    ClickLatencyTrace trace(switches(), platform.paths, platform.clock, platform.queues, platform.log);
    trace.begin("cgw-4711", "activateWindow", "inactive", "com.apple.finder");
    platform.clock.advance(0.00035);
    trace.mark("cgw-4711", "execStart");
    platform.clock.advance(0.01175);
    trace.mark("cgw-4711", "earlyFocus");
    platform.clock.advance(0.02792);
    trace.mark("cgw-4711", "handle", "fast");
    platform.clock.advance(0.04425);
    trace.finish("cgw-4711", true);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the file work runs on the trace's queue";
    platform.queues.drainAll();

    EXPECT_EQ(readFile(file), R"({"kind":"activateWindow","status":"inactive","bundleID":"com.apple.finder",)"
                              R"("success":true,"totalMs":84.27,"execStartMs":0.35,"earlyFocusMs":12.1,)"
                              R"("handleMs":40.02,"handleDetail":"fast"})"
                              "\n");
    EXPECT_EQ(permissions(file), 0600u);
}

TEST_F(ClickTrace, DurationsAreHundredthsOfAMillisecond) {
    ClickLatencyTrace trace(switches(), platform.paths, platform.clock, platform.queues, platform.log);
    for (double seconds : {0.000004, 0.0123456, 0.003}) {
        trace.begin("cgw-1", "minimizeWindow", "unknown", std::nullopt);
        platform.clock.advance(seconds);
        trace.finish("cgw-1", false);
    }
    platform.queues.drainAll();
    const std::string head =
        R"({"kind":"minimizeWindow","status":"unknown","bundleID":null,"success":false,"totalMs":)";
    EXPECT_EQ(jsonLines(file), (std::vector<std::string>{head + "0.0}", head + "12.35}", head + "3.0}"}));
}

TEST_F(ClickTrace, MarksAndFinishesWithoutAnOpenSessionAreDropped) {
    ClickLatencyTrace trace(switches(), platform.paths, platform.clock, platform.queues, platform.log);
    trace.mark("cgw-9", "execStart");
    trace.finish("cgw-9", true);
    trace.mark(std::nullopt, "execStart");

    trace.begin("cgw-1", "closeWindow", "active", "com.example.a");
    trace.mark("cgw-1", "settleGate", "hold");
    trace.begin("cgw-1", "hideApp", "active", "com.example.a"); // replaces the first, stages and all
    platform.clock.advance(0.001);
    trace.finish("cgw-1", true);
    trace.finish("cgw-1", false);
    platform.queues.drainAll();
    EXPECT_EQ(jsonLines(file),
              (std::vector<std::string>{R"({"kind":"hideApp","status":"active",)"
                                        R"("bundleID":"com.example.a","success":true,"totalMs":1.0})"}));
}

TEST_F(ClickTrace, EveryStringIsEscapedSoTheLineStaysOneJsonValue) {
    ClickLatencyTrace trace(switches(), platform.paths, platform.clock, platform.queues, platform.log);
    const std::string bundle = "com.example.\"odd\\\nbundle";
    trace.begin("cgw-2", "quitApp", "hidden", bundle);
    trace.mark("cgw-2", "handle", "tab\there");
    trace.finish("cgw-2", true);
    platform.queues.drainAll();
    const auto lines = jsonLines(file);
    ASSERT_EQ(lines.size(), 1u);
    const auto json = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(json["bundleID"], bundle);
    EXPECT_EQ(json["handleDetail"], "tab\there");
}

TEST_F(ClickTrace, AnyValueButOneLeavesItOff) {
    for (const char* value : {"true", "01", ""}) {
        platform.environment.set("VUZE_CLICK_TRACE", value);
        ClickLatencyTrace trace(switches(), platform.paths, platform.clock, platform.queues, platform.log);
        EXPECT_FALSE(trace.isEnabled());
        trace.begin("cgw-1", "activateWindow", "active", std::nullopt);
        trace.finish("cgw-1", true);
        EXPECT_EQ(platform.queues.queue("com.ostrel.wrenfold.v2.click-latency-trace"), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(platform.paths.library()));
}

struct HoverTraceFixture : ::testing::Test {
    TestPlatform platform;
    // The media clock as the examples have it: 5.1203 s.
    platform::VirtualClock media{5.1203};
    std::filesystem::path file = platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl";

    HoverTrace make(std::optional<std::string> hover, std::optional<std::string> label = std::nullopt) {
        if (hover)
            platform.environment.set("VUZE_HOVER_TRACE", *hover);
        if (label)
            platform.environment.set("VUZE_LABEL_PROBE", *label);
        return HoverTrace(DiagnosticsSwitches::fromEnvironment(platform.environment), platform.paths, media,
                          platform.queues, platform.log);
    }
    std::vector<std::string> kinds() {
        std::vector<std::string> result;
        if (!std::filesystem::exists(file))
            return result;
        for (const auto& line : jsonLines(file))
            result.push_back(nlohmann::json::parse(line)["kind"]);
        return result;
    }
};

TEST_F(HoverTraceFixture, ALinkPlantedAtTheLogsFolderTurnsTheTraceOffWithOneLogLine) {
    const auto elsewhere = platform.home / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(platform.paths.logs());
    std::filesystem::create_directory_symlink(elsewhere, file.parent_path());

    auto trace = make("1");
    trace.action("toggle", "begin");
    trace.action("toggle", "end");
    platform.settle();
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    EXPECT_EQ(platform.log.count("hover-trace.jsonl is off"), 1u);
}

TEST_F(HoverTraceFixture, LinesCarryTheMediaTimeTheKindAndTheirMembersInOrder) {
    auto trace = make("1");
    trace.action("drawerOpen", "begin");
    media.advance(0.0035);
    trace.span("relayout", 5.1204);
    media.advance(0.0372);
    trace.landingAnchor("strip", platform::Rect(412, 8, 52, 52));
    trace.d2m("com.example.chat", std::nullopt, std::nullopt, false, "-", false, false, false, false,
              "noZone");
    trace.landing({1.25, -3}, std::nullopt, "external:stash");
    platform.queues.drainAll();
    EXPECT_EQ(jsonLines(file),
              (std::vector<std::string>{
                  R"({"t":5120.3,"kind":"action","what":"drawerOpen","phase":"begin"})",
                  R"({"t":5123.8,"kind":"span","name":"relayout","ms":3.4})",
                  R"({"t":5161.0,"kind":"landingAnchor","owner":"strip","rect":[412.0,8.0,52.0,52.0]})",
                  R"({"t":5161.0,"kind":"d2m","bid":"com.example.chat","x":-1.0,"y":-1.0,"zone":null,)"
                  R"("fallback":false,"mode":"-","snap":false,"run":false,"inZone":false,"released":false,)"
                  R"("stop":"noZone"})",
                  R"({"t":5161.0,"kind":"landing","from":[1.3,-3.0],"to":null,"src":"external:stash"})",
              }));
}

TEST_F(HoverTraceFixture, EachSwitchTurnsOnOnlyItsKinds) {
    const struct {
        std::optional<std::string> hover;
        std::optional<std::string> label;
        std::vector<std::string> kinds;
    } cases[] = {
        {"1", std::nullopt, {"action", "relayout", "width", "hover", "stall", "framesSkipped", "stripInput"}},
        {std::nullopt, "1", {"action", "relayout", "width"}},
        {"true", "yes", {}},
    };
    for (const auto& c : cases) {
        platform.environment.unset("VUZE_HOVER_TRACE");
        platform.environment.unset("VUZE_LABEL_PROBE");
        auto trace = make(c.hover, c.label);
        bool evaluated = false;
        trace.action("toggle", "begin");
        trace.relayout(0.0021, 512.34, true, false, "standard:A1B2");
        trace.width("panel:A1B2", 512.3);
        trace.hover("cgw-1", true);
        trace.stall(30);
        trace.recordFramesSkipped();
        trace.stripInput("chipFrames", "A1B2", [&] { return evaluated = true; });
        platform.queues.drainAll();
        EXPECT_EQ(kinds(), c.kinds) << c.hover.value_or("-") << "/" << c.label.value_or("-");
        EXPECT_EQ(evaluated, trace.isEnabled()) << "the deferred argument runs only when its line is built";
        std::filesystem::remove_all(platform.paths.library());
    }
}

TEST_F(HoverTraceFixture, ThresholdsOfSpanStallAndLandingDelta) {
    auto trace = make("1");
    const double start = media.mediaTime();
    media.advance(0.0009);
    trace.span("endDrag", start);
    media.advance(0.0001);
    trace.span("endDrag", start);
    trace.stall(11.9);
    trace.stall(12.0);
    trace.landingDelta(0.0, 0.5);
    trace.landingDelta(0.0, 0.6);
    platform.queues.drainAll();
    const auto lines = jsonLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with(R"("kind":"span","name":"endDrag","ms":1.0})")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(R"("kind":"stall","lateMs":12.0})")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(R"("kind":"landingDelta","dx":0.0,"dy":0.6})")) << lines[2];
}

TEST_F(HoverTraceFixture, TextsAreFullyEscapedAndAbsentValuesAreNull) {
    auto trace = make("1");
    const std::string chip = "cgw-\"7\"\\path\nnext";
    trace.hover(chip, false);
    trace.pointer(-12.345, std::nullopt);
    trace.carrierRep(chip, std::nullopt);
    platform.queues.drainAll();
    const auto lines = jsonLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["chip"], chip);
    EXPECT_TRUE(lines[1].ends_with(R"("x":-12.3,"chip":null})")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(R"("hidden":null})")) << lines[2];
}

TEST(MainLoopStallProbe, ReportsOneStallWhenTheMainLoopFallsBehind) {
    TestPlatform platform;
    platform.environment.set("VUZE_HOVER_TRACE", "1");
    HoverTrace trace(DiagnosticsSwitches::fromEnvironment(platform.environment), platform.paths,
                     platform.clock, platform.queues, platform.log);
    MainLoopStallProbe probe(platform.scheduler, platform.clock, trace);
    ASSERT_TRUE(probe.isRunning());
    platform.scheduler.advance(0.1);
    platform.settle();
    const auto file = platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl";
    EXPECT_FALSE(std::filesystem::exists(file)) << "ticks on time report nothing";

    platform.clock.advance(0.03); // the main loop was busy: the next tick comes 26 ms late
    platform.scheduler.runDue();
    platform.settle();
    const auto lines = jsonLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(R"("kind":"stall","lateMs":26.0})")) << lines[0];

    probe.stop();
    EXPECT_EQ(platform.scheduler.pendingCount(), 0u);
}

// The main thread's scheduling totals, moved on by hand between ticks; none while `known` is false.
struct ScriptedThreadSchedule final : platform::ThreadSchedule {
    platform::ThreadTimes totals{.onCpu = 5, .waitingForCpu = 2};
    bool known = true;
    std::optional<platform::ThreadTimes> times() override {
        return known ? std::optional(totals) : std::nullopt;
    }
};

// A stall's schedule line tells how much of the time since the tick before the thread waited for a CPU and
// ran on one; without the totals at both ends only the stall line is written, as without a schedule.
TEST(MainLoopStallProbe, SplitsAStallIntoTheWaitForACpuAndTheTimeOnIt) {
    TestPlatform platform;
    platform.environment.set("VUZE_HOVER_TRACE", "1");
    HoverTrace trace(DiagnosticsSwitches::fromEnvironment(platform.environment), platform.paths,
                     platform.clock, platform.queues, platform.log);
    ScriptedThreadSchedule schedule;
    MainLoopStallProbe probe(platform.scheduler, platform.clock, trace, &schedule);
    const auto stall = [&](double seconds, double waiting, double onCpu) {
        platform.clock.advance(seconds);
        schedule.totals.waitingForCpu += waiting;
        schedule.totals.onCpu += onCpu;
        platform.scheduler.runDue();
    };
    platform.scheduler.advance(0.1);
    stall(0.110, 0.0801, 0.0203);
    stall(0.040, 0.0, 0.0);
    schedule.known = false;
    stall(0.040, 0.01, 0.01); // the totals are gone at the stall's end,
    schedule.known = true;
    stall(0.040, 0.01, 0.01); // and were gone at its start
    stall(0.030, 0.0, 0.025);
    platform.settle();
    const auto lines = jsonLines(platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl");
    // Each stall line carries its lateness alone; the split follows it on a line of its own kind.
    const std::vector<std::string> expected{
        R"("kind":"stall","lateMs":106.0})",
        R"("kind":"stallSchedule","lateMs":106.0,"runqMs":80.1,"cpuMs":20.3})",
        R"("kind":"stall","lateMs":32.0})",
        R"("kind":"stallSchedule","lateMs":32.0,"runqMs":0.0,"cpuMs":0.0})",
        R"("kind":"stall","lateMs":32.0})",
        R"("kind":"stall","lateMs":32.0})",
        R"("kind":"stall","lateMs":22.0})",
        R"("kind":"stallSchedule","lateMs":22.0,"runqMs":0.0,"cpuMs":25.0})",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].ends_with(expected[i])) << lines[i];
}

TEST(Diagnostics, WithEverySwitchOffNothingIsCreated) {
    TestPlatform platform;
    platform.environment.set("VUZE_ISSUE_LOG", "0");
    platform.environment.set("VUZE_LABEL_PROBE", "0");
    const auto config =
        makeInventoryLogConfiguration(platform.environment, platform.defaults, platform.paths);
    WindowInventoryAnomalyLog inventory(config, platform.queues, platform.clock, platform.log, "S");
    const auto switches = DiagnosticsSwitches::fromEnvironment(platform.environment);
    IssueLog issues(platform.environment, platform.paths, platform.clock, platform.scheduler, platform.queues,
                    platform.log);
    ClickLatencyTrace clicks(switches, platform.paths, platform.clock, platform.queues, platform.log);
    HoverTrace hover(switches, platform.paths, platform.clock, platform.queues, platform.log);
    MainLoopStallProbe probe(platform.scheduler, platform.clock, hover);

    inventory.record(InventoryOrderChipPlacedPayload{}, platform.clock.now());
    inventory.flush();
    issues.record(IssueOccurrence{IssueKind::phantomHealed, {}}, "com.example.a", platform.clock.now());
    issues.flushNow();
    clicks.begin("cgw-1", "activateWindow", "active", std::nullopt);
    clicks.finish("cgw-1", true);
    hover.action("toggle", "begin");
    hover.stall(100);
    platform.scheduler.advance(1);
    platform.settle();

    EXPECT_FALSE(probe.isRunning());
    EXPECT_EQ(platform.queues.drainAll(), 0u);
    EXPECT_FALSE(std::filesystem::exists(platform.paths.library()));
}

} // namespace
