#include "model/WindowTitleSettle.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wrenfold;

namespace {

using Held = std::map<std::string, std::string>;

// Chip "c" titled A at 0 s, then B, C, D, E one second apart.
WindowTitleSettle flappedToE() {
    WindowTitleSettle settle;
    settle.update({{"c", "A"}}, 0.0);
    for (auto [title, at] : {std::pair{"B", 1.0}, {"C", 2.0}, {"D", 3.0}})
        EXPECT_EQ(settle.update({{"c", title}}, at), Held{});
    EXPECT_EQ(settle.update({{"c", "E"}}, 4.0), (Held{{"c", "D"}})) << "the fourth change within 6 s is held";
    return settle;
}

TEST(WindowTitleSettle, AFourthQuickChangeIsHeldUntilTwoQuietSeconds) {
    WindowTitleSettle settle = flappedToE();
    EXPECT_EQ(settle.nextReleaseTime(), 6.0);
    EXPECT_EQ(settle.update({{"c", "E"}}, 5.9), (Held{{"c", "D"}}));
    EXPECT_EQ(settle.update({{"c", "E"}}, 6.0), Held{});
    EXPECT_EQ(settle.nextReleaseTime(), std::nullopt);
}

TEST(WindowTitleSettle, ChangesOutsideTheMemoryWindowAreForgotten) {
    WindowTitleSettle settle;
    settle.update({{"c", "A"}}, 0.0);
    for (auto [title, at] : {std::pair{"B", 1.0}, {"C", 2.0}, {"D", 3.0}})
        settle.update({{"c", title}}, at);
    EXPECT_EQ(settle.update({{"c", "E"}}, 7.5), Held{}) << "only the changes at 2 and 3 s are within 6 s";
}

TEST(WindowTitleSettle, ReturningToTheHeldTitleEndsTheHold) {
    WindowTitleSettle settle = flappedToE();
    EXPECT_EQ(settle.update({{"c", "D"}}, 4.5), Held{});
    EXPECT_EQ(settle.nextReleaseTime(), std::nullopt);
}

TEST(WindowTitleSettle, KeepsHoldingWhileTheTitleKeepsChanging) {
    WindowTitleSettle settle = flappedToE();
    for (auto [title, at] : {std::pair{"F", 5.0}, {"G", 6.0}, {"H", 7.0}}) {
        EXPECT_EQ(settle.update({{"c", title}}, at), (Held{{"c", "D"}})) << title;
    }
    EXPECT_EQ(settle.update({{"c", "H"}}, 8.9), (Held{{"c", "D"}}));
    EXPECT_EQ(settle.nextReleaseTime(), 9.0);
    EXPECT_EQ(settle.update({{"c", "H"}}, 9.0), Held{});
}

TEST(WindowTitleSettle, AChipThatLeavesStartsAgainWithoutHistory) {
    WindowTitleSettle settle = flappedToE();
    EXPECT_EQ(settle.update({{"other", "X"}}, 4.1), Held{});
    EXPECT_EQ(settle.nextReleaseTime(), std::nullopt);
    settle.update({{"c", "A"}}, 4.2);
    for (auto [title, at] : {std::pair{"B", 4.3}, {"C", 4.4}, {"D", 4.5}}) {
        EXPECT_EQ(settle.update({{"c", title}}, at), Held{}) << title;
    }
    EXPECT_EQ(settle.update({{"c", "E"}}, 4.6), (Held{{"c", "D"}}));
}

TEST(WindowTitleSettle, ChipsAreHeldIndependently) {
    WindowTitleSettle settle = flappedToE();
    EXPECT_EQ(settle.update({{"c", "E"}, {"fresh", "Inbox"}}, 4.5), (Held{{"c", "D"}}));
}

TEST(WindowTitleSettle, EachChipKeepsItsOwnHistoryWhileOthersComeAndGo) {
    // "m" is held (shows D, titled E) and "t" has changed three times when the other chips change.
    struct Case {
        const char* name;
        std::vector<std::string> others; // the chips beside "m", in id order
    };
    const std::vector<Case> cases{
        {"the same chips", {"b", "t"}},
        {"one added first", {"a", "b", "t"}},
        {"one added beside", {"b", "l", "t"}},
        {"one added last", {"b", "t", "u"}},
        {"the first gone", {"t"}},
        {"the last gone", {"b"}},
        {"all others replaced", {"a", "z"}},
        {"several added and one gone", {"a", "c", "l", "n", "t", "u"}},
    };
    for (const auto& [name, others] : cases) {
        SCOPED_TRACE(name);
        WindowTitleSettle settle;
        settle.update({{"b", "x"}, {"m", "A"}, {"t", "A"}}, 0.0);
        for (auto [title, at] : {std::pair{"B", 1.0}, {"C", 2.0}, {"D", 3.0}})
            settle.update({{"b", "x"}, {"m", title}, {"t", title}}, at);
        EXPECT_EQ(settle.update({{"b", "x"}, {"m", "E"}, {"t", "D"}}, 4.0), (Held{{"m", "D"}}));

        const bool keepsT = std::ranges::count(others, std::string("t")) == 1;
        // Every chip in id order: "m" sorts between "l" and "n".
        const auto titles = [&](std::string_view otherTitle, std::string_view tTitle) {
            std::vector<WindowTitleSettle::ChipTitle> chips;
            for (const auto& id : others) {
                if (id > "m" && (chips.empty() || chips.back().first < "m"))
                    chips.emplace_back("m", "E");
                chips.emplace_back(id, id == "t" ? tTitle : otherTitle);
            }
            if (chips.empty() || chips.back().first < "m")
                chips.emplace_back("m", "E");
            return chips;
        };
        EXPECT_EQ(settle.update(titles("x", "D"), 4.5), (Held{{"m", "D"}}));
        // A chip that came has no earlier changes: only "t", on its fourth, is held.
        Held held{{"m", "D"}};
        if (keepsT)
            held.emplace("t", "D");
        EXPECT_EQ(settle.update(titles("y", "E"), 5.0), held);
        EXPECT_EQ(settle.nextReleaseTime(), 6.0);
        held.erase("m");
        EXPECT_EQ(settle.updateChanged({}, 6.0), held)
            << "the hold of m ends two quiet seconds after its change";
    }
}

TEST(WindowTitleSettle, ACanonicallyEquivalentTitleIsNoChange) {
    WindowTitleSettle settle;
    settle.update({{"c", "Caf\u00e9"}}, 0.0);
    EXPECT_EQ(settle.update({{"c", "Cafe\u0301"}}, 1.0), Held{});
    for (auto [title, at] : {std::pair{"B", 2.0}, {"C", 3.0}, {"D", 4.0}}) {
        EXPECT_EQ(settle.update({{"c", title}}, at), Held{}) << "only three changes so far: " << title;
    }
}

TEST(WindowTitleSettle, TimerDelayIsNeverShorterThanFiftyMilliseconds) {
    EXPECT_DOUBLE_EQ(WindowTitleSettle::timerDelay(6.0, 4.0), 2.05);
    EXPECT_DOUBLE_EQ(WindowTitleSettle::timerDelay(6.0, 6.0), 0.05);
    EXPECT_DOUBLE_EQ(WindowTitleSettle::timerDelay(6.0, 9.0), 0.05);
}

} // namespace

TEST(WindowTitleSettle, ChangesThatDoNotFitTheKnownChipsLeaveEverythingToTheWholeUpdate) {
    using Changes = WindowTitleSettle::ChipChanges;
    const std::vector<std::pair<const char*, Changes>> cases{
        {"an unknown chip retitled", {.retitled = {{"c", "F"}, {"other", "X"}}}},
        {"an unknown chip left", {.left = {"other"}, .retitled = {{"c", "F"}}}},
        {"a known chip came", {.came = {{"c", "F"}}}},
        {"a chip came twice", {.came = {{"new", "X"}, {"new", "Y"}}, .retitled = {{"c", "F"}}}},
        {"a chip left and was retitled", {.left = {"c"}, .retitled = {{"c", "F"}}}},
    };
    for (const auto& [name, changes] : cases) {
        SCOPED_TRACE(name);
        WindowTitleSettle settle = flappedToE();
        EXPECT_EQ(settle.updateChanged(changes, 6.5), std::nullopt);
        EXPECT_EQ(settle.nextReleaseTime(), 6.0) << "not even the known chip's hold was touched";
        EXPECT_EQ(settle.updateChanged({.came = {{"new", "X"}}}, 6.5), Held{});
    }
}
