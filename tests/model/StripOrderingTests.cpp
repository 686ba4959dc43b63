#include "model/StripOrdering.h"

#include <gtest/gtest.h>

using namespace wrenfold;

namespace {

using Order = std::vector<std::string>;
using Reason = StripOrdering::PlacementReason;
using Placement = StripOrdering::Placement;

TEST(StripOrdering, PlaceWithoutKeysAppendsEveryNewChipAtTheTail) {
    const auto result = StripOrdering::place({}, {"a", "b", "c"}, {}, {}, {});
    EXPECT_EQ(result.order, (Order{"a", "b", "c"}));
    EXPECT_EQ(
        result.placements,
        (std::vector<Placement>{{"a", 0, Reason::tail}, {"b", 1, Reason::tail}, {"c", 2, Reason::tail}}));
}

TEST(StripOrdering, PlaceKeepsSurvivorsInTheirPreviousOrderAndDropsTheRest) {
    const auto result = StripOrdering::place({"c", "gone", "a", "b", "a"}, {"a", "b", "c"}, {}, {}, {});
    EXPECT_EQ(result.order, (Order{"c", "a", "b", "a"})) << "duplicates of the previous order stay";
    EXPECT_TRUE(result.placements.empty());
}

TEST(StripOrdering, NewWindowsLandBesideTheirApplicationInLiveOrder) {
    const StripOrdering::AppKeys keys{{"x", "X"},        {"y", "Y"},        {"mail1", "mail"},
                                      {"mail2", "mail"}, {"mail3", "mail"}, {"z", "Z"}};
    const auto result = StripOrdering::place({"x", "y", "mail1", "z"},
                                             {"x", "mail2", "y", "mail1", "mail3", "z"}, keys, {}, {});
    EXPECT_EQ(result.order, (Order{"x", "y", "mail1", "mail2", "mail3", "z"}));
    EXPECT_EQ(result.placements, (std::vector<Placement>{{"mail2", 3, Reason::sameAppSibling},
                                                         {"mail3", 4, Reason::sameAppSibling}}));
}

TEST(StripOrdering, HeadPreferredChipsGoFirstOrAfterTheLastHeadPreferredChip) {
    const StripOrdering::AppKeys keys{{"f1", "finder"}, {"t1", "trash"}, {"x", "X"}, {"t2", "terminal"}};
    const StripOrdering::KeySet head{"finder", "terminal"};
    auto result = StripOrdering::place({"x"}, {"x", "f1"}, keys, head, {});
    EXPECT_EQ(result.order, (Order{"f1", "x"}));
    EXPECT_EQ(result.placements, (std::vector<Placement>{{"f1", 0, Reason::headPreferred}}));

    result = StripOrdering::place({"f1", "x"}, {"f1", "x", "t2"}, keys, head, {});
    EXPECT_EQ(result.order, (Order{"f1", "t2", "x"}));
    EXPECT_EQ(result.placements, (std::vector<Placement>{{"t2", 1, Reason::headPreferred}}));
}

TEST(StripOrdering, EachPlacementsIndexIsWhereItWentInTheOrderAsItStoodThen) {
    // The kept head-preferred chip is not first, later chips land before earlier ones, and every reason
    // occurs once.
    const StripOrdering::AppKeys keys{{"a1", "A"},  {"b1", "B"}, {"h1", "H"}, {"n1", "N"},
                                      {"h2", "H2"}, {"c1", "C"}, {"a2", "A"}};
    const auto result = StripOrdering::place({"a1", "b1", "h1"}, {"a1", "b1", "h1", "n1", "h2", "c1", "a2"},
                                             keys, {"H", "H2"}, {{"A", 3}, {"C", 4}});
    EXPECT_EQ(result.order, (Order{"a1", "a2", "c1", "b1", "h1", "h2", "n1"}));
    EXPECT_EQ(result.placements, (std::vector<Placement>{{"n1", 3, Reason::tail},
                                                         {"h2", 3, Reason::headPreferred},
                                                         {"c1", 1, Reason::stableKeptRank},
                                                         {"a2", 1, Reason::sameAppSibling}}));
}

TEST(StripOrdering, KeptRanksPlaceChipsAmongTheRankedOnes) {
    const StripOrdering::AppKeys keys{{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"},
                                      {"e", "E"}, {"h", "H"}, {"n", "N"}};
    const StripOrdering::KeptRanks ranks{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 5}};
    struct Case {
        const char* name;
        Order previous;
        std::string chip;
        StripOrdering::KeySet head;
        StripOrdering::KeptRanks ranks;
        Order expected;
        std::int64_t index;
    } cases[] = {
        {"after the last chip ranked no higher", {"a", "c"}, "b", {}, ranks, {"a", "b", "c"}, 1},
        {"before the first ranked chip when all rank higher",
         {"n", "d", "e"},
         "a",
         {},
         ranks,
         {"n", "a", "d", "e"},
         1},
        {"after the last head-preferred chip when nothing is ranked",
         {"h", "n"},
         "b",
         {"H"},
         ranks,
         {"h", "b", "n"},
         1},
        {"first when nothing is ranked or head-preferred", {"n"}, "b", {}, ranks, {"b", "n"}, 0},
        {"first in an empty order", {}, "b", {}, ranks, {"b"}, 0},
        {"negative ranks compare as signed",
         {"a", "b"},
         "c",
         {},
         {{"A", 0}, {"B", 1}, {"C", -1}},
         {"c", "a", "b"},
         0},
    };
    for (const Case& c : cases) {
        Order live = c.previous;
        live.push_back(c.chip);
        const auto result = StripOrdering::place(c.previous, live, keys, c.head, c.ranks);
        EXPECT_EQ(result.order, c.expected) << c.name;
        EXPECT_EQ(result.placements, (std::vector<Placement>{{c.chip, c.index, Reason::stableKeptRank}}))
            << c.name;
    }
}

TEST(StripOrdering, MoveChips) {
    const Order order{"a", "b", "c", "d", "e"};
    struct Case {
        const char* name;
        Order ids;
        std::optional<std::string> anchor;
        bool after;
        Order expected;
    } cases[] = {
        {"block before the anchor", {"d", "b"}, "a", false, {"d", "b", "a", "c", "e"}},
        {"block after the anchor", {"a", "b"}, "d", true, {"c", "d", "a", "b", "e"}},
        {"no anchor: to the end in the given order",
         {"c", "a"},
         std::nullopt,
         false,
         {"b", "d", "e", "c", "a"}},
        {"unknown ids are ignored", {"x", "b"}, "e", true, {"a", "c", "d", "e", "b"}},
        {"anchor inside the block", {"b", "c"}, "c", false, order},
        {"anchor missing from the order", {"b"}, "x", false, order},
        {"nothing to move", {"x"}, "a", false, order},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripOrdering::moveChips(order, c.ids, c.anchor, c.after), c.expected) << c.name;
    }
}

