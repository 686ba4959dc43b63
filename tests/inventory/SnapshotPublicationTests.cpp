#include "inventory/SnapshotPublication.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {
namespace {

WindowRecord window(platform::WindowNumber number, std::string title) {
    WindowRecord record;
    record.id = WindowID::forWindowNumber(number);
    record.title = std::move(title);
    record.windowNumber = number;
    record.groupID = record.id.rawValue;
    return record;
}

using Records = std::vector<WindowRecord>;

VuzeSnapshot snapshotOf(const Records& records) {
    VuzeSnapshot snapshot;
    for (const auto& record : records) {
        snapshot.windows.emplace(record.id, record);
        snapshot.orderedWindowIDs.push_back(record.id);
    }
    return snapshot;
}

// Rebuilds with these records, as the tracker does after a change; true when the newest state changed.
bool rebuild(SnapshotPublication& publication, const Records& records) {
    auto update = publication.rebuild();
    for (const auto& record : records)
        update.add(record);
    return update.finish();
}

struct PublishedAfter {
    const char* name;
    // One or more rebuilds before the publication.
    std::vector<Records> rebuilds;
    bool changed;
    bool windowSetChanged;
    // The windows rewritten in place, when nothing else changed.
    std::optional<std::vector<platform::WindowNumber>> inPlace = std::nullopt;
};

WindowRecord joining(WindowRecord record, const std::string& groupID) {
    record.groupID = groupID;
    return record;
}

// Every case starts from 1 "One", 2 "Two" published.
TEST(SnapshotPublicationTest, APublicationHoldsExactlyTheLastRebuildAndSaysWhatChanged) {
    const Records start{window(1, "One"), window(2, "Two")};
    const std::vector<PublishedAfter> cases{
        {"nothing", {start}, false, false},
        {"one retitled", {{window(1, "One"), window(2, "Renamed")}}, true, false, {{2}}},
        {"both retitled", {{window(1, "Uno"), window(2, "Dos")}}, true, false, {{1, 2}}},
        {"one joins the other's group",
         {{window(1, "One"), joining(window(2, "Two"), "cgw-1")}},
         true,
         false},
        {"retitled and back", {{window(1, "Changed"), window(2, "Two")}, start}, false, false},
        {"reordered", {{window(2, "Two"), window(1, "One")}}, true, false},
        {"one closed", {{window(1, "One")}}, true, true},
        {"one opened", {{window(1, "One"), window(2, "Two"), window(3, "Three")}}, true, true},
        {"opened then closed",
         {{window(1, "One"), window(2, "Two"), window(3, "Three")}, start},
         false,
         false},
        {"closed then back retitled",
         {{window(1, "One")}, {window(1, "One"), window(2, "Back")}},
         true,
         false,
         {{2}}},
        {"all closed", {{}}, true, true},
    };
    for (const auto& testCase : cases) {
        SnapshotPublication publication;
        rebuild(publication, start);
        publication.publish();
        ASSERT_EQ(publication.published(), snapshotOf(start));

        for (const auto& records : testCase.rebuilds)
            rebuild(publication, records);
        const auto expected = snapshotOf(testCase.rebuilds.back());
        // Readers keep the published state until the publication; the newest one is there to read.
        EXPECT_EQ(publication.published(), snapshotOf(start)) << testCase.name;
        EXPECT_EQ(publication.newest(), expected) << testCase.name;

        const auto outcome = publication.publish();
        EXPECT_EQ(publication.published(), expected) << testCase.name;
        EXPECT_EQ(outcome.changed, testCase.changed) << testCase.name;
        EXPECT_EQ(outcome.windowSetChanged, testCase.windowSetChanged) << testCase.name;
        std::optional<std::vector<WindowID>> inPlace;
        if (testCase.inPlace) {
            inPlace.emplace();
            for (const auto number : *testCase.inPlace)
                inPlace->push_back(WindowID::forWindowNumber(number));
        }
        EXPECT_EQ(outcome.changedInPlace, inPlace) << testCase.name;
        EXPECT_FALSE(publication.hasPendingChanges()) << testCase.name;
    }
}

TEST(SnapshotPublicationTest, ARebuildReportsAChangeOnlyAgainstTheNewestState) {
    SnapshotPublication publication;
    EXPECT_TRUE(rebuild(publication, {window(1, "One")}));
    EXPECT_FALSE(rebuild(publication, {window(1, "One")}))
        << "unchanged since the rebuild before, unpublished";
    publication.publish();
    EXPECT_FALSE(rebuild(publication, {window(1, "One")}));
    EXPECT_FALSE(publication.hasPendingChanges());
    EXPECT_TRUE(rebuild(publication, {window(1, "Two")}));
    EXPECT_TRUE(rebuild(publication, {}));
    EXPECT_FALSE(rebuild(publication, {}));
}

TEST(SnapshotPublicationTest, AReplacedSnapshotIsPublishedAndLaterRebuildsCompareWithIt) {
    SnapshotPublication publication;
    rebuild(publication, {window(1, "One")});
    publication.publish();

    const auto other = snapshotOf({window(1, "Other"), window(5, "Five")});
    const auto replaced = publication.replace(other);
    EXPECT_TRUE(replaced.changed);
    EXPECT_TRUE(replaced.windowSetChanged);
    EXPECT_EQ(publication.published(), other);
    EXPECT_FALSE(publication.replace(publication.published()).changed);

    // The tracker's records win again at its next rebuild and publication.
    EXPECT_TRUE(rebuild(publication, {window(1, "One")}));
    EXPECT_TRUE(publication.publish().windowSetChanged);
    EXPECT_EQ(publication.published(), snapshotOf({window(1, "One")}));
}

TEST(SnapshotPublicationTest, ARewriteChangesItsRecordsOnlyAfterARebuildMadeTheNewestState) {
    SnapshotPublication publication;
    EXPECT_FALSE(publication.rewrite().has_value()) << "nothing rebuilt yet";
    rebuild(publication, {window(1, "One"), window(2, "Two")});
    publication.publish();

    auto rewrite = publication.rewrite();
    ASSERT_TRUE(rewrite.has_value());
    rewrite->add(window(1, "One"));
    EXPECT_FALSE(rewrite->finish());
    rewrite->add(window(2, "Renamed"));
    EXPECT_TRUE(rewrite->finish());
    EXPECT_EQ(publication.newest(), snapshotOf({window(1, "One"), window(2, "Renamed")}));
    EXPECT_EQ(publication.publish().changedInPlace, std::vector{WindowID::forWindowNumber(2)});

    publication.replace(snapshotOf({window(1, "Other")}));
    EXPECT_FALSE(publication.rewrite().has_value()) << "the newest state is no rebuild's";
    EXPECT_FALSE(publication.replace(publication.published()).changed);
    rebuild(publication, {window(1, "One")});
    EXPECT_TRUE(publication.rewrite().has_value());
}

} // namespace
} // namespace wrenfold
