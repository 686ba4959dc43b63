#include "drawer/DrawerAppDrop.h"
#include "drawer/DrawerShowingModel.h"
#include "stacks/StackGridLayout.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Result = StackGridLayout::Result;
using Placement = DrawerAppDrop::Placement;

TEST(StackGridLayout, PicksTheLeastWastefulShapeAndScrollsPastCapacity) {
    const StackGridLayout::Limits limits{7, 4, 5, 5};
    struct Case {
        int count;
        Result result;
    };
    for (const Case& c :
         {Case{0, {1, 1, false}}, Case{1, {1, 1, false}}, Case{4, {4, 1, false}}, Case{5, {3, 2, false}},
          Case{7, {4, 2, false}}, Case{9, {3, 3, false}}, Case{12, {4, 3, false}}, Case{20, {5, 4, false}},
          Case{28, {7, 4, false}}, Case{30, {7, 4, true}}}) {
        EXPECT_EQ(StackGridLayout::layout(c.count, limits), c.result) << c.count;
    }
    // No acceptable shape: every column, as many rows as needed.
    EXPECT_EQ(StackGridLayout::layout(6, {7, 5, 1, 1}), (Result{7, 1, false}));
    // The drawer's limits from the room above the capsule.
    EXPECT_EQ(StackGridLayout::Limits::drawer(1440, 875), (StackGridLayout::Limits{7, 5, 5, 5}));
    EXPECT_EQ(StackGridLayout::Limits::drawer(400, 300), (StackGridLayout::Limits{2, 5, 2, 1}));
}

struct DrawerShowingModelTest : ::testing::Test {
    // Room for four columns and two rows.
    const StackGridLayout::Limits limits{4, 5, 2, 1};
    DrawerShowingModel model;
};

TEST_F(DrawerShowingModelTest, AShowingKeepsTheColumnsOfItsFirstLayout) {
    int published = 0;
    QObject::connect(&model, &DrawerShowingModel::showingChanged, [&published] { ++published; });
    model.beginShowing(false);
    EXPECT_EQ(model.showing(), 1);
    EXPECT_EQ(model.gridLayout(5, 5, limits), (Result{3, 2, false}));
    // A sixth and seventh cell add rows under the same three columns, then the grid scrolls.
    EXPECT_EQ(model.gridLayout(6, 6, limits), (Result{3, 2, false}));
    EXPECT_EQ(model.gridLayout(7, 7, limits), (Result{3, 2, true}));
    // Opening again while visible starts no new showing.
    model.beginShowing(true);
    EXPECT_EQ(published, 1);

    // Closed, the grid follows the live count; the next showing captures anew.
    model.endShowing();
    EXPECT_EQ(model.gridLayout(4, 4, limits), (Result{4, 1, false}));
    model.beginShowing(true);
    EXPECT_EQ(model.showing(), 2);
    EXPECT_EQ(model.gridLayout(4, 4, limits), (Result{4, 1, false}));
    EXPECT_EQ(published, 2);
}

TEST_F(DrawerShowingModelTest, ADrawerOpenedEmptyLaysOutThreeColumnsForWhatADragAdds) {
    model.beginShowing(false);
    EXPECT_EQ(model.gridLayout(0, 0, limits), std::nullopt); // the empty hint
    EXPECT_EQ(model.gridLayout(1, 0, limits), (Result{3, 1, false}));
    EXPECT_EQ(model.gridLayout(4, 1, limits), (Result{3, 2, false}));
}

TEST(DrawerAppDrop, ReorderPlacesTheMovedIdsOnceAtThePlacement) {
    const std::vector<std::string> order{"a", "b", "c"};
    struct Case {
        std::vector<std::string> ids;
        Placement placement;
        std::vector<std::string> result;
    };
    using K = Placement::Kind;
    for (const Case& c : {
             Case{{"", ""}, {K::front, {}}, {"a", "b", "c"}},
             Case{{"x", "x", "y"}, {K::before, "b"}, {"a", "x", "y", "b", "c"}},
             Case{{"c"}, {K::front, {}}, {"c", "a", "b"}},
             Case{{"a"}, {K::after, "c"}, {"b", "c", "a"}},
             Case{{"a", "b"}, {K::before, "a"}, {"c", "a", "b"}}, // the anchor itself moves: the end
             Case{{"x"}, {K::before, "missing"}, {"a", "b", "c", "x"}},
         }) {
        EXPECT_EQ(DrawerAppDrop::reorder(order, c.ids, c.placement), c.result);
    }
}

TEST(DrawerAppDrop, ThePointDecidesBeforeOrAfterTheCellUnderIt) {
    const std::map<std::string, QRectF> frames{{"a", QRectF(0, 0, 100, 100)},
                                               {"b", QRectF(100, 0, 100, 100)}};
    const std::vector<std::string> order{"a", "b"};
    EXPECT_EQ(DrawerAppDrop::placement({50, 50}, frames, order), (Placement{Placement::Kind::before, "a"}));
    EXPECT_EQ(DrawerAppDrop::placement({151, 50}, frames, order), (Placement{Placement::Kind::after, "b"}));
    EXPECT_EQ(DrawerAppDrop::placement({50, 150}, frames, order), (Placement{Placement::Kind::end, ""}));
}

TEST(DrawerAppDrop, OverAGhostCellOrNoCellTheGhostKeepsItsPlace) {
    // Shown: a, the ghosts g1 and g2, b; then a lone trailing ghost g3 in a second case.
    std::map<std::string, QRectF> frames;
    const std::vector<std::string> order{"a", "g1", "g2", "b"};
    for (std::size_t i = 0; i < order.size(); ++i)
        frames[order[i]] = QRectF(100.0 * double(i), 0, 100, 100);
    const std::vector<std::string> ghosts{"g1", "g2"};
    const Placement before_b{Placement::Kind::before, "b"};
    const Placement after_a{Placement::Kind::after, "a"};
    struct Case {
        QPointF point;
        std::optional<Placement> current;
        Placement expected;
    };
    for (const Case& c : {
             Case{{150, 50}, after_a, after_a},       // over a ghost: it stays
             Case{{150, 50}, std::nullopt, before_b}, // no place yet: before the next real cell
             Case{{351, 50}, after_a, Placement{Placement::Kind::after, "b"}}, // a real cell decides as usual
             Case{{50, 50}, before_b, Placement{Placement::Kind::before, "a"}},
             Case{{50, 500}, after_a, after_a}, // over nothing: it stays
             Case{{50, 500}, std::nullopt, Placement{}},
         }) {
        EXPECT_EQ(DrawerAppDrop::ghostPlacement(c.point, frames, order, ghosts, c.current), c.expected)
            << c.point.x() << "," << c.point.y();
    }
    // A ghost after the last real cell, hovered without a place yet, goes to the end.
    EXPECT_EQ(DrawerAppDrop::ghostPlacement({150, 50},
                                            {{"a", QRectF(0, 0, 100, 100)}, {"g3", QRectF(100, 0, 100, 100)}},
                                            {"a", "g3"}, {"g3"}, std::nullopt),
              Placement{});
}

} // namespace
} // namespace wrenfold
