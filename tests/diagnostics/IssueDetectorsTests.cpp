#include "diagnostics/InventoryIssues.h"
#include "diagnostics/IssueFullscreenBurst.h"
#include "diagnostics/IssueList.h"
#include "diagnostics/IssueUnreadStreak.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace wrenfold;
using platform::Date;

namespace {

TEST(IssueFullscreenBurst, TheFourthToggleWithinTenSecondsReportsOnce) {
    IssueFullscreenBurst burst;
    EXPECT_FALSE(burst.noteHide(false, true, Date{0}));
    EXPECT_FALSE(burst.noteHide(true, false, Date{1}));
    EXPECT_FALSE(burst.noteHide(false, false, Date{2})) << "a hide for another reason counts nothing";
    EXPECT_FALSE(burst.noteHide(true, false, Date{3})) << "nor the show after it";
    EXPECT_FALSE(burst.noteHide(false, true, Date{4}));
    const auto issue = burst.noteHide(true, false, Date{5});
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->kind, IssueKind::fullscreenFlapping);
    IssueDetail expected;
    expected.toggles = 4;
    EXPECT_EQ(issue->detail, expected);
    EXPECT_FALSE(burst.noteHide(false, true, Date{6})) << "the same burst reports once";
}

TEST(IssueFullscreenBurst, ABurstReportsAgainOnceItsTogglesHaveThinnedOut) {
    IssueFullscreenBurst burst;
    for (double t : {0.0, 1.0, 2.0})
        burst.noteHide(static_cast<int>(t) % 2 == 1, true, Date{t});
    ASSERT_TRUE(burst.noteHide(true, true, Date{3}));
    // Spaced more than 10 s apart the history falls to one toggle, then a new burst of four reports.
    EXPECT_FALSE(burst.noteHide(false, true, Date{20}));
    EXPECT_FALSE(burst.noteHide(true, true, Date{21}));
    EXPECT_FALSE(burst.noteHide(false, true, Date{22}));
    EXPECT_TRUE(burst.noteHide(true, true, Date{23}));
}

TEST(IssueFullscreenBurst, TogglesFromTheFutureAreDropped) {
    IssueFullscreenBurst burst;
    burst.noteHide(false, true, Date{100});
    burst.noteHide(true, true, Date{101});
    burst.noteHide(false, true, Date{102});
    EXPECT_FALSE(burst.noteHide(true, true, Date{50})) << "the clock was set back: the later toggles go";
    EXPECT_EQ(burst.times, (std::vector<Date>{Date{50}}));
}

TEST(IssueUnreadStreak, TheThirdTimedPeriodicUnreadReportsUntilAReadSucceeds) {
    using S = InventoryReconcileSource;
    IssueUnreadStreak streak;
    EXPECT_FALSE(streak.note(S::periodicReconcile, true, true));
    EXPECT_FALSE(streak.note(S::windowCreated, true, true)) << "other sources neither count";
    EXPECT_FALSE(streak.note(S::periodicReconcile, false, true)) << "nor do untimed reads";
    EXPECT_FALSE(streak.note(S::periodicReconcile, true, true));
    const auto issue = streak.note(S::periodicReconcile, true, true);
    ASSERT_TRUE(issue);
    EXPECT_EQ(issue->kind, IssueKind::appUnreadable);
    IssueDetail expected;
    expected.consecutiveReads = 3;
    EXPECT_EQ(issue->detail, expected);
    EXPECT_FALSE(streak.note(S::periodicReconcile, true, true));
    EXPECT_FALSE(streak.note(S::periodicReconcile, true, true));
    EXPECT_EQ(streak.count, 4);

    streak.note(S::focusChanged, false, false);
    EXPECT_EQ(streak.count, 0) << "any successful read resets";
    streak.note(S::periodicReconcile, true, true);
    streak.note(S::periodicReconcile, true, true);
    EXPECT_TRUE(streak.note(S::periodicReconcile, true, true));
}

TEST(InventoryIssues, EarlyReleasesBelowTenSecondsExceptProcessGone) {
    using R = InventorySeatReleasedReason;
    const Date created{1000};
    const struct {
        R reason;
        double age;
        bool reported;
    } cases[] = {
        {R::leftCGList, 9.5, true}, {R::absentBeyondGrace, 9.5, true}, {R::processGone, 9.5, false},
        {R::leftCGList, 10, false}, {R::leftCGList, -1, false},        {R::leftCGList, 0, true},
    };
    for (const auto& c : cases) {
        const auto issue = seatReleasedEarlyIssue(created, c.reason, true, created.addingTimeInterval(c.age));
        ASSERT_EQ(issue.has_value(), c.reported) << rawValue(c.reason) << " " << c.age;
        if (!issue)
            continue;
        EXPECT_EQ(issue->kind, IssueKind::seatReleasedEarly);
        EXPECT_EQ(issue->detail.releaseReason, c.reason);
        EXPECT_EQ(issue->detail.ageSeconds, c.age);
        EXPECT_EQ(issue->detail.hasDestroyEvidence.has_value(), c.reason == R::leftCGList);
    }
}

