#include "model/LifecycleActionPlanner.h"
#include "platform/Environment.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

#include <map>

using namespace wrenfold;
using platform::Environment;

namespace {

using namespace wrenfold::testing;

constexpr std::int32_t kMail = 100;
constexpr std::int32_t kOther = 200;

struct Prediction {
    std::string window;
    WindowStatus status;
    platform::TimeInterval createdAt;
};

struct Row {
    const char* name;
    UserIntentAction action;
    std::string window;
    std::vector<WindowRecord> records;
    std::vector<Prediction> predictions;
    bool frontmost;
    ActionKind expected;
};

std::vector<WindowRecord> mailWindows(WindowStatus a, WindowStatus b) {
    return {window(1, kMail, a), window(2, kMail, b),
            window(3, kOther, WindowStatus::inactive, "com.example.notes")};
}

PlatformActionRequest planRow(const Row& row, const Environment& environment) {
    const VuzeSnapshot snapshot = snapshotOf(row.records);
    OptimisticStates predictions;
    for (const Prediction& p : row.predictions) {
        predictions.insert_or_assign(p.window, OptimisticWindowState{p.status, p.createdAt, false, false});
    }
    LifecycleActionPlanner planner(environment, [&](std::int32_t) { return row.frontmost; });
    return planner.plan(UserIntent{row.action, WindowID(row.window)}, snapshot.windows, predictions);
}

using enum WindowStatus;
using enum ActionKind;
constexpr auto toggle = UserIntentAction::toggle;

const std::vector<Row> kToggleRows = {
    {"missing record activates", toggle, "cgw-9", mailWindows(active, inactive), {}, true, activateWindow},
    {"empty snapshot activates", toggle, "cgw-1", {}, {}, true, activateWindow},
    {"front window of frontmost app minimizes",
     toggle,
     "cgw-1",
     mailWindows(active, inactive),
     {},
     true,
     minimizeWindow},
    {"active window of an app that is not frontmost activates",
     toggle,
     "cgw-1",
     mailWindows(active, inactive),
     {},
     false,
     activateWindow},
    {"inactive window activates", toggle, "cgw-2", mailWindows(active, inactive), {}, true, activateWindow},
    {"minimized window activates", toggle, "cgw-2", mailWindows(active, minimized), {}, true, activateWindow},
    {"minimize just sent: prediction wins over the record",
     toggle,
     "cgw-1",
     mailWindows(active, inactive),
     {{"cgw-1", minimized, 10}},
     true,
     activateWindow},
    {"activation just sent: predicted active minimizes",
     toggle,
     "cgw-1",
     mailWindows(inactive, inactive),
     {{"cgw-1", active, 10}},
     true,
     minimizeWindow},
    {"fallback of the frontmost app hides it",
     toggle,
     "app-com.example.mail",
     {fallback(kMail, "com.example.mail", "Mail")},
     {},
     true,
     hideApp},
    {"fallback of an app in the background activates",
     toggle,
     "app-com.example.mail",
     {fallback(kMail, "com.example.mail", "Mail")},
     {},
     false,
     activateWindow},
    {"Finder's fallback activates even when frontmost",
     toggle,
     "app-com.apple.finder",
     {fallback(kMail, "com.apple.finder", "Finder")},
     {},
     true,
     activateWindow},
    {"unbundled fallback hides when frontmost",
     toggle,
     "app-unbundled-731",
     {fallback(731, std::nullopt, "Tool")},
     {},
     true,
     hideApp},
    {"stale active: a sibling holds a newer active prediction",
     toggle,
     "cgw-1",
     mailWindows(active, inactive),
     {{"cgw-2", active, 10}},
     true,
     activateWindow},
    {"own active prediction newer than the sibling's minimizes",
     toggle,
     "cgw-1",
     mailWindows(active, inactive),
     {{"cgw-2", active, 10}, {"cgw-1", active, 11}},
     true,
     minimizeWindow},
    {"own active prediction made at the same instant is stale",
     toggle,
     "cgw-1",
     mailWindows(active, inactive),
     {{"cgw-2", active, 10}, {"cgw-1", active, 10}},
     true,
     activateWindow},
    {"sibling already shown active does not make it stale",
     toggle,
     "cgw-1",
     mailWindows(active, active),
     {{"cgw-2", active, 10}},
     true,
     minimizeWindow},
    {"another process's active prediction does not make it stale",
     toggle,
     "cgw-1",
     mailWindows(active, inactive),
     {{"cgw-3", active, 10}},
     true,
     minimizeWindow},
    {"a sibling's minimize prediction does not make it stale",
     toggle,
     "cgw-1",
     mailWindows(active, inactive),
     {{"cgw-2", minimized, 10}},
     true,
     minimizeWindow},
};

TEST(LifecycleActionPlanner, ToggleTable) {
    const Environment environment;
    for (const Row& row : kToggleRows) {
        const PlatformActionRequest request = planRow(row, environment);
        EXPECT_EQ(request.kind, row.expected) << row.name << ": got " << rawValue(request.kind);
        EXPECT_EQ(request.windowID, WindowID(row.window)) << row.name;
    }
}

TEST(LifecycleActionPlanner, StaleActiveGuardIsOnUnlessExactlyZero) {
    const Row stale = kToggleRows[12];
    ASSERT_EQ(stale.expected, activateWindow);
    for (const char* value : {"", "1", " 0", "false"}) {
        const Environment environment(Environment::Variables{{"VUZE_STALE_ACTIVE_GUARD", value}});
        EXPECT_EQ(planRow(stale, environment).kind, activateWindow) << "guard=" << value;
    }
    const Environment off(Environment::Variables{{"VUZE_STALE_ACTIVE_GUARD", "0"}});
    EXPECT_EQ(planRow(stale, off).kind, minimizeWindow);
}

TEST(LifecycleActionPlanner, GuardSwitchIsReadOnceAndKept) {
    Environment environment(Environment::Variables{{"VUZE_STALE_ACTIVE_GUARD", "0"}});
    const Row stale = kToggleRows[12];
    const VuzeSnapshot snapshot = snapshotOf(stale.records);
    OptimisticStates predictions{{"cgw-2", OptimisticWindowState{active, 10, false, false}}};
    LifecycleActionPlanner planner(environment, [](std::int32_t) { return true; });
    const UserIntent intent{toggle, WindowID("cgw-1")};
    EXPECT_EQ(planner.plan(intent, snapshot.windows, predictions).kind, minimizeWindow);
    environment.unset("VUZE_STALE_ACTIVE_GUARD");
    EXPECT_EQ(planner.plan(intent, snapshot.windows, predictions).kind, minimizeWindow);
}

TEST(LifecycleActionPlanner, OtherIntentsMapDirectlyWhateverTheRecordsSay) {
    const Environment environment;
    using enum UserIntentAction;
    const std::pair<UserIntentAction, ActionKind> mapping[] = {
        {activate, activateWindow},
        {minimize, minimizeWindow},
        {hide, hideApp},
        {close, closeWindow},
        {quit, quitApp},
        {UserIntentAction::newWindow, ActionKind::newWindow},
    };
    for (const auto& [action, kind] : mapping) {
        for (const bool frontmost : {true, false}) {
            const Row row{"direct", action, "cgw-1", mailWindows(active, inactive), {}, frontmost, kind};
            EXPECT_EQ(planRow(row, environment), (PlatformActionRequest{kind, WindowID("cgw-1")}))
                << rawValue(action);
            const Row missing{"direct", action, "cgw-404", {}, {}, frontmost, kind};
            EXPECT_EQ(planRow(missing, environment), (PlatformActionRequest{kind, WindowID("cgw-404")}))
                << rawValue(action);
        }
    }
}

TEST(LifecycleActionPlanner, RawValuesOfIntentsAndActionKinds) {
    EXPECT_EQ(rawValue(UserIntentAction::newWindow), "newWindow");
    EXPECT_EQ(kUserIntentActionRawValues.fromRawValue("quit"), UserIntentAction::quit);
    EXPECT_EQ(kUserIntentActionRawValues.fromRawValue("Quit"), std::nullopt);
    EXPECT_EQ(rawValue(hideApp), "hideApp");
    EXPECT_EQ(kActionKindRawValues.fromRawValue("minimizeWindow"), minimizeWindow);
    EXPECT_EQ(kActionKindRawValues.fromRawValue("minimize"), std::nullopt);
    EXPECT_NE(std::hash<UserIntent>{}(UserIntent{toggle, WindowID("cgw-1")}),
              std::hash<UserIntent>{}(UserIntent{UserIntentAction::activate, WindowID("cgw-1")}));
}

} // namespace
