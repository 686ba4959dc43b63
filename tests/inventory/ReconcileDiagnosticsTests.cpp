#include "inventory/ReconcileDiagnostics.h"

#include "diagnostics/InventoryIssues.h"
#include "diagnostics/WindowInventoryLogEvent.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Date;
using platform::Rect;
using Reason = PhantomSeatHoldReason;
using nlohmann::json;

struct Issue {
    IssueOccurrence occurrence;
    std::optional<std::string> bundleID;
};

// Diagnostics whose sinks keep what they are given.
struct ReconcileDiagnosticsTest : ::testing::Test {
    testing::TestPlatform platform;
    std::vector<std::pair<std::string, json>> events;
    std::vector<Issue> issues;
    std::vector<std::string> lines;
    const std::optional<std::string> bundle = std::string("com.example.editor");
    Date now = platform.clock.now();

    ReconcileDiagnostics make(bool enabled) {
        return ReconcileDiagnostics(enabled,
                                    {
                                        [this](WindowInventoryLogEvent event, Date) {
                                            events.emplace_back(std::string(event.name()),
                                                                event.payloadJson());
                                        },
                                        [this](const std::optional<IssueOccurrence>& occurrence,
                                               const std::optional<std::string>& bundleID, Date) {
                                            issues.push_back({*occurrence, bundleID});
                                        },
                                        [this](const std::string& line) { lines.push_back(line); },
                                    },
                                    platform.clock);
    }
    ReconcileDiagnostics diagnostics = make(true);

    std::optional<InventoryReconcileContext> round(InventoryReconcileSource source, Date at) {
        return diagnostics.beginRound(7, source, false,
                                      {InventoryAXReadOutcomeKind::success, 2, std::nullopt}, at);
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& [name, payload] : events)
            names.push_back(name);
        return names;
    }
};

AXWindowSnapshot axWindow(platform::WindowNumber number, bool minimized, std::optional<Rect> bounds,
                          std::string title = "Report") {
    AXWindowSnapshot window;
    window.pid = 7;
    window.windowNumber = number;
    window.isMinimized = minimized;
    window.bounds = bounds;
    window.titleRead = AXWindowTitleRead::value(std::move(title));
    return window;
}

TEST_F(ReconcileDiagnosticsTest, WithTheInventoryLogOffOnlyIssuesAndTheUnreadAttemptRemain) {
    auto off = make(false);
    const InventoryAXReadOutcome read{InventoryAXReadOutcomeKind::success, 1, std::nullopt};
    EXPECT_EQ(off.beginRound(7, InventoryReconcileSource::periodicReconcile, false, read, now), std::nullopt);
    const std::optional<InventoryReconcileContext> none;
    const ReconcileDiagnostics::RoundWindows windows{{axWindow(5, false, Rect(0, 0, 10, 10))}, {5}, {5}, {}};
    off.seatCreated(none, InventoryReconcileSource::periodicReconcile, {7, bundle, "t", windows.eligible[0]},
                    windows, {}, now);
    off.titleHeld(none, 7, bundle, "t", 5, -25204);
    ReconcileDiagnostics::HeldPhantom phantom;
    phantom.seatToken = "t";
    phantom.absenceEpisodeID = "e";
    phantom.absentFor = 60;
    off.phantomHeld(none, phantom);
    off.shadowPoolUpdated(none, 7, bundle, ShadowPool::Update{true, {}, {5}}, 1, 1);
    ReconcileDiagnostics::ReleasedSeat released;
    released.seat.seatToken = "t";
    released.createdAt = now;
    off.seatReleased(none, 7, bundle, false, released, now.addingTimeInterval(1));
    off.noteRead(7, bundle, InventoryReconcileSource::periodicReconcile, InventoryReconcileReadMode::timed,
                 false, {InventoryAXReadOutcomeKind::unread, 0, -25204}, now);

    EXPECT_EQ(eventNames(), std::vector<std::string>{"reconcileUnread"});
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(issues[0].occurrence.kind, IssueKind::seatCreatedBySweep);
    EXPECT_EQ(issues[1].occurrence.kind, IssueKind::seatReleasedEarly);
    EXPECT_EQ(issues[1].bundleID, bundle);

    // Nothing was counted while the log was off: the first numbered round has no gap.
    auto on = make(true);
    const auto first = on.beginRound(7, InventoryReconcileSource::seed, false, read, now);
    EXPECT_EQ(first->roundID, 1u);
    EXPECT_EQ(first->gapMs, std::nullopt);
    EXPECT_EQ(
        on.beginRound(7, InventoryReconcileSource::seed, false, read, now.addingTimeInterval(0.040))->gapMs,
        40);
}

