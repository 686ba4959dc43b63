#include "platform/FlatMap.h"
#include "platform/FlatSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace wrenfold::platform {
namespace {

using Numbers = FlatSet<std::uint32_t>;

// One step applied to a sorted array and to a tree alike.
struct Step {
    enum class Kind { insert, insertAtEnd, erase, eraseIf, insertRange } kind;
    std::vector<std::uint32_t> values;
};

std::vector<std::uint32_t> contents(const auto& set) {
    return {set.begin(), set.end()};
}

TEST(FlatSetTest, EveryStepLeavesWhatATreeWouldHold) {
    using Kind = Step::Kind;
    const struct {
        const char* name;
        std::vector<std::uint32_t> start;
        std::vector<Step> steps;
    } cases[] = {
        {"made from values in no order, with repeats", {9, 3, 7, 3, 9, 1}, {}},
        {"insertions at the end, in the middle, before the first and of a present value",
         {},
         {{Kind::insert, {5, 10}}, {Kind::insert, {7}}, {Kind::insert, {1}}, {Kind::insert, {7, 10, 1}}}},
        {"insertions with the end as hint, out of order", {4}, {{Kind::insertAtEnd, {8, 2, 8, 6}}}},
        {"erasures of present and absent values, down to nothing",
         {1, 2, 3},
         {{Kind::erase, {2, 4}}, {Kind::erase, {1, 3}}, {Kind::erase, {3}}}},
        {"erase_if keeps what fails the predicate", {10, 11, 12, 13, 14}, {{Kind::eraseIf, {}}}},
        {"a range inserted into a set", {20, 5}, {{Kind::insertRange, {7, 20, 1, 7}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Numbers flat(c.start.begin(), c.start.end());
        std::set<std::uint32_t> tree(c.start.begin(), c.start.end());
        for (const auto& step : c.steps) {
            switch (step.kind) {
            case Kind::insert:
                for (const auto value : step.values)
                    EXPECT_EQ(flat.insert(value).second, tree.insert(value).second) << value;
                break;
            case Kind::insertAtEnd:
                for (const auto value : step.values) {
                    EXPECT_EQ(*flat.insert(flat.end(), value), value);
                    tree.insert(tree.end(), value);
                }
                break;
            case Kind::erase:
                for (const auto value : step.values)
                    EXPECT_EQ(flat.erase(value), tree.erase(value)) << value;
                break;
            case Kind::eraseIf: {
                const auto odd = [](std::uint32_t value) { return value % 2 == 1; };
                EXPECT_EQ(erase_if(flat, odd), std::erase_if(tree, odd));
                break;
            }
            case Kind::insertRange:
                flat.insert(step.values.begin(), step.values.end());
                tree.insert(step.values.begin(), step.values.end());
                break;
            }
            EXPECT_EQ(contents(flat), contents(tree));
        }
        EXPECT_EQ(contents(flat), contents(tree));
        EXPECT_EQ(flat.size(), tree.size());
        for (std::uint32_t value = 0; value <= 21; ++value) {
            EXPECT_EQ(flat.contains(value), tree.contains(value)) << value;
            EXPECT_EQ(flat.find(value) == flat.end(), tree.find(value) == tree.end()) << value;
        }
        // Equal sets are equal however they were made.
        EXPECT_EQ(flat, Numbers(contents(tree)));
    }
}

TEST(FlatSetTest, ErasingAtAPositionHandsBackTheNextValue) {
    Numbers numbers{1, 2, 3, 4};
    auto it = numbers.find(2);
    it = numbers.erase(it);
    ASSERT_NE(it, numbers.end());
    EXPECT_EQ(*it, 3u);
    EXPECT_EQ(numbers, (Numbers{1, 3, 4}));
}

TEST(FlatMapTest, MadeFromAListItHoldsWhatWritingEachEntryInTurnWould) {
    const struct {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::string>> entries;
    } cases[] = {
        {"no entries", {}},
        {"keys in no order", {{30, "c"}, {10, "a"}, {20, "b"}}},
        {"a key written again: the last write counts",
         {{5, "first"}, {2, "x"}, {5, "second"}, {9, "y"}, {5, "third"}}},
        {"a key written twice in a row", {{1, "a"}, {1, "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FlatMap<std::uint32_t, std::string> flat(c.entries);
        std::map<std::uint32_t, std::string> tree;
        FlatMap<std::uint32_t, std::string> written;
        for (const auto& [key, value] : c.entries) {
            tree[key] = value;
            written[key] = value;
        }
        using Entries = std::vector<std::pair<std::uint32_t, std::string>>;
        EXPECT_EQ(Entries(flat.begin(), flat.end()), Entries(tree.begin(), tree.end()));
        EXPECT_EQ(flat, written);
        for (std::uint32_t key = 0; key <= 31; ++key) {
            ASSERT_EQ(flat.contains(key), tree.contains(key)) << key;
            if (tree.contains(key))
                EXPECT_EQ(flat.find(key)->second, tree.at(key)) << key;
            else
                EXPECT_EQ(flat.find(key), flat.end()) << key;
        }
    }
}

// The strip's frame tables are rewritten at every layout from their slots sorted by id.
TEST(FlatMapTest, RewrittenInOrderItHoldsWhatATreeWrittenAfreshWould) {
    using Entries = std::vector<std::pair<std::string, int>>;
    const std::string longA = "app-com.example.a-long-bundle-identifier";
    const std::string longB = "app-com.example.b-long-bundle-identifier";
    const struct {
        const char* name;
        Entries entries;
    } rewrites[] = {
        {"from nothing", {{"cgw-1", 1}, {"cgw-2", 2}, {longA, 3}}},
        {"the same keys, new values", {{"cgw-1", 10}, {"cgw-2", 20}, {longA, 30}}},
        {"keys added before, between and after",
         {{"a", 0}, {"cgw-1", 1}, {"cgw-15", 15}, {"cgw-2", 2}, {longA, 3}, {longB, 4}}},
        {"keys removed", {{"cgw-15", 15}, {longB, 4}}},
        {"a run of one key: the last counts",
         {{"cgw-1", 1}, {"cgw-1", 2}, {"cgw-1", 3}, {longB, 4}, {longB, 5}}},
        {"keys replaced by others", {{"b", 1}, {"c", 2}}},
        {"to nothing", {}},
    };
    FlatMap<std::string, int> flat;
    for (const auto& [name, entries] : rewrites) {
        SCOPED_TRACE(name);
        // In key order, as the strip sorts its slots: a run of one key stays in its order.
        Entries sorted = entries;
        std::ranges::stable_sort(sorted, {}, &Entries::value_type::first);
        flat.assignSorted(sorted);
        std::map<std::string, int> tree;
        for (const auto& [key, value] : entries)
            tree[key] = value;
        EXPECT_EQ(Entries(flat.begin(), flat.end()), Entries(tree.begin(), tree.end()));
        for (const auto& [key, value] : entries)
            EXPECT_EQ(flat.at(key), tree.at(key)) << key;
    }

    // Rewritten with the keys it holds, a key keeps its storage; erasing by key and by a test leaves what a
    // tree would.
    flat.assignSorted(Entries{{longA, 2}, {longB, 3}, {"cgw-1", 1}});
    const char* storage = flat.find(longA)->first.data();
    flat.assignSorted(Entries{{longA, 5}, {longB, 6}, {"cgw-1", 4}});
    EXPECT_EQ(flat.find(longA)->first.data(), storage);
    EXPECT_EQ(flat.erase("cgw-1"), 1u);
    EXPECT_EQ(flat.erase("cgw-1"), 0u);
    EXPECT_EQ(erase_if(flat, [](const auto& entry) { return entry.second == 6; }), 1u);
    EXPECT_EQ(Entries(flat.begin(), flat.end()), (Entries{{longA, 5}}));
}

} // namespace
} // namespace wrenfold::platform