TEST(InventoryIssues, SweepSeatsOnlyFromThePeriodicReconcile) {
    for (std::size_t i = 0; i < RawValues<InventoryReconcileSource>::table.rawValues.size(); ++i) {
        const auto source = static_cast<InventoryReconcileSource>(i);
        EXPECT_EQ(seatCreatedBySweepIssue(source).has_value(),
                  source == InventoryReconcileSource::periodicReconcile);
    }
    EXPECT_EQ(tabFoldSplitIssue(), (IssueOccurrence{IssueKind::tabFoldSplit, {}}));
}

TEST(IssueKind, UserFacingKindsHaveTextsAndInternalOnesTheirRawValue) {
    EXPECT_EQ(issueTitle(IssueKind::phantomHealed), QStringLiteral("An extra cell appeared"));
    EXPECT_EQ(issueStatusText(IssueKind::phantomHealed), QStringLiteral("Fixed automatically"));
    EXPECT_EQ(issueStatusText(IssueKind::windowLiftStopped), QStringLiteral("Recorded"));
    EXPECT_EQ(issueTitle(IssueKind::seatCreatedBySweep), QStringLiteral("seatCreatedBySweep"));
    EXPECT_TRUE(issueStatusText(IssueKind::tabFoldSplit).isEmpty());
    EXPECT_TRUE(isUserFacing(IssueKind::windowLiftStopped));
    EXPECT_FALSE(isUserFacing(IssueKind::tabFoldSplit));
}

TEST(IssueList, RowsAreOneKindOfOneApplicationOnOneLocalDay) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    // 2026-01-10 22:50 and 23:10 UTC are 23:50 and 00:10 in Berlin: two days there, one day in UTC.
    const Date lateEvening{1768085400};
    const Date afterMidnight{1768086600};
    const std::vector<IssueLogEntry> entries = {
        {lateEvening.addingTimeInterval(-7200), IssueKind::phantomHealed, "com.example.b", 2, {}},
        {lateEvening, IssueKind::phantomHealed, "com.example.b", 1, {}},
        {lateEvening.addingTimeInterval(-3600), IssueKind::phantomHealed, "com.example.b", 4, {}},
        {afterMidnight, IssueKind::phantomHealed, "com.example.b", 1, {}},
        {afterMidnight, IssueKind::appUnreadable, "com.example.b", 1, {}},
        {afterMidnight, IssueKind::phantomHealed, "com.example.a", 1, {}},
        {afterMidnight, IssueKind::tabFoldSplit, "com.example.a", 9, {}},
        {afterMidnight, IssueKind::seatReleasedEarly, "com.example.a", 9, {}},
    };
    const auto rows = IssueList::groups(entries, berlin);
    std::vector<std::tuple<std::string, std::string_view, std::uint64_t, double>> summary;
    for (const auto& row : rows) {
        summary.emplace_back(row.bundleID, rawValue(row.kind), row.count, row.ts.secondsSince1970);
    }
    EXPECT_EQ(summary, (std::vector<std::tuple<std::string, std::string_view, std::uint64_t, double>>{
                           {"com.example.a", "phantomHealed", 1, afterMidnight.secondsSince1970},
                           {"com.example.b", "appUnreadable", 1, afterMidnight.secondsSince1970},
                           {"com.example.b", "phantomHealed", 1, afterMidnight.secondsSince1970},
                           {"com.example.b", "phantomHealed", 7, lateEvening.secondsSince1970},
                       }));

    EXPECT_EQ(IssueList::groups(entries, QTimeZone::utc()).size(), 3u) << "in UTC both times fall on one day";
}

TEST(IssueList, CountsBeyondThirtyTwoBitsAddUpAndStopAtTheLargest) {
    constexpr auto kLargest = std::numeric_limits<std::uint64_t>::max();
    const Date at{1768085400};
    const auto total = [&](std::uint64_t a, std::uint64_t b) {
        const auto rows = IssueList::groups({{at, IssueKind::phantomHealed, "com.example.a", a, {}},
                                             {at, IssueKind::phantomHealed, "com.example.a", b, {}}},
                                            QTimeZone::utc());
        return rows.at(0).count;
    };
    EXPECT_EQ(total(4294967297, 4294967297), 8589934594u);
    EXPECT_EQ(total(kLargest - 1, 2), kLargest);
    EXPECT_EQ(total(kLargest, kLargest), kLargest);
}

} // namespace
