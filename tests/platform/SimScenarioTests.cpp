#include "platform/sim/SimScenario.h"

#include "platform/sim/SimDesktop.h"
#include "support/ChildProcess.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <sys/stat.h>
#include <system_error>

using namespace wrenfold::platform;
using wrenfold::testing::TempDir;

namespace {

struct ScenarioFixture : ::testing::Test {
    wrenfold::testing::TestPlatform platform;
    SimDesktop desktop{platform.clock, platform.scheduler};

    SimScenario::Run apply(std::string_view json) {
        auto scenario = SimScenario::parse(json);
        EXPECT_TRUE(scenario) << scenario.error().describe();
        return scenario->apply(desktop, platform.scheduler);
    }
    std::optional<std::string> title(WindowNumber window) const {
        const auto state = desktop.window(window);
        return state ? state->title : std::nullopt;
    }
};

TEST_F(ScenarioFixture, DemoDesktopLoadsAndRuns) {
    auto demo = SimScenario::load(WRENFOLD_SOURCE_DIR "/resources/scenarios/demo.json");
    ASSERT_TRUE(demo) << demo.error().describe();
    auto run = demo->apply(desktop, platform.scheduler);
    platform.settle();

    EXPECT_EQ(desktop.displays().displays().size(), 2u);
    auto& workspace = desktop.workspace();
    EXPECT_EQ(workspace.frontmostApplication()->bundleIdentifier, "com.apple.Safari");
    EXPECT_EQ(workspace.runningApplications("net.stillwater.clipboard").front().activationPolicy,
              ActivationPolicy::accessory);
    EXPECT_TRUE(workspace.infoDictionary("/Applications/Stillwater Clipboard.app")->contains("LSUIElement"));

    // The browser's trip window is one tab group of three sharing a frame, one of them on screen.
    const auto trip = desktop.window(1203);
    ASSERT_TRUE(trip);
    EXPECT_EQ(trip->tabGroup.size(), 3u);
    EXPECT_TRUE(trip->onScreen);
    EXPECT_FALSE(desktop.window(1204)->onScreen);
    EXPECT_EQ(desktop.window(1204)->frame, trip->frame);

    // Mail lives on the laptop's second Space, which is not the current one.
    const auto laptop = desktop.mainDisplay();
    ASSERT_TRUE(laptop);
    EXPECT_EQ(desktop.windowSpaces(1701), std::vector{desktop.spaces(*laptop).at(1)});
    EXPECT_EQ(desktop.currentSpace(*laptop), desktop.spaces(*laptop).at(0));

    // Twenty seconds in, Preview is launched (it takes 0.8 s) and opens its document.
    platform.scheduler.advance(20.5);
    platform.settle();
    EXPECT_TRUE(workspace.runningApplications("com.apple.Preview").empty());
    platform.scheduler.advance(0.5);
    platform.settle();
    const auto preview = workspace.runningApplications("com.apple.Preview");
    ASSERT_EQ(preview.size(), 1u);
    const auto order = desktop.windowOrder();
    EXPECT_TRUE(std::ranges::any_of(order, [&](WindowNumber n) {
        const auto state = desktop.window(n);
        return state && state->owner == preview.front().pid && state->title == "Invoice-0423.pdf";
    }));

    // The rest of the minute plays out: the terminal moves, Preview quits again.
    platform.scheduler.advance(40);
    platform.settle();
    EXPECT_EQ(desktop.window(1401)->frame, Rect(1800, 600, 740, 480));
    EXPECT_TRUE(workspace.runningApplications("com.apple.Preview").empty());
}

TEST_F(ScenarioFixture, PrivateFunctionsCanBeTakenAway) {
    auto run = apply(R"({
      "displays": [ { "frame": [0, 0, 1440, 900] } ],
      "privateFunctions": { "copySpacesForWindows": false, "postEventRecordTo": false, "windowNumber": false }
    })");
    EXPECT_FALSE(desktop.displays().hasSpaceFunction(SpaceFunction::copySpacesForWindows));
    EXPECT_TRUE(desktop.displays().hasSpaceFunction(SpaceFunction::copyManagedDisplaySpaces));
    EXPECT_FALSE(desktop.windowServer().hasFocusFunction(FocusFunction::postEventRecordTo));
    EXPECT_FALSE(desktop.accessibility().hasWindowNumberFunction());
}

TEST_F(ScenarioFixture, TimelineEventsFireAtTheirTimeAndStopWithTheRun) {
    auto run = apply(R"({
      "displays": [ { "frame": [0, 0, 1440, 900] } ],
      "applications": [ { "pid": 500, "bundleIdentifier": "org.example.editor",
                          "windows": [ { "id": "doc", "number": 77, "title": "Draft" } ] } ],
      "timeline": [ { "at": 10, "do": "setTitle", "window": "doc", "title": "Draft — Edited" },
                    { "at": 30, "do": "closeWindow", "window": 77 } ]
    })");
    platform.scheduler.advance(9.9);
    EXPECT_EQ(title(77), "Draft");
    platform.scheduler.advance(0.1);
    EXPECT_EQ(title(77), "Draft — Edited");

    run = {};
    platform.scheduler.advance(30);
    EXPECT_TRUE(desktop.window(77));
}

