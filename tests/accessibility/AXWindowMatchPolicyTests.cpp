#include "accessibility/AXElementCache.h"
#include "accessibility/AXWindowMatchPolicy.h"

#include <gtest/gtest.h>

using namespace wrenfold;
using Candidate = AXWindowMatchPolicy::Candidate;
using platform::Rect;

namespace {

const Rect kFrame(100, 100, 800, 600);

struct MatchPolicyCase {
    const char* name;
    std::optional<std::string> title;
    std::optional<Rect> bounds;
    std::vector<Candidate> candidates;
    std::optional<std::size_t> expected;
};

TEST(AXWindowMatchPolicy, PicksTheOneLowestScore) {
    const MatchPolicyCase cases[] = {
        {"same title beats a containing one",
         "Inbox",
         kFrame,
         {{"Inbox — Mail", kFrame}, {"  INBOX ", kFrame}},
         1},
        {"containment either way scores 25 plus frame",
         "Inbox — Mail (3)",
         kFrame,
         {{"Inbox — Mail", kFrame.offsetBy(24, 0)}, {"Drafts", kFrame}},
         0},
        {"identical twins tie", "Inbox", kFrame, {{"Inbox", kFrame}, {"inbox", kFrame}}, std::nullopt},
        {"25 points off in x is dropped", "Inbox", kFrame, {{"Inbox", kFrame.offsetBy(25, 0)}}, std::nullopt},
        {"10.6 points off scores 10, beating 11",
         "Inbox",
         kFrame,
         {{"Inbox", kFrame.offsetBy(11, 0)}, {"Inbox", kFrame.offsetBy(10.6, 0)}},
         1},
        {"untitled candidate is dropped for a title",
         "Inbox",
         std::nullopt,
         {{std::nullopt, kFrame}, {"Inbox", std::nullopt}},
         1},
        {"frameless candidate is dropped for bounds",
         std::nullopt,
         kFrame,
         {{"A", std::nullopt}, {"B", kFrame}},
         1},
        {"nothing expected, one candidate", std::nullopt, std::nullopt, {{"A", kFrame}}, 0},
        {"nothing expected, two candidates",
         std::nullopt,
         std::nullopt,
         {{"A", kFrame}, {"B", kFrame}},
         std::nullopt},
        {"an empty expected title matches no other title",
         "",
         std::nullopt,
         {{"Inbox", kFrame}},
         std::nullopt},
        {"no candidates", "Inbox", kFrame, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AXWindowMatchPolicy::bestMatchIndex(c.title, c.bounds, c.candidates), c.expected) << c.name;
    }
}

TEST(AXElementCache, KeysByProcessAndWindowNumber) {
    AXElementCache cache;
    const platform::AXElement a(401, platform::AXElement::Kind::window, 1);
    const platform::AXElement b(401, platform::AXElement::Kind::window, 2);
    const platform::AXElement other(402, platform::AXElement::Kind::window, 3);
    cache.store(a, 401, 11);
    cache.store(b, 401, 12);
    cache.store(other, 402, 11);
    cache.store(a, 0, 11);
    EXPECT_EQ(cache.element(401, 11), a);
    EXPECT_EQ(cache.element(0, 11), std::nullopt) << "pid below 1";
    EXPECT_EQ(cache.element(401, 0), std::nullopt) << "window number 0";

    cache.store(b, 401, 11);
    EXPECT_EQ(cache.element(401, 11), b) << "a store replaces";

    cache.prune(401, {12});
    EXPECT_EQ(cache.element(401, 11), std::nullopt);
    EXPECT_EQ(cache.element(401, 12), b);
    cache.prune(401, {});
    EXPECT_EQ(cache.element(401, 12), std::nullopt);
    EXPECT_EQ(cache.element(402, 11), other) << "other processes untouched";

    cache.store(a, 402, 12);
    cache.remove(402, 12);
    EXPECT_EQ(cache.element(402, 12), std::nullopt);
    cache.removeAll(402);
    EXPECT_EQ(cache.element(402, 11), std::nullopt);
}

} // namespace
