#include "DiagnosticsFiles.h"

#include "diagnostics/TaskbarDebugReport.h"
#include "platform/sim/SimDesktop.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace wrenfold::testing {
namespace {

using platform::Pid;
using platform::Rect;

constexpr platform::Date kGeneratedAt{1797069845.75}; // 2026-12-12T10:04:05.75Z

WindowRecord record(std::string id, Pid pid, std::string title, std::optional<Rect> bounds,
                    WindowStatus status = WindowStatus::active,
                    std::optional<std::string> bundle = "com.example.mail") {
    WindowRecord r;
    r.id = WindowID(std::move(id));
    r.appID = AppID(bundle.value_or("Mail"));
    r.pid = pid;
    r.bundleIdentifier = std::move(bundle);
    r.title = std::move(title);
    r.bounds = bounds;
    r.status = status;
    return r;
}

struct TaskbarDebugReportTest : ::testing::Test {
    TestPlatform platform;
    platform::SimDesktop desktop{platform.clock, platform.scheduler};
    std::map<Pid, std::vector<TaskbarDebugAXWindow>> axWindows; // a pid absent here cannot be read
    std::vector<Pid> axReads;
    TaskbarDebugSources sources{
        [this](Pid pid, platform::TimeInterval timeout) -> std::optional<std::vector<TaskbarDebugAXWindow>> {
            EXPECT_EQ(timeout, 0.1);
            axReads.push_back(pid);
            const auto found = axWindows.find(pid);
            if (found == axWindows.end())
                return std::nullopt;
            return found->second;
        },
        desktop.workspace(), desktop.windowServer(), desktop.processes()};
    Pid mail = desktop.launchApplication({.bundleIdentifier = "com.example.mail", .localizedName = "Mail"});

    TaskbarDebugReport build(const std::vector<WindowRecord>& records, std::vector<WindowID> order = {}) {
        VuzeSnapshot::Windows windows;
        for (const auto& r : records) {
            windows[r.id] = r;
            if (order.size() < records.size())
                order.push_back(r.id);
        }
        return TaskbarDebugReport::build(sources, windows, order, kGeneratedAt);
    }
};

TEST_F(TaskbarDebugReportTest, EmptySnapshotReadsNothing) {
    desktop.openWindow({.owner = mail, .title = "Inbox"});

    const auto report = build({});

    EXPECT_EQ(report.trackedCount, 0);
    EXPECT_EQ(report.visibleCount, 0);
    EXPECT_TRUE(report.cards.empty());
    EXPECT_TRUE(report.duplicateGroups.empty());
    EXPECT_TRUE(report.liveWindows.empty());
    EXPECT_TRUE(axReads.empty());
}

TEST_F(TaskbarDebugReportTest, TrackedListFollowsTheStripOrderAndSkipsUnknownIdentifiers) {
    const auto a = record("cgw-1", mail, "A", Rect(0, 0, 100, 100));
    const auto b = record("cgw-2", mail, "B", Rect(200, 0, 100, 100), WindowStatus::disappeared);
    const auto unordered = record("cgw-3", mail, "C", Rect(400, 0, 100, 100));

    const auto report = build({a, b, unordered}, {b.id, WindowID("cgw-404"), a.id});

    EXPECT_EQ(report.trackedCount, 2);
    EXPECT_EQ(report.visibleCount, 1);
    ASSERT_EQ(report.cards.size(), 2u);
    EXPECT_EQ(report.cards[0].id, "cgw-2");
    EXPECT_EQ(report.cards[0].order, 0);
    EXPECT_EQ(report.cards[0].status, "disappeared");
    EXPECT_EQ(report.cards[1].id, "cgw-1");
    EXPECT_EQ(report.cards[1].order, 1);
}

TEST_F(TaskbarDebugReportTest, FrameKeyRoundsHalvesAwayFromZero) {
    struct Case {
        std::optional<Rect> bounds;
        const char* key;
    };
    const std::vector<Case> cases{
        {Rect(120, 45, 800, 600), "120:45:800:600"},
        {Rect(10.5, -10.5, 10.49, 20), "11:-11:10:20"},
        {Rect(-0.4, 0, -300, -20.5), "0:0:300:21"},
        {std::nullopt, "no-frame"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TaskbarDebugReport::frameKey(record("cgw-1", 1, "", c.bounds)), c.key);
    }
    EXPECT_EQ(TaskbarDebugReport::duplicateKey(record("cgw-1", 4711, "", Rect(120, 45, 800, 600))),
              "4711|com.example.mail|120:45:800:600");
    EXPECT_EQ(
        TaskbarDebugReport::duplicateKey(record("cgw-1", 7, "", std::nullopt, WindowStatus::active, {})),
        "7|Mail|no-frame");
}

TEST_F(TaskbarDebugReportTest, SharedKeysFormGroupsSortedByCodePointAndOverrideEveryOtherVerdict) {
    const Pid dead = 10; // no such process on the desktop
    const auto report = build({
        record("cgw-1", 9, "Nine A", std::nullopt),
        record("cgw-2", dead, "Ten A", Rect(0, 0, 100.4, 100)),
        record("cgw-3", 9, "Nine B", std::nullopt),
        record("cgw-4", dead, "Ten B", Rect(0.3, 0, 99.6, 100)),
        record("cgw-5", dead, "Alone", Rect(500, 0, 100, 100)),
    });

    ASSERT_EQ(report.duplicateGroups.size(), 2u);
    EXPECT_EQ(report.duplicateGroups[0],
              (TaskbarDebugDuplicateGroup{
                  "10|com.example.mail|0:0:100:100", 2, {"cgw-2", "cgw-4"}, {"Ten A", "Ten B"}}));
    EXPECT_EQ(report.duplicateGroups[1].key, "9|com.example.mail|no-frame");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(report.cards[i].classification, "duplicate-candidate-same-pid-bundle-frame");
    }
    EXPECT_FALSE(report.cards[1].processAlive);
    EXPECT_EQ(report.cards[4].classification, "stale-process-dead");
}

