#include "model/IntentPipeline.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using Phase = IntentFeedbackState::FeedbackPhase;

namespace {

WindowRecord record(const std::string& id, WindowStatus status) {
    WindowRecord r;
    r.id = WindowID(id);
    r.appID = AppID("com.example.app");
    r.pid = 42;
    r.status = status;
    r.groupID = id;
    return r;
}

class IntentPipelineTest : public ::testing::Test {
protected:
    // The snapshot lists every window given, in order.
    void reconcile(const std::vector<WindowRecord>& records) {
        VuzeSnapshot::Windows windows;
        std::vector<WindowID> ordered;
        for (const auto& r : records) {
            windows.emplace(r.id, r);
            ordered.push_back(r.id);
        }
        pipeline.reconcileFeedback(windows, ordered);
    }
    void advance(double seconds) { platform.clock.advance(seconds); }
    std::optional<Phase> phase(const std::string& id) const {
        const auto& entries = pipeline.feedbackState().entriesByWindowID;
        const auto it = entries.find(id);
        if (it == entries.end())
            return std::nullopt;
        return it->second.phase;
    }
    std::vector<std::string> clearedLines() const { return platform.log.lines("intent-pipeline"); }

    wrenfold::testing::TestPlatform platform;
    IntentPipeline pipeline{LifecycleActionPlanner(platform.environment, [](std::int32_t) { return true; }),
                            platform.clock, platform.log};
};

TEST_F(IntentPipelineTest, AnUnconfirmedPendingEntryFailsAfterFourSecondsAndIsLoggedOnce) {
    const WindowID window("cgw-7");
    pipeline.begin(window, ActionKind::minimizeWindow);
    EXPECT_FALSE(pipeline.hasNoPendingIntent(window));

    advance(4.0);
    reconcile({record("cgw-7", WindowStatus::inactive)});
    EXPECT_EQ(phase("cgw-7"), Phase::pending) << "exactly 4 s is not yet too old";

    advance(0.2);
    reconcile({record("cgw-7", WindowStatus::inactive)});
    EXPECT_EQ(phase("cgw-7"), Phase::failure);
    EXPECT_TRUE(pipeline.hasNoPendingIntent(window));
    // Uptime 1004.2 s on the virtual clock is 2026-01-01T00:00:04.2Z, 788918404.2 s after 2001-01-01.
    ASSERT_EQ(clearedLines(),
              std::vector<std::string>{
                  "[B-pending-cleared] t=788918404.200000 windowID=cgw-7 action=minimize \u2192 failure"});
    EXPECT_EQ(platform.log.messages().front().level, platform::LogLevel::info);

    advance(1.5);
    reconcile({record("cgw-7", WindowStatus::inactive)});
    EXPECT_EQ(phase("cgw-7"), Phase::failure) << "kept while no older than 1.5 s";
    EXPECT_EQ(clearedLines().size(), 1u) << "logged only when it leaves pending";
    advance(0.1);
    reconcile({record("cgw-7", WindowStatus::inactive)});
    EXPECT_EQ(phase("cgw-7"), std::nullopt);
}

TEST_F(IntentPipelineTest, TheSnapshotConfirmsEachActionByItsOwnStatus) {
    struct Case {
        ActionKind kind;
        WindowStatus status;
        bool confirmed;
    };
    const Case cases[] = {
        {ActionKind::activateWindow, WindowStatus::active, true},
        {ActionKind::activateWindow, WindowStatus::inactive, false},
        {ActionKind::minimizeWindow, WindowStatus::minimized, true},
        {ActionKind::minimizeWindow, WindowStatus::disappeared, true},
        {ActionKind::hideApp, WindowStatus::hidden, true},
        {ActionKind::hideApp, WindowStatus::disappeared, true},
        {ActionKind::hideApp, WindowStatus::minimized, false},
        {ActionKind::closeWindow, WindowStatus::closedPending, true},
        {ActionKind::closeWindow, WindowStatus::inactive, false},
        {ActionKind::quitApp, WindowStatus::disappeared, true},
        {ActionKind::quitApp, WindowStatus::hidden, false},
        {ActionKind::newWindow, WindowStatus::active, false},
    };
    for (const auto& c : cases) {
        pipeline.begin(WindowID("cgw-1"), c.kind);
        reconcile({record("cgw-1", c.status)});
        EXPECT_EQ(phase("cgw-1"), c.confirmed ? Phase::success : Phase::pending)
            << rawValue(c.kind) << " / " << rawValue(c.status);
    }
    EXPECT_NE(platform.log.count("action=quit \u2192 success"), 0u);
}

TEST_F(IntentPipelineTest, OnlyACloseIsConfirmedByTheWindowVanishing) {
    pipeline.begin(WindowID("cgw-1"), ActionKind::closeWindow);
    pipeline.begin(WindowID("cgw-2"), ActionKind::quitApp);
    pipeline.begin(WindowID("cgw-3"), ActionKind::minimizeWindow);
    pipeline.begin(WindowID("cgw-4"), ActionKind::closeWindow);
    // cgw-4 is listed in order but has no record: its entry is left alone.
    VuzeSnapshot::Windows windows;
    pipeline.reconcileFeedback(windows, {WindowID("cgw-4")});
    EXPECT_EQ(phase("cgw-1"), Phase::success);
    EXPECT_EQ(phase("cgw-2"), Phase::pending);
    EXPECT_EQ(phase("cgw-3"), Phase::pending);
    EXPECT_EQ(phase("cgw-4"), Phase::pending);

    advance(4.1);
    pipeline.reconcileFeedback(windows, {});
    EXPECT_EQ(phase("cgw-2"), Phase::failure) << "a vanished window does not confirm a quit";
    EXPECT_EQ(phase("cgw-3"), Phase::failure);
}

TEST_F(IntentPipelineTest, ExecutorResultsAndTheDropOfRepeatedDestructiveIntents) {
    const WindowID window("cgw-5");
    pipeline.begin(window, ActionKind::minimizeWindow);
    pipeline.complete(window, ActionKind::minimizeWindow, true);
    EXPECT_EQ(phase("cgw-5"), Phase::pending) << "a minimize waits for the inventory";
    EXPECT_FALSE(pipeline.accepts({UserIntentAction::close, window}));
    EXPECT_FALSE(pipeline.accepts({UserIntentAction::quit, window}));
    EXPECT_TRUE(pipeline.accepts({UserIntentAction::toggle, window}));
    EXPECT_TRUE(pipeline.accepts({UserIntentAction::close, WindowID("cgw-6")}));

    pipeline.complete(window, ActionKind::minimizeWindow, false);
    EXPECT_EQ(phase("cgw-5"), Phase::failure);
    EXPECT_TRUE(pipeline.accepts({UserIntentAction::close, window}));

    advance(1.0);
    reconcile({record("cgw-5", WindowStatus::minimized)});
    EXPECT_EQ(phase("cgw-5"), Phase::success) << "a late confirmation turns a failure into a success";

    pipeline.begin(WindowID("cgw-8"), ActionKind::activateWindow);
    pipeline.complete(WindowID("cgw-8"), ActionKind::activateWindow, true);
    EXPECT_EQ(phase("cgw-8"), Phase::success);
}

TEST_F(IntentPipelineTest, ASettledEntryKeepsItsScheduleWhenSetToTheSamePhase) {
    const WindowID window("cgw-9");
    pipeline.begin(window, ActionKind::activateWindow);
    pipeline.complete(window, ActionKind::activateWindow, true);
    advance(1.0);
    pipeline.setPhase(window, Phase::success, platform.clock.uptime());
    advance(0.5);
    reconcile({});
    EXPECT_EQ(phase("cgw-9"), Phase::success) << "exactly 1.5 s old";
    advance(0.01);
    reconcile({});
    EXPECT_EQ(phase("cgw-9"), std::nullopt);
}

} // namespace