TEST(SimScenario, MalformedJsonNamesLineAndColumn) {
    const std::string deep = "{ \"installed\": [ { \"info\": { \"k\": " + std::string(20'000, '[');
    struct Case {
        const char* name;
        std::string_view text;
        int line;
        int column;
    };
    const Case cases[] = {
        {"empty", "", 1, 1},
        {"trailing comma", "{\n  \"displays\": [\n    { \"frame\": [0, 0, 10, 10] },\n  ]\n}", 4, 3},
        {"cut short", "{\n  \"displays\": [", 2, 16},
        {"characters, not bytes", "{ \"description\": \"Überblick\" x }", 1, 30},
        {"a number out of range", "{\n  \"displays\": 1e400 }", 2, 19},
        {"nested too deep", deep, 1, 159},
    };
    for (const auto& c : cases) {
        const auto result = SimScenario::parse(c.text);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().kind, ScenarioError::Kind::syntax) << c.name;
        EXPECT_EQ(std::pair(result.error().line, result.error().column), std::pair(c.line, c.column))
            << c.name << ": " << result.error().describe();
        EXPECT_TRUE(result.error().describe().starts_with("line " + std::to_string(c.line) + ", column "));
    }
}

TEST(SimScenario, InvalidScenarioNamesThePath) {
    struct Case {
        std::string_view text;
        std::string_view path;
        std::string_view message;
    };
    const std::string_view display = R"("displays": [ { "frame": [0, 0, 100, 100], "spaces": ["one"] } ])";
    const auto with = [&](std::string_view rest) {
        return "{" + std::string(display) + ", " + std::string(rest) + "}";
    };
    const std::string texts[] = {
        "{}",
        R"({ "displays": [] })",
        R"({ "displays": [ { "frame": [0, 0, "wide", 100] } ] })",
        with(R"("applications": [ { "pid": 0 } ])"),
        with(R"("applications": [ { "windows": [ { "titel": "x" } ] } ])"),
        with(R"("applications": [ { "windows": [ { "tabOf": "later" }, { "id": "later" } ] } ])"),
        with(R"("applications": [ { "windows": [ { "space": "two" } ] } ])"),
        with(R"("timeline": [ { "at": 1, "do": "explode" } ])"),
        with(R"("timeline": [ { "at": -1, "do": "switchSpace", "space": "one" } ])"),
        with(R"("timeline": [ { "at": 1, "do": "closeWindow", "window": "ghost" } ])"),
        with(R"("timeline": [ { "at": 1, "do": "launch", "app": "org.example.absent" } ])"),
        with(R"("installed": [ { "bundleURL": "/Applications/A.app", "info": { "LSUIElement": null } } ])"),
    };
    const Case cases[] = {
        {texts[0], "$.displays", "required field is missing"},
        {texts[1], "$.displays", "at least one display"},
        {texts[2], "$.displays[0].frame[2]", "expected a number"},
        {texts[3], "$.applications[0].pid", "expected a whole number from 1"},
        {texts[4], "$.applications[0].windows[0].titel", "unknown field"},
        {texts[5], "$.applications[0].windows[0].tabOf", "no window has the id \"later\""},
        {texts[6], "$.applications[0].windows[0].space", "no display has the Space \"two\""},
        {texts[7], "$.timeline[0].do", "unknown event \"explode\""},
        {texts[8], "$.timeline[0].at", "0 or more"},
        {texts[9], "$.timeline[0].window", "no window has the id \"ghost\""},
        {texts[10], "$.timeline[0].app", "no installed application"},
        {texts[11], "$.installed[0].info.LSUIElement", "null is not a property value"},
    };
    for (const auto& c : cases) {
        const auto result = SimScenario::parse(c.text);
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.error().kind, ScenarioError::Kind::invalid) << c.text;
        EXPECT_EQ(result.error().path, c.path) << result.error().describe();
        EXPECT_NE(result.error().message.find(c.message), std::string::npos) << result.error().describe();
    }
}

TEST(SimScenario, UnreadableFileSaysWhich) {
    TempDir dir;
    ::mkfifo((dir / "fifo.json").c_str(), 0600);
    const std::pair<std::filesystem::path, std::string> cases[] = {
        // The system's own words, in the locale the tests run in.
        {"/nonexistent/scenario.json", std::generic_category().message(ENOENT)},
        {dir.path(), "not a regular file"},
        // A FIFO nobody writes to: a plain read would wait forever.
        {dir / "fifo.json", "not a regular file"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        WRENFOLD_EXPECT_IN_CHILD([&] {
            const auto result = SimScenario::load(file);
            const std::string said = result ? "loaded" : result.error().describe();
            std::cerr << said << std::endl;
            return !result && result.error().kind == ScenarioError::Kind::unreadable &&
                   said.starts_with("cannot read " + file.string() + ": " + reason);
        });
    }
}

} // namespace
