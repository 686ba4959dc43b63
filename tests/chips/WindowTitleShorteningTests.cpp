#include "chips/WindowTitleGroup.h"
#include "chips/WindowTitleShortening.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Titles = std::vector<std::string>;

struct ShorteningCase {
    const char* name;
    Titles titles;
    Titles expected;
};

// Both passes as the strip runs them: the prefix first, the suffix on its result.
Titles shortened(const Titles& titles) {
    return trimCommonTitleSuffix(trimCommonTitlePrefix(titles));
}

const std::vector<ShorteningCase>& shorteningCases() {
    static const std::vector<ShorteningCase> cases = {
        {"em dash prefix", {"Docs \u2014 Alpha", "Docs \u2014 Beta"}, {"Alpha", "Beta"}},
        // The common prefix "Proj - Su" ends inside a word; the cut stops after its last separator.
        {"prefix ending inside a word", {"Proj - Sub", "Proj - Sup"}, {"Sub", "Sup"}},
        {"last separator of the prefix wins", {"Proj - Sub - A", "Proj - Sub - B"}, {"A", "B"}},
        {"no separator", {"Alpha1", "Alpha2"}, {"Alpha1", "Alpha2"}},
        {"separators outside the shared parts", {"Win-1 x", "Win 2 x"}, {"Win-1 x", "Win 2 x"}},
        // ": " ends after ":" and wins over it.
        {"colon and space", {"A: x", "A: y"}, {"x", "y"}},
        {"a title would be blank",
         {"Docs \u2014 ", "Docs \u2014 Beta"},
         {"Docs \u2014 ", "Docs \u2014 Beta"}},
        {"suffix", {"Report \u2014 Viewer", "Summary \u2014 Viewer"}, {"Report", "Summary"}},
        {"suffix starting inside a word", {"Tex - App", "Box - App"}, {"Tex", "Box"}},
        {"identical without separator", {"Inbox", "Inbox"}, {"Inbox", "Inbox"}},
        {"identical with separator", {"A - B", "A - B"}, {"B", "B"}},
        {"prefix then suffix", {"P \u2014 a \u2014 Viewer", "P \u2014 b \u2014 Viewer"}, {"a", "b"}},
        {"three titles", {"X | one", "X | two", "X | three"}, {"one", "two", "three"}},
        {"fullwidth colon", {"\u30D7\u30ED\uFF1A\u4E00", "\u30D7\u30ED\uFF1A\u4E8C"}, {"\u4E00", "\u4E8C"}},
        // A family emoji is one character: the prefix must not split its joiner sequence.
        {"emoji stay whole",
         {"\U0001F468\u200D\U0001F469\u200D\U0001F467 - Alpha",
          "\U0001F468\u200D\U0001F469\u200D\U0001F467 - Beta"},
         {"Alpha", "Beta"}},
        // "e" + combining acute and "e" + combining grave share no character, so there is no common prefix.
        {"combining marks differ", {"e\u0301 - x", "e\u0300 - y"}, {"e\u0301 - x", "e\u0300 - y"}},
        // A separator followed by a combining mark is another character, not a separator.
        {"separator carrying a mark", {"A -\u0301 x", "A -\u0301 y"}, {"A -\u0301 x", "A -\u0301 y"}},
        // Composed and decomposed forms of one letter are the same character.
        {"canonically equal prefix", {"Caf\u00E9 \u2014 a", "Cafe\u0301 \u2014 b"}, {"a", "b"}},
        {"right-to-left text",
         {"\u05DE\u05E1\u05DE\u05DA - \u05D0", "\u05DE\u05E1\u05DE\u05DA - \u05D1"},
         {"\u05D0", "\u05D1"}},
    };
    return cases;
}

TEST(WindowTitleShorteningTests, CutsTheSharedPartOnlyAtASeparatorAndNeverLeavesATitleBlank) {
    for (const auto& c : shorteningCases()) {
        EXPECT_EQ(shortened(c.titles), c.expected) << c.name;
    }
}

// A group kept from one change to the next, which cuts only the titles that changed, labels its chips
// exactly as both passes over all of its titles do, whatever came and went before.
TEST(WindowTitleGroupTests, LabelsAsBothPassesOverAllTitlesAfterEveryChange) {
    const auto alone = [](const std::string& title, const std::string&) { return title; };
    for (const auto& c : shorteningCases()) {
        WindowTitleGroup group;
        Titles titles;
        const auto expectBothPasses = [&](const char* step) {
            std::vector<WindowTitleGroup::Chip> chips;
            for (const auto& title : titles) {
                chips.push_back({title, "App"});
            }
            EXPECT_EQ(group.labels(chips, alone), titles.size() > 1 ? shortened(titles) : titles)
                << c.name << ": " << step;
        };
        for (const auto& title : c.titles) {
            titles.push_back(title);
            expectBothPasses("a title came");
        }
        titles.front() = "Other";
        expectBothPasses("the first retitled, ending the shared part");
        titles.front() = c.titles.front();
        expectBothPasses("the first retitled back");
        titles.insert(titles.begin() + 1, titles.back());
        expectBothPasses("a copy of the last opened second");
        titles.push_back(" \n");
        expectBothPasses("a blank title came");
        titles.pop_back();
        expectBothPasses("the blank title went");
        titles.insert(titles.begin(), c.titles.back() + " \u2014 more");
        expectBothPasses("a longer title opened first");
        titles.erase(titles.begin());
        expectBothPasses("the first went");
        titles.erase(titles.begin());
        expectBothPasses("the first went again");
        while (!titles.empty()) {
            titles.pop_back();
            expectBothPasses("the last went");
        }
    }
}

TEST(WindowTitleGroupTests, ATitleArrivingAmongManyIsTheOnlyOneShortenedAgain) {
    WindowTitleGroup group;
    int shortenedAlone = 0;
    const auto alone = [&](const std::string& title, const std::string&) {
        ++shortenedAlone;
        return title;
    };
    Titles titles;
    for (int i = 0; i < 300; ++i) {
        titles.push_back("Project \u2014 Document " + std::to_string(i));
    }
    const auto chipsOf = [](const Titles& all) {
        std::vector<WindowTitleGroup::Chip> chips;
        for (const auto& title : all) {
            chips.push_back({title, "App"});
        }
        return chips;
    };
    group.labels(chipsOf(titles), alone);
    titles.insert(titles.begin() + 150, "Project \u2014 Notes");
    shortenedAlone = 0;
    const auto& labels = group.labels(chipsOf(titles), alone);
    EXPECT_EQ(shortenedAlone, 1);
    EXPECT_EQ(labels[150], "Notes");
    EXPECT_EQ(labels[300], "Document 299");
}

TEST(WindowTitleShorteningTests, TheSeparatorEndingFurthestRightIsFoundAndTiesGoToTheTableOrder) {
    EXPECT_EQ(lastTitleSeparatorRange("A: x"), (TitleSeparatorRange{1, 3}));
    // " - " and "-" end at the same place; " - " comes first in the table.
    EXPECT_EQ(lastTitleSeparatorRange("a - b"), (TitleSeparatorRange{1, 4}));
    EXPECT_EQ(lastTitleSeparatorRange("a-b - c"), (TitleSeparatorRange{3, 6}));
    EXPECT_EQ(lastTitleSeparatorRange("plain"), std::nullopt);
    EXPECT_TRUE(allTitlesNonBlank({}));
    EXPECT_FALSE(allTitlesNonBlank({"a", " \n\t"}));
}

} // namespace
} // namespace wrenfold
