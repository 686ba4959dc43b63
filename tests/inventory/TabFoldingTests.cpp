#include "inventory/TabFolding.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Rect;
using FoldVerdict = TabFoldDecision::Verdict;

// The round's new seats by window number, and their former numbers.
struct Seats {
    std::map<platform::WindowNumber, WindowNumberSet> former;
    FormerNumbersLookup lookup() {
        return [this](platform::WindowNumber owner) -> WindowNumberSet* {
            const auto it = former.find(owner);
            return it == former.end() ? nullptr : &it->second;
        };
    }
};

TEST(TabFoldingTest, FoldedWindowsAreClaimedAndJoinTheirSingleOwner) {
    Seats seats{{{1, {}}, {2, {}}}};
    WindowNumberSet claimed;
    const auto claim = [&](platform::WindowNumber window) { claimed.insert(window); };
    foldIntoOwner(FoldVerdict{FoldVerdict::Kind::knownShadow, 1}, 10, claim, seats.lookup());
    foldIntoOwner(FoldVerdict{FoldVerdict::Kind::frameMatch, std::nullopt}, 11, claim, seats.lookup());
    foldIntoOwner(FoldVerdict{FoldVerdict::Kind::sizeMatch, 9}, 12, claim, seats.lookup());
    foldIntoOwner(FoldVerdict::newSeat(), 13, claim, seats.lookup());
    EXPECT_EQ(claimed, (WindowNumberSet{10, 11, 12}));
    EXPECT_EQ(seats.former, (std::map<platform::WindowNumber, WindowNumberSet>{{1, {10}}, {2, {}}}));
}

TEST(TabFoldingTest, MergesApplyInOrderOnlyToOwnersStillSeated) {
    Seats seats{{{1, {}}}};
    TabMergeLedger merges;
    merges.note(20, 1);
    merges.note(21, std::nullopt);
    // Its owner was released in the same round.
    merges.note(22, 7);
    merges.note(23, 1);
    merges.apply(seats.lookup());
    EXPECT_EQ(seats.former, (std::map<platform::WindowNumber, WindowNumberSet>{{1, {20, 23}}}));
}

TEST(TabFoldingTest, APhantomHealsOnlyIntoTheSingleSeatAccessibilityReported) {
    const std::vector<PhantomHealOwner::Candidate> seats{{"a", 1}, {"b", 2}, {"c", 3}};
    const auto single = PhantomHealOwner::find(seats, {2, 9});
    EXPECT_EQ(single.owner, (PhantomHealOwner::Candidate{"b", 2}));
    EXPECT_EQ(single.candidateCount, 1);
    const auto ambiguous = PhantomHealOwner::find(seats, {1, 3});
    EXPECT_EQ(ambiguous.owner, std::nullopt);
    EXPECT_EQ(ambiguous.candidateCount, 2);
    EXPECT_EQ(PhantomHealOwner::find(seats, {}).candidateCount, 0);

    Seats seated{{{1, {}}, {2, {}}, {3, {}}}};
    single.heal(40, seated.lookup());
    ambiguous.heal(41, seated.lookup());
    EXPECT_EQ(seated.former,
              (std::map<platform::WindowNumber, WindowNumberSet>{{1, {}}, {2, {40}}, {3, {}}}));
}

TEST(TabFoldingTest, DiagnosticLines) {
    const std::vector<TabFoldDecision::PlacedSeat> placed{
        {100, Rect(10.9, -5.9, -800.5, 600.2), true, {7, 3}},
        {101, std::nullopt, false, {}},
    };
    EXPECT_EQ(tabFoldSplitLine(42, 200, Rect(1.5, 2.5, 300, 400), false, true, 3, placed),
              "[tabfold] 分裂点 pid=42 为 min 窗口新建座位 cg=200 b=[1,2 300x400] onScreen=false shadow=true "
              "pool=3 "
              "placed=(cg=100 min=true b=[10,-5 800x600] hist=[3, 7]) (cg=101 min=false b=[nil] hist=[])");
    EXPECT_EQ(tabFoldBoundsText(Rect(1e30, 0, 1, 1)), "9223372036854775807,0 1x1");
    EXPECT_EQ(tabHealLine(42, 200, 100), "[tabheal] 自愈 pid=42 释放幽灵座位 cg=200 归入=100");
    EXPECT_EQ(tabHealLine(42, 200, std::nullopt), "[tabheal] 自愈 pid=42 释放幽灵座位 cg=200 归入=无(歧义)");
}

} // namespace
} // namespace wrenfold
