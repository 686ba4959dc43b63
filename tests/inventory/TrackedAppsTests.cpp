#include "inventory/TrackedApps.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {
namespace {

TrackedApp app(platform::Pid pid) {
    AppEntry entry;
    entry.pid = pid;
    return TrackedApp(std::move(entry));
}

// Three processes, 10, 20 and 30, tracked and their touches forgotten.
struct Tracked {
    TrackedApps apps;
    Tracked() {
        for (const auto pid : {10, 20, 30})
            apps.add(app(pid));
        apps.forgetTouches();
    }
};

TEST(TrackedApps, NameWhatWasTouchedSinceEachMarkAndEveryProcessWhenAllWere) {
    using Pids = std::optional<std::set<platform::Pid>>;
    const auto pids = [](std::initializer_list<platform::Pid> list) {
        return Pids(std::set<platform::Pid>(list));
    };
    struct Case {
        std::string name;
        std::function<void(TrackedApps&)> change;
        Pids sinceMark;
        // What the rebuild sees: adding or forgetting a process touches every one.
        Pids forRebuild;
    };
    const std::vector<Case> cases{
        {"a look without change", [](TrackedApps& apps) { std::as_const(apps).find(20); }, pids({}),
         pids({})},
        {"one handed out for change", [](TrackedApps& apps) { apps.find(20); }, pids({20}), pids({20})},
        {"two, one twice",
         [](TrackedApps& apps) {
             apps.find(30);
             apps.find(10);
             apps.find(30);
         },
         pids({10, 30}), pids({10, 30})},
        {"the one touched just before the mark, again", [](TrackedApps& apps) { apps.find(10); }, pids({10}),
         pids({})},
        {"an untracked one", [](TrackedApps& apps) { apps.find(99); }, pids({}), pids({})},
        {"one added", [](TrackedApps& apps) { apps.add(app(40)); }, pids({40}), std::nullopt},
        {"one touched, then forgotten",
         [](TrackedApps& apps) {
             apps.find(20);
             apps.erase(20);
         },
         pids({}), std::nullopt},
        {"every one", [](TrackedApps& apps) { apps.byPID(); }, std::nullopt, std::nullopt},
        {"all forgotten", [](TrackedApps& apps) { apps.clear(); }, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        Tracked tracked;
        tracked.apps.find(10); // before the mark
        const auto mark = tracked.apps.mark();
        c.change(tracked.apps);
        EXPECT_EQ(tracked.apps.touchedSince(mark), c.sinceMark) << c.name;
        auto forRebuild = c.forRebuild;
        if (forRebuild)
            forRebuild->insert(10);
        EXPECT_EQ(tracked.apps.touched(), forRebuild) << c.name;
        tracked.apps.forgetTouches();
        EXPECT_EQ(tracked.apps.touched(), pids({})) << c.name;
    }
}

TEST(TrackedApps, NameTheProcessTouchedLastAgainAfterEachMarkOrForget) {
    Tracked tracked;
    auto& apps = tracked.apps;
    apps.find(20);
    apps.find(20);
    const auto first = apps.mark();
    EXPECT_EQ(apps.touchedSince(first), std::set<platform::Pid>{});
    apps.find(20);
    apps.find(20);
    EXPECT_EQ(apps.touchedSince(first), std::set<platform::Pid>{20});
    apps.forgetTouches();
    apps.find(20);
    EXPECT_EQ(apps.touched(), std::set<platform::Pid>{20});
    const auto second = apps.mark();
    apps.find(30);
    apps.find(20);
    EXPECT_EQ(apps.touchedSince(second), (std::set<platform::Pid>{20, 30}));
    EXPECT_EQ(apps.touchedSince(first), (std::set<platform::Pid>{20, 30}));
}

TEST(TrackedApps, CountEveryProcessAsTouchedUntilTheFirstForget) {
    TrackedApps apps;
    EXPECT_EQ(apps.touched(), std::nullopt);
    EXPECT_EQ(apps.touchedSince(0), std::nullopt);
    apps.forgetTouches();
    EXPECT_EQ(apps.touched(), std::set<platform::Pid>{});
}

TEST(TrackedApps, PutProcessesInTheirOrderAfterOneIsForgottenAndItsPidTrackedAgain) {
    Tracked tracked;
    tracked.apps.erase(10);
    tracked.apps.add(app(10));
    EXPECT_EQ(tracked.apps.inOrder({10, 20, 30, 99}), (std::vector<platform::Pid>{20, 30, 10}));
    tracked.apps.erase(30);
    EXPECT_EQ(tracked.apps.inOrder({30, 10}), std::vector<platform::Pid>{10});
}

// The record found last is kept for the next look-up; each change of the table after which that look-up
// must answer afresh, asked first of the record it changes and then of another one.
TEST(TrackedApps, FindTheRecordTheTableHoldsAfterEachChange) {
    struct Case {
        const char* name;
        std::function<void(TrackedApps&)> change;
        // The record 10 is then tracked under this name, or not at all.
        std::optional<std::string> name10;
    };
    const auto named = [](platform::Pid pid, std::string name) {
        auto record = app(pid);
        record.entry.appName = std::move(name);
        return record;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TrackedApps&) {}, "first"},
        {"another added", [&](TrackedApps& apps) { apps.add(named(40, "other")); }, "first"},
        {"another forgotten", [](TrackedApps& apps) { apps.erase(20); }, "first"},
        {"forgotten", [](TrackedApps& apps) { apps.erase(10); }, std::nullopt},
        {"forgotten and tracked again",
         [&](TrackedApps& apps) {
             apps.erase(10);
             apps.add(named(10, "again"));
         },
         "again"},
        {"forgotten through the table", [](TrackedApps& apps) { apps.byPID().erase(10); }, std::nullopt},
        {"changed through the table",
         [](TrackedApps& apps) { apps.byPID().at(10).entry.appName = "changed"; }, "changed"},
        {"cleared", [](TrackedApps& apps) { apps.clear(); }, std::nullopt},
    };
    for (const auto asked : {10, 20}) {
        for (const auto& c : cases) {
            TrackedApps apps;
            apps.add(named(10, "first"));
            apps.add(named(20, "second"));
            ASSERT_TRUE(apps.find(asked)) << c.name;
            c.change(apps);
            const auto* found = std::as_const(apps).find(10);
            EXPECT_EQ(apps.contains(10), c.name10.has_value()) << c.name << ", " << asked << " asked";
            ASSERT_EQ(found != nullptr, c.name10.has_value()) << c.name << ", " << asked << " asked";
            if (found) {
                EXPECT_EQ(found->entry.appName, *c.name10) << c.name << ", " << asked << " asked";
            }
            EXPECT_EQ(apps.find(10), found) << c.name << ", " << asked << " asked";
        }
    }
}

} // namespace
} // namespace wrenfold
