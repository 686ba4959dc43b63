#include "panels/TaskbarScreenMenuPresentation.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Presentation = TaskbarScreenMenuPresentation;
using Selection = Presentation::Selection;
using Item = Presentation::Item;
using Header = Presentation::Header;
using Separator = Presentation::Separator;

Item option(Selection selection, std::string title, bool checked,
            std::optional<std::string> hint = std::nullopt) {
    return Item{std::move(selection), std::move(title), std::move(hint), checked};
}

const Selection kFollow{Selection::Kind::followMouse, {}};
const Selection kMirrored{Selection::Kind::allScreens, {}};
const Selection kSeparate{Selection::Kind::allScreensPerDisplay, {}};

TEST(TaskbarScreenMenu, ListsTheRowsForThreeDisplaysWithThePinnedOneChecked) {
    const auto menu = Presentation::make(TaskbarScreenPlacement::pinned({"B", "Studio"}),
                                         {{"A", "Built-in Display"}, {"B", "Studio"}, {"C", "Studio (2)"}});
    EXPECT_FALSE(menu.isHidden);
    const std::vector<Presentation::Row> expected = {
        Header{"Single-display mode"},
        option(kFollow, "Follows the pointer", false, "Hover a screen's bottom edge to switch"),
        option(Selection::screen("A"), "Pinned to Built-in Display", false),
        option(Selection::screen("B"), "Pinned to Studio", true),
        option(Selection::screen("C"), "Pinned to Studio (2)", false),
        Separator{},
        Header{"Multi-display mode"},
        option(kMirrored, "Mirrored bars", false),
        option(kSeparate, "Separate bar per display", false),
    };
    EXPECT_EQ(menu.rows, expected);
}

TEST(TaskbarScreenMenu, OneDisplayHidesTheSectionOnlyWhenFollowingThePointer) {
    const std::vector<Presentation::ConnectedScreen> one = {{"A", "Built-in Display"}};
    EXPECT_TRUE(Presentation::make(TaskbarScreenPlacement::followMouse(), one).isHidden);
    EXPECT_TRUE(Presentation::make(TaskbarScreenPlacement::followMouse(), {}).isHidden);
    const auto mirrored = Presentation::make(TaskbarScreenPlacement::allScreens(), one);
    EXPECT_FALSE(mirrored.isHidden);
    EXPECT_EQ(std::get<Item>(mirrored.rows[5]), option(kMirrored, "Mirrored bars", true));
    EXPECT_FALSE(Presentation::make(TaskbarScreenPlacement::pinned({"A", "x"}), one).isHidden);
}

TEST(TaskbarScreenMenu, ADisconnectedPinnedDisplayKeepsACheckedRowBeforeTheSeparator) {
    const auto menu =
        Presentation::make(TaskbarScreenPlacement::pinned({"GONE", "Projector"}), {{"A", "Built-in"}});
    EXPECT_EQ(std::get<Item>(menu.rows[2]), option(Selection::screen("A"), "Pinned to Built-in", false));
    EXPECT_EQ(std::get<Item>(menu.rows[3]),
              option(Selection::screen("GONE"), "Pinned to Projector (disconnected)", true));
    EXPECT_TRUE(std::holds_alternative<Separator>(menu.rows[4]));
}

TEST(TaskbarScreenMenu, SelectionIdentifiersRoundTripExactly) {
    for (const Selection& s : {kFollow, kMirrored, kSeparate, Selection::screen("37D8-XY")})
        EXPECT_EQ(Selection::fromIdentifier(s.identifier()), s) << s.identifier();
    for (const char* bad : {"screen:", "FollowMouse", "allscreens", "", "screen"})
        EXPECT_EQ(Selection::fromIdentifier(bad), std::nullopt) << bad;
}

TEST(DisplayNames, RepeatsAreNumberedAndNeverCollide) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"N", "N"}, {"N", "N (2)"}},
        {{"N", "N", "N"}, {"N", "N (2)", "N (3)"}},
        {{"A", "B", "A"}, {"A", "B", "A (2)"}},
        {{"A", "B"}, {"A", "B"}},
        // A display already called "N (2)" keeps its name; the second "N" takes the next free number.
        {{"N", "N", "N (2)"}, {"N", "N (3)", "N (2)"}},
        {{"N (2)", "N", "N"}, {"N (2)", "N", "N (3)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(disambiguatedDisplayNames(c.names), c.expected);
}

TEST(ScreenResolver, MatchesTheUUIDElseTheMainScreenElseTheFirst) {
    const std::vector<std::optional<std::string>> uuids = {"A", std::nullopt, "C"};
    EXPECT_EQ(resolveScreenIndex("C", uuids, 0), (ResolvedScreenIndex{2, true}));
    EXPECT_EQ(resolveScreenIndex("Z", uuids, 1), (ResolvedScreenIndex{1, false}));
    EXPECT_EQ(resolveScreenIndex("Z", uuids, 7), (ResolvedScreenIndex{0, false}));
    EXPECT_EQ(resolveScreenIndex("Z", uuids, std::nullopt), (ResolvedScreenIndex{0, false}));
    EXPECT_EQ(resolveScreenIndex("A", {}, 0), std::nullopt);
}

} // namespace
} // namespace wrenfold
