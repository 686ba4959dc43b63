#include "platform/SharedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wrenfold::platform {
namespace {

TEST(SharedTextTest, ComparesAndHashesAsItsText) {
    // Lengths around a std::string's inline room, a common prefix, and a text that is a prefix of another.
    const std::vector<std::string> texts{"",
                                         "a",
                                         "cgw-42",
                                         "tabgrp-2001-s123",
                                         "tabgrp-2001-s1234",
                                         "tabgrp-2001-s12345",
                                         "tabgrp-2001-s1235",
                                         "app-com.example.a-very-long-bundle-identifier"};
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            SCOPED_TRACE("'" + a + "' and '" + b + "'");
            const SharedText first{a}, second{b};
            EXPECT_EQ(first == second, a == b);
            EXPECT_EQ(first < second, a < b);
            EXPECT_EQ(first <=> second, a <=> b);
            EXPECT_EQ(first == std::string_view(b), a == b);
            EXPECT_EQ(first < std::string_view(b), a < b);
            EXPECT_EQ(b == first, a == b) << "a string on the left";
        }
        const SharedText text{a};
        EXPECT_EQ(text.view(), a);
        EXPECT_EQ(text.str(), a);
        EXPECT_EQ(text.size(), a.size());
        EXPECT_EQ(text.empty(), a.empty());
        EXPECT_EQ(std::hash<SharedText>{}(text), std::hash<std::string_view>{}(a));
        std::ostringstream out;
        out << text;
        EXPECT_EQ(out.str(), a);
    }
    EXPECT_TRUE(SharedText().empty());
    EXPECT_EQ(SharedText(), SharedText(""));
    EXPECT_TRUE(SharedText("tabgrp-1-s1").starts_with("tabgrp-"));
    EXPECT_FALSE(SharedText("cgw-1").starts_with("tabgrp-"));
}

TEST(SharedTextTest, CopiesShareOneTextThatOutlivesTheOriginal) {
    std::string source = "tabgrp-2001-s1234";
    SharedText original{source};
    source.assign("changed-after-the-copy");
    SharedText copy = original;
    EXPECT_EQ(copy.view().data(), original.view().data()) << "a copy holds the same characters";
    copy = original; // written over with the text it holds
    EXPECT_EQ(copy.view().data(), original.view().data());
    SharedText assigned{"cgw-1"};
    assigned = copy;
    EXPECT_EQ(assigned.view().data(), original.view().data());
    SharedText moved = std::move(original);
    EXPECT_TRUE(original.empty()); // NOLINT(bugprone-use-after-move): a moved-from text is empty
    original = SharedText("tabgrp-9-s9");
    EXPECT_EQ(original, "tabgrp-9-s9");
    assigned = assigned; // a self-assignment keeps the text
    copy = std::move(copy);
    moved = SharedText();
    EXPECT_EQ(assigned, "tabgrp-2001-s1234");
    EXPECT_EQ(copy, "tabgrp-2001-s1234") << "the last copies keep the text after the first went";
}

TEST(SharedTextTest, KeysOrderedTablesLookedUpByViewAndHashedTables) {
    const std::set<SharedText, std::less<>> ordered{"tabgrp-3-s1", "cgw-12", "tabgrp-12-s7"};
    EXPECT_EQ(std::vector<SharedText>(ordered.begin(), ordered.end()),
              (std::vector<SharedText>{"cgw-12", "tabgrp-12-s7", "tabgrp-3-s1"}));
    EXPECT_TRUE(ordered.contains(std::string_view("tabgrp-12-s7")));
    EXPECT_FALSE(ordered.contains(std::string_view("tabgrp-12-s")));
    const std::unordered_map<SharedText, int> hashed{{"tabgrp-3-s1", 1}, {"cgw-12", 2}};
    EXPECT_EQ(hashed.at("cgw-12"), 2);
    EXPECT_FALSE(hashed.contains("cgw-13"));
    const std::map<SharedText, int, std::less<>> byText{{"b", 2}, {"a", 1}};
    EXPECT_EQ(byText.begin()->first, "a");
}

TEST(SharedTextTest, IsFoundAmongStringsAndViewsByTheRangesAlgorithms) {
    const std::vector<SharedText> ids{"cgw-1", "tabgrp-2001-s1234"};
    EXPECT_EQ(std::ranges::find(ids, std::string("tabgrp-2001-s1234")) - ids.begin(), 1);
    EXPECT_EQ(std::ranges::find(ids, std::string_view("cgw-1")) - ids.begin(), 0);
    const std::vector<std::string> strings{"cgw-1", "tabgrp-2001-s1234"};
    EXPECT_EQ(std::ranges::find(strings, SharedText("tabgrp-2001-s1234")) - strings.begin(), 1);
    EXPECT_EQ(std::ranges::find(strings, SharedText("tabgrp-2001-s123")), strings.end());
}

TEST(SharedTextTest, CopiesMadeAndDroppedOnSeveralThreadsReleaseTheTextOnce) {
    // Under AddressSanitizer a count that lost an update frees the text early or never.
    constexpr int kThreads = 4;
    std::vector<SharedText> held(kThreads * 100, SharedText("tabgrp-2001-s1234"));
    {
        const SharedText shared{"tabgrp-4242-s4242"};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&held, shared, i] {
                for (int round = 0; round < 100; ++round) {
                    SharedText copy = shared;
                    held[static_cast<std::size_t>(i * 100 + round)] = copy;
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
    }
    for (const auto& text : held)
        EXPECT_EQ(text, "tabgrp-4242-s4242");
    held.clear();
}

} // namespace
} // namespace wrenfold::platform