TEST_F(ReconcileDiagnosticsTest, UnreadReadsAreLoggedAndTheThirdTimedSweepMissIsAnIssue) {
    const InventoryAXReadOutcome unread{InventoryAXReadOutcomeKind::unread, 0, std::nullopt};
    diagnostics.noteRead(7, bundle, InventoryReconcileSource::windowCreated, std::nullopt, true, unread, now);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].second, (json{{"pid", 7},
                                      {"bundleID", "com.example.editor"},
                                      {"source", "windowCreated"},
                                      {"readMode", "untimed"},
                                      {"usedPreloadedAX", true},
                                      {"errorCode", -25200}}));
    for (int i = 0; i < 4; ++i) {
        diagnostics.noteRead(7, bundle, InventoryReconcileSource::periodicReconcile,
                             InventoryReconcileReadMode::timed, false, unread, now);
    }
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].occurrence.kind, IssueKind::appUnreadable);
    EXPECT_EQ(issues[0].occurrence.detail.consecutiveReads, 3);

    // A forgotten process starts a new streak.
    diagnostics.forgetProcess(7);
    for (int i = 0; i < 3; ++i) {
        diagnostics.noteRead(7, bundle, InventoryReconcileSource::periodicReconcile,
                             InventoryReconcileReadMode::timed, false, unread, now);
    }
    EXPECT_EQ(issues.size(), 2u);

    // A read from any source ends the streak, and another process's read ends none but its own.
    const InventoryAXReadOutcome read{InventoryAXReadOutcomeKind::success, 1, std::nullopt};
    diagnostics.noteRead(7, bundle, InventoryReconcileSource::frontmostPoll,
                         InventoryReconcileReadMode::timed, true, read, now);
    for (int i = 0; i < 2; ++i) {
        diagnostics.noteRead(7, bundle, InventoryReconcileSource::periodicReconcile,
                             InventoryReconcileReadMode::timed, false, unread, now);
    }
    diagnostics.noteRead(8, bundle, InventoryReconcileSource::periodicReconcile,
                         InventoryReconcileReadMode::timed, false, read, now);
    EXPECT_EQ(issues.size(), 2u);
    diagnostics.noteRead(7, bundle, InventoryReconcileSource::periodicReconcile,
                         InventoryReconcileReadMode::timed, false, unread, now);
    EXPECT_EQ(issues.size(), 3u);
}

