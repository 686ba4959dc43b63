#include "model/OptimisticWindowState.h"
#include "model/StripItem.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

using namespace wrenfold;

namespace {

using namespace wrenfold::testing;

using enum WindowStatus;
using StateClearReason = OptimisticWindowState::ClearReason;

constexpr platform::TimeInterval kMade = 1000.0;

struct Other {
    std::string window;
    WindowStatus status;
    platform::TimeInterval age;
};

struct StateRow {
    const char* name;
    OptimisticWindowState prediction; // for cgw-1, made at kMade
    platform::TimeInterval age;
    std::vector<WindowStatus>
        statuses; // cgw-1, cgw-2, cgw-3 of one process; an absent status drops the record
    std::vector<Other> others;
    bool grace;
    std::optional<StateClearReason> expected;
};

OptimisticWindowState userPrediction(WindowStatus status) {
    return {status, kMade, false, false};
}

OptimisticWindowState gracePrediction(bool systemPredicted = false) {
    return {active, kMade, true, systemPredicted};
}

const std::vector<StateRow> kRows = {
    {"exactly 4 s old stays", userPrediction(active), 4.0, {inactive}, {}, true, std::nullopt},
    {"just over 4 s is timed out whatever the snapshot",
     userPrediction(active),
     4.001,
     {active},
     {},
     true,
     StateClearReason::timeout},
    {"window gone", userPrediction(active), 1, {}, {}, true, StateClearReason::windowGone},
    {"confirmed by the record",
     userPrediction(minimized),
     1,
     {minimized},
     {},
     true,
     StateClearReason::confirmed},
    {"minimize confirmed by disappearance",
     userPrediction(minimized),
     1,
     {disappeared},
     {},
     true,
     StateClearReason::confirmed},
    {"hide confirmed by disappearance",
     userPrediction(hidden),
     1,
     {disappeared},
     {},
     true,
     StateClearReason::confirmed},
    {"activation is not confirmed by disappearance",
     userPrediction(active),
     1,
     {disappeared},
     {},
     true,
     std::nullopt},
    {"system prediction falsified by a minimized record",
     gracePrediction(true),
     1,
     {minimized},
     {},
     true,
     StateClearReason::predictionFalsified},
    {"system prediction falsified by a hidden record",
     gracePrediction(true),
     1,
     {hidden},
     {},
     true,
     StateClearReason::predictionFalsified},
    {"user activation is not falsified and waits",
     userPrediction(active),
     1,
     {minimized},
     {},
     true,
     std::nullopt},
    {"superseded by an active sibling",
     userPrediction(active),
     0.1,
     {inactive, active},
     {},
     true,
     StateClearReason::supersededByActiveSibling},
    {"sibling being minimized does not supersede",
     userPrediction(active),
     0.1,
     {inactive, active},
     {{"cgw-2", minimized, 0.1}},
     true,
     std::nullopt},
    {"sibling being hidden does not supersede",
     userPrediction(active),
     0.1,
     {inactive, active},
     {{"cgw-2", hidden, 0.1}},
     true,
     std::nullopt},
    {"active window of another process does not supersede",
     userPrediction(active),
     0.1,
     {inactive},
     {{"cgw-4", active, 0.1}},
     true,
     std::nullopt},
    {"grace prediction 1 s old resists the active sibling",
     gracePrediction(),
     1.0,
     {inactive, active},
     {},
     true,
     std::nullopt},
    {"grace prediction exactly 1.5 s old still resists",
     gracePrediction(),
     1.5,
     {inactive, active},
     {},
     true,
     std::nullopt},
    {"grace prediction 1.6 s old is superseded",
     gracePrediction(),
     1.6,
     {inactive, active},
     {},
     true,
     StateClearReason::supersededByActiveSibling},
    {"grace switched off: superseded at once",
     gracePrediction(),
     0.1,
     {inactive, active},
     {},
     false,
     StateClearReason::supersededByActiveSibling},
    {"grace gives way to a third window's active prediction",
     gracePrediction(),
     1.0,
     {inactive, active, inactive},
     {{"cgw-3", active, 0.5}},
     true,
     StateClearReason::supersededByActiveSibling},
    {"another process's active prediction does not end the grace",
     gracePrediction(),
     1.0,
     {inactive, active},
     {{"cgw-4", active, 0.5}},
     true,
     std::nullopt},
};

TEST(OptimisticWindowState, ClearRules) {
    for (const StateRow& row : kRows) {
        VuzeSnapshot snapshot;
        for (std::size_t i = 0; i < row.statuses.size(); ++i) {
            const WindowRecord record = window(static_cast<std::uint32_t>(i + 1), 100, row.statuses[i]);
            snapshot.windows.insert_or_assign(record.id, record);
        }
        const WindowRecord foreign = window(4, 200, active, "com.example.notes");
        snapshot.windows.insert_or_assign(foreign.id, foreign);

        OptimisticStates predictions{{"cgw-1", row.prediction}};
        for (const Other& other : row.others) {
            predictions.insert_or_assign(
                other.window, OptimisticWindowState{other.status, kMade + row.age - other.age, false, false});
        }
        const auto reason = OptimisticWindowState::clearReason(
            WindowID("cgw-1"), row.prediction, kMade + row.age, snapshot.windows, predictions, row.grace);
        EXPECT_EQ(reason, row.expected) << row.name << ": got " << (reason ? rawValue(*reason) : "nothing");
    }
}

TEST(OptimisticWindowState, ReasonWords) {
    EXPECT_EQ(rawValue(StateClearReason::timeout), "timeout");
    EXPECT_EQ(rawValue(StateClearReason::windowGone), "window-gone");
    EXPECT_EQ(rawValue(StateClearReason::confirmed), "confirmed");
    EXPECT_EQ(rawValue(StateClearReason::predictionFalsified), "prediction-falsified");
    EXPECT_EQ(rawValue(StateClearReason::supersededByActiveSibling), "superseded-by-active-sibling");
}

TEST(OptimisticWindowState, RecordedPredictions) {
    using enum ActionKind;
    EXPECT_EQ(OptimisticWindowState::forPlannedAction(activateWindow, minimized, 5),
              (OptimisticWindowState{active, 5, true, false}));
    EXPECT_EQ(OptimisticWindowState::forPlannedAction(activateWindow, inactive, 5),
              (OptimisticWindowState{active, 5, false, false}));
    EXPECT_EQ(OptimisticWindowState::forPlannedAction(activateWindow, std::nullopt, 5),
              (OptimisticWindowState{active, 5, false, false}));
    EXPECT_EQ(OptimisticWindowState::forPlannedAction(minimizeWindow, active, 5),
              (OptimisticWindowState{minimized, 5, false, false}));
    EXPECT_EQ(OptimisticWindowState::forPlannedAction(hideApp, active, 5),
              (OptimisticWindowState{hidden, 5, false, false}));
    for (const ActionKind kind : {closeWindow, quitApp, newWindow}) {
        EXPECT_EQ(OptimisticWindowState::forPlannedAction(kind, active, 5), std::nullopt) << rawValue(kind);
    }

    const WindowRecord visible = window(2, 100, inactive);
    const WindowRecord minimizedTarget = window(3, 100, minimized);
    EXPECT_EQ(OptimisticWindowState::forFocusHandoff(&visible, 5),
              (OptimisticWindowState{active, 5, true, true}));
    EXPECT_EQ(OptimisticWindowState::forFocusHandoff(&minimizedTarget, 5), std::nullopt);
    EXPECT_EQ(OptimisticWindowState::forFocusHandoff(nullptr, 5), std::nullopt);
}

TEST(OptimisticWindowState, EffectiveStatusPrefersThePrediction) {
    const VuzeSnapshot snapshot = snapshotOf({window(1, 100, active), window(2, 100, inactive)});
    const OptimisticStates predictions{{"cgw-1", userPrediction(minimized)},
                                       {"cgw-9", userPrediction(hidden)}};
    const auto effective = [&](const char* id) {
        return OptimisticWindowState::effectiveStatus(WindowID(id), snapshot.windows, predictions);
    };
    EXPECT_EQ(effective("cgw-1"), minimized);
    EXPECT_EQ(effective("cgw-2"), inactive);
    EXPECT_EQ(effective("cgw-9"), hidden);
    EXPECT_EQ(effective("cgw-404"), std::nullopt);
}

TEST(OptimisticWindowState, ActiveChipIDs) {
    const VuzeSnapshot snapshot = snapshotOf({window(1, 100, active), window(2, 100, inactive),
                                              window(3, 200, active, "com.example.notes"),
                                              fallback(300, "com.example.music", "Music")});
    std::vector<StripItem> items = StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs);
    items.back().status = "active"; // a fallback never counts, whatever it says

    const auto active = [&](const OptimisticStates& predictions) {
        return OptimisticWindowState::activeChipIDs(items, predictions);
    };
    EXPECT_EQ(active({}), (std::set<std::string>{"cgw-1", "cgw-3"}));
    EXPECT_EQ(active({{"cgw-1", userPrediction(minimized)}}), (std::set<std::string>{"cgw-3"}));
    EXPECT_EQ(active({{"cgw-1", OptimisticWindowState{WindowStatus::active, 36000.100, false, false}},
                      {"cgw-2", OptimisticWindowState{WindowStatus::active, 36000.300, false, false}}}),
              (std::set<std::string>{"cgw-2"}));
    EXPECT_EQ(active({{"cgw-2", OptimisticWindowState{WindowStatus::active, 7, false, false}},
                      {"cgw-3", OptimisticWindowState{WindowStatus::active, 7, false, false}}}),
              (std::set<std::string>{"cgw-2"}))
        << "on equal times the earlier item wins";
    EXPECT_EQ(active({{"app-com.example.music", userPrediction(WindowStatus::active)}}),
              (std::set<std::string>{"cgw-1", "cgw-3"}));
}

} // namespace
