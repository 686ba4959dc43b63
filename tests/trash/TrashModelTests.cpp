#include "platform/FinderScripting.h"
#include "trash/TrashModel.h"
#include "trash/TrashStateReducer.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Kind = FinderTrashOutcome::Kind;

std::vector<std::string> fileURLs(int count) {
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i)
        urls.push_back("file:///home/u/.local/share/Trash/files/item" + std::to_string(1000 + i));
    return urls;
}

TEST(TrashListingTests, cutsAtTheLimitAndCountsTheRest) {
    const auto listing = makeTrashListing(fileURLs(250), kTrashListingLimit);
    ASSERT_TRUE(listing.isLoaded());
    EXPECT_EQ(listing.items.size(), 200u);
    EXPECT_EQ(listing.hiddenCount, 50);
    EXPECT_EQ(listing.items.front().name, "item1000");
}

TEST(TrashListingTests, skipsWhatDoesNotParseAndKeepsAnEmptyAnswerApartFromIdle) {
    auto urls = fileURLs(3);
    urls.push_back("not a url at all %%");
    urls.push_back("https://example.com/file");
    const auto listing = makeTrashListing(urls, kTrashListingLimit);
    EXPECT_EQ(listing.items.size(), 3u);
    EXPECT_EQ(listing.hiddenCount, 0);

    const auto empty = makeTrashListing({}, kTrashListingLimit);
    EXPECT_EQ(empty, TrashListing::loaded({}, 0));
    EXPECT_NE(empty, TrashListing::idle());
    EXPECT_NE(empty, TrashListing::unavailable());
}

TEST(TrashListingTests, sortsLikeFinderAndKeepsEqualNamesInOrder) {
    const auto listing = makeTrashListing({"file:///t/b/Report10", "file:///t/B", "file:///t/Report9",
                                           "file:///t/a", "file:///t/c/Dir/", "file:///", "file:///t/x/a"},
                                          kTrashListingLimit);
    std::vector<std::string> names;
    for (const auto& item : listing.items)
        names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a", "B", "Dir", "Report9", "Report10"}));
    EXPECT_EQ(listing.items[0].url, "file:///t/a"); // equal names keep Finder's order
    EXPECT_TRUE(listing.items[3].isDirectory);
    EXPECT_FALSE(listing.items[2].isDirectory);
}