TEST_F(ReconcileDiagnosticsTest, AHeldPhantomIsLoggedOncePerEpisodeAndSetOfReasons) {
    const auto context = round(InventoryReconcileSource::periodicReconcile, now);
    ReconcileDiagnostics::HeldPhantom phantom{
        .pid = 7,
        .bundleID = bundle,
        .seatToken = "seat-1",
        .activeWindowNumber = 5,
        .absenceEpisodeID = "episode-1",
        .holdReasons = {Reason::everSeenVisible, Reason::absenceGraceNotElapsed},
        .appHidden = true,
        .everSeenVisible = true,
        .absentFor = 9.9994,
        .eligibleWindowCount = 2,
        .axPresentSiblingCount = 1,
        .bounds = Rect(1, 2, -3, 4),
    };
    diagnostics.phantomHeld(context, phantom);
    EXPECT_TRUE(events.empty());

    phantom.absentFor = 10.0004;
    phantom.holdReasons = {Reason::everSeenVisible};
    diagnostics.phantomHeld(context, phantom);
    diagnostics.phantomHeld(context, phantom);
    ASSERT_EQ(events.size(), 1u);
    const auto& payload = events[0].second;
    EXPECT_EQ(payload["holdReasons"], json::array({"everSeenVisible"}));
    EXPECT_EQ(payload["absentForMs"], 10000);
    EXPECT_EQ(payload["thresholdMs"], 10000);
    EXPECT_EQ(payload["absenceEpisodeID"], "episode-1");
    EXPECT_EQ(payload["bounds"], (json{{"x", 1.0}, {"y", 2.0}, {"width", 3.0}, {"height", 4.0}}));

    // The application's last eligible window went: the reasons changed.
    phantom.holdReasons = {Reason::everSeenVisible, Reason::noEligibleWindows};
    diagnostics.phantomHeld(context, phantom);
    EXPECT_EQ(events.size(), 2u);
    // Seen again, the same episode logs afresh; without an episode nothing is logged.
    diagnostics.forgetHeldPhantom(7, "seat-1", std::string("episode-1"));
    diagnostics.phantomHeld(context, phantom);
    phantom.absenceEpisodeID.reset();
    diagnostics.phantomHeld(context, phantom);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(ReconcileDiagnosticsTest, ANewSeatIsLoggedAgainstTheRoundAndTheExistingSeats) {
    const auto context = round(InventoryReconcileSource::windowCreated, now);
    const auto candidate = axWindow(30, true, Rect(100, 100, 800, 600), "Draft");
    const ReconcileDiagnostics::RoundWindows windows{
        {axWindow(10, false, Rect(100, 100, 800, 600), "Other"), candidate, axWindow(0, false, {})},
        {10, 11},
        {30, 10, 12},
        {30, 12},
    };
    const std::vector<InventoryRelatedSeat> existing{
        {"seat-a", 10, false, true, Rect(100.4, 100, 800, 600), {30, 4}, " draft\u200B "},
    };
    diagnostics.seatCreated(context, InventoryReconcileSource::windowCreated,
                            {7, bundle, "seat-b", candidate, false, false, false}, windows, existing, now);
    ASSERT_EQ(eventNames(), std::vector<std::string>{"seatCreated"});
    EXPECT_TRUE(issues.empty());
    const auto& p = events[0].second;
    EXPECT_EQ(p["creationReason"], "minimizedFoldMiss");
    EXPECT_EQ(p["activeCgID"], 30);
    EXPECT_EQ(p["isOnScreen"], false);
    EXPECT_EQ(p["candidateKnownShadow"], true);
    EXPECT_EQ(p["eligibleWindowCount"], 3);
    EXPECT_EQ(p["minimizedEligibleCount"], 1);
    EXPECT_EQ(p["onScreenEligibleCount"], 1);
    EXPECT_EQ(p["cgWindowCount"], 3);
    EXPECT_EQ(p["eligibleCgIDs"], json::array({0, 10, 30}));
    EXPECT_EQ(p["cgWindowIDs"], json::array({10, 12, 30}));
    EXPECT_EQ(p["shadowPool"], json::array({12, 30}));
    const auto& relation = p["existingSeats"][0];
    EXPECT_EQ(relation["formerCgIDs"], json::array({4, 30}));
    EXPECT_EQ(relation["formerContainsCandidate"], true);
    EXPECT_EQ(relation["normalizedTitleMatches"], true);
    EXPECT_EQ(relation["exactFrameMatches"], true);

    // The first seat of a round, and a torn-out tab, say so whatever else holds.
    diagnostics.seatCreated(context, InventoryReconcileSource::windowCreated,
                            {7, bundle, "seat-c", candidate, true, true, false}, windows, {}, now);
    diagnostics.seatCreated(context, InventoryReconcileSource::windowCreated,
                            {7, bundle, "seat-d", candidate, false, true, false}, windows, {}, now);
    EXPECT_EQ(events[1].second["creationReason"], "firstSeat");
    EXPECT_EQ(events[2].second["creationReason"], "tearOut");
}

TEST_F(ReconcileDiagnosticsTest, SplitsAndHealsArePrintedAndRecordedAsIssues) {
    const auto context = round(InventoryReconcileSource::focusChanged, now);
    const ReconcileDiagnostics::RoundWindows windows{{}, {30}, {30}, {30, 31}};
    diagnostics.tabFoldSplit(7, bundle, axWindow(30, true, std::nullopt), windows,
                             {{10, std::nullopt, false, {}}}, now);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "[tabfold] 分裂点 pid=7 为 min 窗口新建座位 cg=30 b=[nil] onScreen=true shadow=true pool=2 "
              "placed=(cg=10 min=false b=[nil] hist=[])");

    diagnostics.phantomHealed(context, 7, bundle, {"seat-x", 40, "episode"},
                              PhantomHealOwner{std::nullopt, 2}, now);
    diagnostics.phantomHealed(context, 7, bundle, {"seat-y", 41, "episode"},
                              PhantomHealOwner{{{"seat-a", 10}}, 1}, now);
    EXPECT_EQ(lines[1], "[tabheal] 自愈 pid=7 释放幽灵座位 cg=40 归入=无(歧义)");
    EXPECT_EQ(lines[2], "[tabheal] 自愈 pid=7 释放幽灵座位 cg=41 归入=10");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].second.contains("ownerSeatToken"));
    EXPECT_EQ(events[0].second["ownerCandidateCount"], 2);
    EXPECT_EQ(events[1].second["ownerActiveCgID"], 10);
    ASSERT_EQ(issues.size(), 3u);
    EXPECT_EQ(issues[0].occurrence, tabFoldSplitIssue());
    EXPECT_EQ(issues[1].occurrence.kind, IssueKind::phantomHealed);
}

