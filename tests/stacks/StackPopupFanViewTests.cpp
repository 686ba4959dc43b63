#include "stacks/StackPopupFanView.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Point;

TEST(StackFanFlight, TheArcRunsFromTheChipToTheItemBowingAlongTheCircle) {
    const Point from{100, 20};
    const Point to{130, 420};
    const auto path = StackPopupFanView::arcPath(from, to);
    ASSERT_EQ(path.size(), 13u);
    EXPECT_EQ(path.front(), from);
    EXPECT_EQ(path.back(), to);
    // Half-way up the circle the path bows left of the straight line, then bends right to the item.
    EXPECT_NEAR(path[6].y, from.y + 3000 * std::sin(std::asin(400.0 / 3000) / 2), 1e-9);
    EXPECT_LT(path[6].x, (from.x + to.x) / 2);
    // Paced: a fraction of the length, not of the points.
    EXPECT_EQ(StackPopupFanView::alongPath(path, 0), from);
    EXPECT_EQ(StackPopupFanView::alongPath(path, 1), to);
    EXPECT_NEAR(StackPopupFanView::alongPath({{0, 0}, {0, 10}, {0, 40}}, 0.5).y, 20, 1e-9);
}

TEST(StackFanFlight, IconsFadeOnTheWayBackByTheirStyle) {
    EXPECT_EQ(StackPopupFanView::closeStyle(0, false, true), FanCloseStyle::staysVisible);
    EXPECT_EQ(StackPopupFanView::closeStyle(2, false, true), FanCloseStyle::staysVisible);
    EXPECT_EQ(StackPopupFanView::closeStyle(3, false, true), FanCloseStyle::fadesLate);
    EXPECT_EQ(StackPopupFanView::closeStyle(0, false, false), FanCloseStyle::fadesMidway);
    EXPECT_EQ(StackPopupFanView::closeStyle(1, true, true), FanCloseStyle::fadesAtOnce);

    struct Case {
        FanCloseStyle style;
        double elapsed;
        double opacity;
    };
    for (const auto& c : std::vector<Case>{{FanCloseStyle::staysVisible, 0.3, 1},
                                           {FanCloseStyle::fadesLate, 0.2, 1},
                                           {FanCloseStyle::fadesLate, 0.25, 0.5},
                                           {FanCloseStyle::fadesLate, 0.3, 0},
                                           {FanCloseStyle::fadesMidway, 1.0 / 12, 1},
                                           {FanCloseStyle::fadesMidway, 1.0 / 6, 0.5},
                                           {FanCloseStyle::fadesMidway, 0.25, 0},
                                           {FanCloseStyle::fadesAtOnce, 0, 1},
                                           {FanCloseStyle::fadesAtOnce, 0.175, 0}})
        EXPECT_NEAR(StackPopupFanView::iconOpacity(c.style, c.elapsed), c.opacity, 1e-9)
            << static_cast<int>(c.style) << " at " << c.elapsed;
}

TEST(StackFanFlight, AnEntryDragsOutAsItsLocationAndTheFolderItemDragsNothing) {
    FolderContentsLoader::Entry report;
    report.url = "/home/u/Docs/my report.pdf";
    report.name = "my report.pdf";
    const auto items = StackPopupFanView::items({report}, 0);
    StackPopupFanView fan(items, StackFanLayout(StackPopupFanView::labelSizes(items), {100, 20}, 32.5), {},
                          {0, 0, 400, 300}, {}, false);
    const auto carried = fan.dragData(0);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->urls(),
              QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/Docs/my report.pdf"))});
    EXPECT_TRUE(carried->hasFormat(QStringLiteral("text/uri-list")));
    EXPECT_EQ(fan.dragData(1), nullptr);
}

} // namespace
} // namespace wrenfold