TEST(FinderTrashOutcomeTests, errorCodesMapToOutcomesAndStatuses) {
    struct Case {
        std::int32_t code;
        FinderTrashOutcome outcome;
        std::optional<FinderAutomationStatus> implied;
    };
    const Case cases[] = {
        {-1743, FinderTrashOutcome::of(Kind::denied), FinderAutomationStatus::denied},
        {-1744, FinderTrashOutcome::of(Kind::wouldPrompt), FinderAutomationStatus::notDetermined},
        {-1712, FinderTrashOutcome::of(Kind::timedOut), std::nullopt},
        {-1713, FinderTrashOutcome::of(Kind::needsInteraction), std::nullopt},
        {-600, FinderTrashOutcome::of(Kind::finderUnavailable), FinderAutomationStatus::unavailable},
        {-128, FinderTrashOutcome::of(Kind::cancelled), std::nullopt},
        {-50, FinderTrashOutcome::failed(-50), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(finderTrashOutcome(c.code), c.outcome);
        EXPECT_EQ(finderTrashOutcome(c.code).impliedStatus(), c.implied);
    }
    EXPECT_EQ(FinderTrashOutcome::count(3).impliedStatus(), FinderAutomationStatus::granted);
    EXPECT_EQ(FinderTrashOutcome::count(3).text(), "count(3)");
    EXPECT_EQ(FinderTrashOutcome::failed(-1700).text(), "failed(-1700)");
    EXPECT_EQ(finderAutomationStatus(0), FinderAutomationStatus::granted);
    EXPECT_EQ(finderAutomationStatus(-1743), FinderAutomationStatus::denied);
    EXPECT_EQ(finderAutomationStatus(-1744), FinderAutomationStatus::notDetermined);
    EXPECT_EQ(finderAutomationStatus(-600), FinderAutomationStatus::unavailable);
}

TEST(TrashMenuPlanTests, deniedOffersOnlyOpenAndEmptyingDisablesEmpty) {
    using Item = TrashMenuPlan::Item;
    EXPECT_EQ(TrashMenuPlan::items(FinderAutomationStatus::denied, false),
              (std::vector<Item>{{Item::Kind::open, true}}));
    EXPECT_EQ(TrashMenuPlan::items(FinderAutomationStatus::granted, true),
              (std::vector<Item>{{Item::Kind::open, true}, {Item::Kind::empty, false}}));
    EXPECT_EQ(TrashMenuPlan::items(FinderAutomationStatus::notDetermined, false).size(), 2u);
}

TEST(PreferredTrashWindowTests, frontTrashWindowFirstElseTheFirst) {
    using Marker = WindowMenuEntry::Marker;
    const std::vector<WindowMenuEntry> entries{
        {"w1", "Documents", Marker::front}, {"w2", "Trash", Marker::none}, {"w3", "Trash", Marker::front}};
    EXPECT_EQ(preferredTrashWindowID(entries, trashDisplayNames()), "w3");
    EXPECT_EQ(preferredTrashWindowID({entries[0], entries[1]}, trashDisplayNames()), "w2");
    EXPECT_EQ(preferredTrashWindowID(entries, {}), std::nullopt);
}

// ---- The reducer

TEST(TrashStateReducerTests, aKnownResultShowsAtOnceOnlyWhenGrantedAndAlone) {
    TrashStateReducer reducer;
    reducer.observePermission(FinderAutomationStatus::granted);
    auto id = reducer.beginMutation();
    EXPECT_EQ(reducer.finishMutation(id, true), TrashRefreshSource::postMutation(true));
    EXPECT_TRUE(reducer.isFull());

    TrashStateReducer undecided;
    undecided.observePermission(FinderAutomationStatus::notDetermined);
    id = undecided.beginMutation();
    EXPECT_EQ(undecided.finishMutation(id, true), TrashRefreshSource::external());
    EXPECT_FALSE(undecided.isFull());

    // Overlapping changes: only the last finish asks, and for a plain read.
    const auto first = reducer.beginMutation();
    const auto second = reducer.beginMutation();
    EXPECT_EQ(reducer.finishMutation(first, false), std::nullopt);
    EXPECT_EQ(reducer.finishMutation(second, false), TrashRefreshSource::external());
    EXPECT_TRUE(reducer.isFull());
}

TEST(TrashStateReducerTests, resetDropsChangesInFlightAndIdsGoOn) {
    TrashStateReducer reducer;
    reducer.observePermission(FinderAutomationStatus::granted);
    const auto id = reducer.beginMutation();
    reducer.reset();
    EXPECT_EQ(reducer.finishMutation(id, true), std::nullopt);
    EXPECT_FALSE(reducer.isFull());
    EXPECT_GT(reducer.beginMutation(), id);
}

TEST(TrashStateReducerTests, readsFromAnOlderEpochOrDuringAChangeAreIgnored) {
    TrashStateReducer reducer;
    const auto epoch = reducer.epoch();
    const auto id = reducer.beginMutation();
    reducer.applyReadOutcome(FinderTrashOutcome::count(3), reducer.epoch(), TrashRefreshSource::external());
    EXPECT_FALSE(reducer.isFull()); // a change is in flight
    reducer.finishMutation(id, std::nullopt);
    reducer.applyReadOutcome(FinderTrashOutcome::count(3), epoch, TrashRefreshSource::external());
    EXPECT_FALSE(reducer.isFull()); // started before the change
    EXPECT_EQ(reducer.status(), FinderAutomationStatus::unavailable);
}

TEST(TrashStateReducerTests, readOutcomesSetStatusAndFullness) {
    struct Case {
        FinderTrashOutcome outcome;
        TrashRefreshSource source;
        bool fullBefore;
        FinderAutomationStatus status;
        bool full;
    };
    const auto external = TrashRefreshSource::external();
    const Case cases[] = {
        {FinderTrashOutcome::count(3), external, false, FinderAutomationStatus::granted, true},
        {FinderTrashOutcome::count(0), external, true, FinderAutomationStatus::granted, false},
        // A confirming read that disagrees leaves the change's result.
        {FinderTrashOutcome::count(3), TrashRefreshSource::postMutation(false), false,
         FinderAutomationStatus::granted, false},
        {FinderTrashOutcome::of(Kind::timedOut), external, true, FinderAutomationStatus::granted, true},
        {FinderTrashOutcome::of(Kind::denied), external, true, FinderAutomationStatus::denied, false},
        {FinderTrashOutcome::of(Kind::wouldPrompt), external, true, FinderAutomationStatus::notDetermined,
         true},
        {FinderTrashOutcome::of(Kind::finderUnavailable), external, true, FinderAutomationStatus::unavailable,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome.text());
        TrashStateReducer reducer;
        reducer.observePermission(FinderAutomationStatus::granted);
        if (c.fullBefore) {
            reducer.finishMutation(reducer.beginMutation(), true);
        }
        reducer.applyReadOutcome(c.outcome, reducer.epoch(), c.source);
        EXPECT_EQ(reducer.status(), c.status);
        EXPECT_EQ(reducer.isFull(), c.full);
    }
}

TEST(TrashStateReducerTests, deniedAlwaysShowsEmpty) {
    TrashStateReducer reducer;
    reducer.observePermission(FinderAutomationStatus::granted);
    reducer.finishMutation(reducer.beginMutation(), true);
    reducer.applyReadStatus(FinderAutomationStatus::denied, reducer.epoch());
    EXPECT_FALSE(reducer.isFull());
    EXPECT_EQ(reducer.status(), FinderAutomationStatus::denied);
}

} // namespace
} // namespace wrenfold