TEST_F(ReconcileDiagnosticsTest, EarlyReleasesCarryTheirReasonAndRecentDestroyEvidence) {
    const auto context = round(InventoryReconcileSource::periodicReconcile, now);
    using R = InventorySeatReleasedReason;
    const Date created = now;
    const Date later = now.addingTimeInterval(9.9);
    const auto release = [&](R reason, std::optional<Date> destroyedAt, Date at) {
        issues.clear();
        diagnostics.seatReleased(context, 7, bundle, true,
                                 {{"seat-1", 5, true, false, true, {}}, reason, created, destroyedAt}, at);
    };
    release(R::leftCGList, std::nullopt, later);
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].occurrence.detail.releaseReason, R::leftCGList);
    EXPECT_EQ(issues[0].occurrence.detail.hasDestroyEvidence, false);
    EXPECT_NEAR(*issues[0].occurrence.detail.ageSeconds, 9.9, 1e-6);

    release(R::leftCGList, later.addingTimeInterval(-2.9), later);
    EXPECT_EQ(issues.at(0).occurrence.detail.hasDestroyEvidence, true);
    release(R::leftCGList, later.addingTimeInterval(-3.1), later);
    EXPECT_EQ(issues.at(0).occurrence.detail.hasDestroyEvidence, false);
    release(R::phantomHealed, later, later);
    EXPECT_EQ(issues.at(0).occurrence.detail.hasDestroyEvidence, std::nullopt);
    release(R::leftCGList, std::nullopt, now.addingTimeInterval(10.0));
    EXPECT_TRUE(issues.empty());
    release(R::processGone, std::nullopt, later);
    EXPECT_TRUE(issues.empty());

    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].first, "seatReleased");
    EXPECT_EQ(events[0].second["reason"], "leftCGList");
    EXPECT_EQ(events[0].second["appHidden"], true);
    EXPECT_EQ(events[0].second["context"]["roundID"], 1);
}

TEST_F(ReconcileDiagnosticsTest, PoolStatesAndDroppedRegistrationsAreLogged) {
    const auto first = round(InventoryReconcileSource::seed, now);
    diagnostics.shadowPoolUpdated(first, 7, bundle, {true, {}, {2, 3}}, 1, 3);
    const auto second = round(InventoryReconcileSource::periodicReconcile, now);
    diagnostics.shadowPoolUpdated(second, 7, bundle, {false, {2, 3}, {2, 3}}, 0, 3);
    const auto third = round(InventoryReconcileSource::periodicReconcile, now);
    diagnostics.shadowPoolUpdated(third, 7, bundle, {true, {2, 3}, {3, 4}}, 1, 3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].second["status"], "initialized");
    EXPECT_FALSE(events[0].second.contains("previousSuccessfulRoundID"));
    EXPECT_EQ(events[1].second["status"], "updateSkipped");
    EXPECT_EQ(events[1].second["previousSuccessfulRoundID"], 1);
    EXPECT_EQ(events[1].second["added"], json::array());
    EXPECT_EQ(events[2].second["status"], "resumed");
    EXPECT_EQ(events[2].second["previousSuccessfulRoundID"], 1);
    EXPECT_EQ(events[2].second["added"], json::array({4}));
    EXPECT_EQ(events[2].second["removed"], json::array({2}));

    events.clear();
    diagnostics.registrationsLeftCG(third, 7, bundle, {{9, 90}, {3, 30}});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "windowSubscription");
    EXPECT_EQ(events[0].second["event"], "leftCG");
    EXPECT_EQ(events[0].second["cgWindowID"], 3);
    EXPECT_EQ(events[0].second["instanceID"], 30);
    EXPECT_FALSE(events[0].second.contains("kind"));
    EXPECT_EQ(events[1].second["cgWindowID"], 9);
}

TEST_F(ReconcileDiagnosticsTest, AForgottenProcessStartsItsCountsAndPoolStateAfresh) {
    round(InventoryReconcileSource::seed, now);
    const auto before = round(InventoryReconcileSource::seed, now.addingTimeInterval(1));
    diagnostics.shadowPoolUpdated(before, 7, bundle, {true, {}, {2}}, 1, 2);
    EXPECT_EQ(before->appReconcileOrdinal, 2u);

    diagnostics.forgetProcess(7);
    const auto after = round(InventoryReconcileSource::seed, now.addingTimeInterval(2));
    EXPECT_EQ(after->roundID, 3u);
    EXPECT_EQ(after->appReconcileOrdinal, 1u);
    EXPECT_EQ(after->gapMs, std::nullopt);
    diagnostics.shadowPoolUpdated(after, 7, bundle, {true, {2}, {2}}, 1, 2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].second["status"], "initialized");
}

} // namespace
} // namespace wrenfold