// One live process, one unshared record per case, the process's Accessibility windows as listed.
TEST_F(TaskbarDebugReportTest, ClassificationTakesTheFirstRuleThatHolds) {
    const Rect frame(100, 100, 800, 600);
    const Rect elsewhere(1000, 700, 300, 200);
    struct Case {
        const char* name;
        Pid pid;
        WindowStatus status;
        std::string title;
        std::vector<TaskbarDebugAXWindow> live;
        const char* classification;
    };
    const std::vector<Case> cases{
        {"pid 0", 0, WindowStatus::active, "Inbox", {}, "stale-process-dead"},
        {"hidden, one title match",
         mail,
         WindowStatus::hidden,
         "Inbox",
         {{"Inbox", elsewhere, false}},
         "retained-hidden-ax-present"},
        {"hidden, two title matches",
         mail,
         WindowStatus::hidden,
         "Inbox",
         {{"Inbox", elsewhere, false}, {"inbox", elsewhere, false}},
         "missing-live-window-candidate"},
        {"hidden, frame match",
         mail,
         WindowStatus::hidden,
         "Inbox",
         {{"Other", frame, false}},
         "retained-hidden-ax-present"},
        {"minimized, title match of a window on screen",
         mail,
         WindowStatus::minimized,
         "Inbox",
         {{"Inbox", elsewhere, false}},
         "missing-live-window-candidate"},
        {"minimized, title match of a minimized window",
         mail,
         WindowStatus::minimized,
         "Inbox",
         {{"Inbox", elsewhere, true}},
         "retained-minimized-ax-present"},
        {"title and frame",
         mail,
         WindowStatus::active,
         "Inbox",
         {{"Inbox", frame, false}},
         "live-title-frame-match"},
        {"frame only",
         mail,
         WindowStatus::active,
         "Inbox",
         {{"Drafts", frame, false}},
         "title-drift-candidate"},
        {"frame 24 points off",
         mail,
         WindowStatus::active,
         "Inbox",
         {{"x", Rect(124, 76, 824, 576), false}},
         "title-drift-candidate"},
        {"frame just over 24 points off",
         mail,
         WindowStatus::active,
         "Inbox",
         {{"x", Rect(124.01, 100, 800, 600), false}},
         "missing-live-window-candidate"},
        {"no bounds live",
         mail,
         WindowStatus::active,
         "Inbox",
         {{"Other", std::nullopt, false}},
         "missing-live-window-candidate"},
        {"zero-width padded title",
         mail,
         WindowStatus::active,
         "Inbox \u200B",
         {{"inbox", frame, false}},
         "live-title-frame-match"},
        {"title of blanks never matches",
         mail,
         WindowStatus::active,
         " \u200B\u2060 ",
         {{" \u200B", elsewhere, false}},
         "missing-live-window-candidate"},
        {"missing live title",
         mail,
         WindowStatus::hidden,
         "Inbox",
         {{std::nullopt, elsewhere, false}},
         "missing-live-window-candidate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        axWindows[c.pid] = c.live;
        const auto report = build({record("cgw-1", c.pid, c.title, frame, c.status)});
        ASSERT_EQ(report.cards.size(), 1u);
        EXPECT_EQ(report.cards[0].classification, c.classification);
    }
}

TEST_F(TaskbarDebugReportTest, CountsSeparateAccessibilityAndWindowServerMatches) {
    const Rect frame(100, 100, 800, 600);
    axWindows[mail] = {
        {"Inbox", frame, true}, {"Inbox", Rect(0, 0, 10, 10), false}, {"Drafts", frame, false}};
    desktop.openWindow({.owner = mail, .title = "  Inbox\n", .frame = frame});

    const auto card = build({record("cgw-1", mail, "Inbox", frame)}).cards.at(0);

    EXPECT_TRUE(card.processAlive);
    EXPECT_EQ(card.liveAXTitleMatches, 2);
    EXPECT_EQ(card.liveAXMinimizedTitleMatches, 1);
    EXPECT_EQ(card.liveAXFrameMatches, 2);
    EXPECT_EQ(card.liveAXTitleFrameMatches, 1);
    EXPECT_EQ(card.liveCGFrameMatches, 1);
    EXPECT_EQ(card.liveCGTitleFrameMatches, 1);
}

TEST_F(TaskbarDebugReportTest, LiveWindowsListAccessibilityThenOnScreenLayerZeroWindowsOfTrackedProcesses) {
    const Pid unbundled = desktop.startProcess();
    const Pid untracked = desktop.launchApplication({.bundleIdentifier = "com.example.other"});
    axWindows[mail] = {{"Inbox", Rect(1, 2, 3, 4), true}, {std::nullopt, std::nullopt, false}};
    desktop.openWindow({.owner = mail, .title = " Inbox ", .frame = Rect(10, 20, 300, 200)});
    desktop.openWindow({.owner = mail, .title = "Palette", .layer = 3});
    desktop.openWindow({.owner = mail, .title = "Hidden", .orderedIn = false});
    desktop.openWindow({.owner = mail, .title = " \n "});
    desktop.openWindow({.owner = untracked, .title = "Elsewhere"});

    const auto report =
        build({record("cgw-1", mail, "Inbox", std::nullopt), record("cgw-2", unbundled, "x", std::nullopt)});

    const std::vector<TaskbarDebugLiveWindow> expected{
        {"ax", mail, "com.example.mail", "Inbox", TaskbarDebugRect{1, 2, 3, 4}, true},
        {"ax", mail, "com.example.mail", std::nullopt, std::nullopt, false},
        {"cg", mail, "com.example.mail", std::nullopt, TaskbarDebugRect{100, 100, 800, 600}, false},
        {"cg", mail, "com.example.mail", "Inbox", TaskbarDebugRect{10, 20, 300, 200}, false},
    };
    EXPECT_EQ(report.liveWindows, expected);
    EXPECT_EQ(std::set<Pid>(axReads.begin(), axReads.end()), (std::set<Pid>{mail, unbundled}));

    desktop.failWindowListCaptures(1);
    EXPECT_EQ(build({record("cgw-1", mail, "Inbox", std::nullopt)}).liveWindows.size(), 2u);
}

// ---- Export

struct TaskbarDebugExportTest : TaskbarDebugReportTest {
    std::filesystem::path folder = *platform.paths.temporary();
    std::filesystem::path stamped = folder / "wrenfold-v2-debug-snapshot-20261212-100405.json";
    std::filesystem::path latest = folder / "wrenfold-v2-debug-snapshot-latest.json";

    auto exportRecords(const std::vector<WindowRecord>& records, platform::Date at = kGeneratedAt) {
        VuzeSnapshot::Windows windows;
        std::vector<WindowID> order;
        for (const auto& r : records) {
            windows[r.id] = r;
            order.push_back(r.id);
        }
        return TaskbarDebugReport::exportSnapshot(sources, platform.paths, windows, order, at);
    }
};

TEST_F(TaskbarDebugExportTest, WritesThePrettySortedReportToTheStampedAndLatestFiles) {
    axWindows[mail] = {{"Inbox", Rect(0, 0, 10.5, 20), false}};
    auto r = record("cgw-1", mail, "Inbox/Sent", Rect(0, 0, -10.5, 20));

    const auto path = exportRecords({r});

    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, stamped);
    const std::string expected = R"({
  "cards" : [
    {
      "appID" : "com.example.mail",
      "bounds" : {
        "height" : 20,
        "width" : 10.5,
        "x" : 0,
        "y" : 0
      },
      "bundleIdentifier" : "com.example.mail",
      "classification" : "title-drift-candidate",
      "duplicateKey" : "PID|com.example.mail|0:0:11:20",
      "id" : "cgw-1",
      "liveAXFrameMatches" : 1,
      "liveAXMinimizedTitleMatches" : 0,
      "liveAXTitleFrameMatches" : 0,
      "liveAXTitleMatches" : 0,
      "liveCGFrameMatches" : 0,
      "liveCGTitleFrameMatches" : 0,
      "order" : 0,
      "pid" : PID,
      "processAlive" : true,
      "status" : "active",
      "title" : "Inbox\/Sent"
    }
  ],
  "duplicateGroups" : [

  ],
  "generatedAt" : "2026-12-12T10:04:05Z",
  "liveWindows" : [
    {
      "bounds" : {
        "height" : 20,
        "width" : 10.5,
        "x" : 0,
        "y" : 0
      },
      "bundleIdentifier" : "com.example.mail",
      "isMinimized" : false,
      "pid" : PID,
      "source" : "ax",
      "title" : "Inbox"
    }
  ],
  "schemaVersion" : 1,
  "trackedCount" : 1,
  "visibleCount" : 1
})";
    std::string withPid = expected;
    for (auto at = withPid.find("PID"); at != std::string::npos; at = withPid.find("PID")) {
        withPid.replace(at, 3, std::to_string(mail));
    }
    EXPECT_EQ(readFile(stamped), withPid);
    EXPECT_EQ(readFile(latest), withPid);
}