TEST(StripOrdering, MoveChip) {
    const Order order{"a", "b", "c"};
    EXPECT_EQ(StripOrdering::moveChip(order, "a", "c", true), (Order{"b", "c", "a"}));
    EXPECT_EQ(StripOrdering::moveChip(order, "a", "c", false), (Order{"b", "a", "c"}));
    EXPECT_EQ(StripOrdering::moveChip(order, "c", "a", false), (Order{"c", "a", "b"}));
    EXPECT_EQ(StripOrdering::moveChip(order, "b", "b", true), order);
    EXPECT_EQ(StripOrdering::moveChip(order, "x", "a", true), order);
    EXPECT_EQ(StripOrdering::moveChip(order, "a", "x", true), order);
    EXPECT_EQ(StripOrdering::moveChip({"a", "b", "a", "c"}, "a", "c", true), (Order{"b", "c", "a"}))
        << "every occurrence moves as one";
}

TEST(StripOrdering, FormerPlace) {
    using Anchor = std::optional<std::pair<std::string, bool>>;
    const Order earlier{"a", "b", "c", "d"};
    struct Case {
        const char* name;
        Order order;
        std::string chip;
        Anchor expected;
    } cases[] = {
        {"before the chip that followed it", {"a", "c", "d", "b"}, "b", std::pair("c", false)},
        {"the next one left when its follower is gone", {"a", "d", "b"}, "b", std::pair("d", false)},
        {"after the one before it when none that followed is left",
         {"b", "a", "x"},
         "b",
         std::pair("a", true)},
        {"no neighbour left", {"b", "x"}, "b", std::nullopt},
        {"not in the earlier order", {"x", "a"}, "x", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripOrdering::formerPlace(earlier, c.order, c.chip), c.expected) << c.name;
    }
}

TEST(StripOrdering, PersistableChipIDs) {
    const Order order{"tabgrp-812-s3", "app-com.example.mail",     "app-com.example.notes", "cgw-4711",
                      "app-",          "pinned:/Users/a/Downloads"};
    EXPECT_EQ(StripOrdering::persistableChipIDs(order, {"com.example.mail"}),
              (Order{"tabgrp-812-s3", "app-com.example.mail"}));
    EXPECT_EQ(StripOrdering::persistableChipIDs(order, {""}), (Order{"tabgrp-812-s3", "app-"}));
}

TEST(StripOrdering, PlacementReasonRawValues) {
    EXPECT_EQ(rawValue(Reason::sameAppSibling), "sameAppSibling");
    EXPECT_EQ(rawValue(Reason::stableKeptRank), "stableKeptRank");
    EXPECT_EQ(kPlacementReasonRawValues.fromRawValue("headPreferred"), Reason::headPreferred);
    EXPECT_EQ(kPlacementReasonRawValues.fromRawValue("Tail"), std::nullopt);
}

} // namespace