TEST_F(TaskbarDebugExportTest, ASecondExportInTheSameSecondReplacesTheStampedFile) {
    ASSERT_TRUE(exportRecords({record("cgw-1", mail, "First", std::nullopt)}));
    ASSERT_TRUE(
        exportRecords({record("cgw-1", mail, "Second", std::nullopt)}, platform::Date{1797069845.99}));

    EXPECT_NE(readFile(stamped).find("Second"), std::string::npos);
    EXPECT_EQ(readFile(latest), readFile(stamped));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

TEST_F(TaskbarDebugExportTest, AFailedStampedWriteLeavesTheLatestFileAlone) {
    ASSERT_TRUE(exportRecords({record("cgw-1", mail, "Kept", std::nullopt)}, platform::Date{0}));
    std::filesystem::create_directory(stamped);

    const auto result = exportRecords({record("cgw-1", mail, "Lost", std::nullopt)});

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, TaskbarDebugExportErrorKind::writeFailed);
    EXPECT_NE(readFile(latest).find("Kept"), std::string::npos);
}

TEST_F(TaskbarDebugExportTest, NonFiniteFramesAndAnUnusableTemporaryFolderAreErrors) {
    const auto infinite = exportRecords({record("cgw-1", mail, "x", Rect(INFINITY, 0, 1, 1))});
    ASSERT_FALSE(infinite.has_value());
    EXPECT_EQ(infinite.error().kind, TaskbarDebugExportErrorKind::invalidValue);
    EXPECT_FALSE(std::filesystem::exists(latest));

    writeFile(platform.home / "file", "x");
    const platform::Paths blocked{platform.home.path(), platform.home / "file"};
    const auto result = TaskbarDebugReport::exportSnapshot(sources, blocked, {}, {}, kGeneratedAt);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, TaskbarDebugExportErrorKind::temporaryFolderUnavailable);
}

} // namespace
} // namespace wrenfold::testing
