#include "panels/PanelsTestDesktop.h"
#include "panels/WindowTitleTooltipView.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using platform::Point;
using platform::Rect;

struct TooltipTest : testing::PanelsTest {
    std::unique_ptr<PanelCoordinator> unit;
    Rect strip;

    void SetUp() override {
        unit = makeUnit();
        strip = unit->dockPanel()->frame().insetBy(20, 20);
        pointer.warpTo({strip.minX() + 30, strip.midY()});
    }
    // A chip of the strip, `index` chips from its left end.
    WindowTitleTooltipRequest chip(int index, std::string title = "Release notes.txt") {
        return {"chip-" + std::to_string(index), std::move(title),
                Rect(strip.minX() + 8 + index * 60, strip.minY() + 5, 56, 44)};
    }
    bool shown() const {
        return unit->windowTitleTooltipPanel() && unit->windowTitleTooltipPanel()->isOrderedIn();
    }
};

TEST_F(TooltipTest, ShowsTheTitleAboveTheChipAndLingersWhenThePointerMovesOn) {
    unit->handleWindowTitleTooltipEvent(chip(1));
    ASSERT_TRUE(shown());
    EXPECT_EQ(unit->windowTitleTooltipView()->title(), QStringLiteral("Release notes.txt"));
    const Rect panel = unit->windowTitleTooltipPanel()->frame();
    // The bubble (the panel less 8 pt) sits 6.5 pt above the chip, centred on it.
    EXPECT_DOUBLE_EQ(panel.minY() + 8, chip(1).anchorVisibleRect.maxY() + 6.5);
    EXPECT_NEAR(panel.midX(), chip(1).anchorVisibleRect.midX(), 0.5);
    EXPECT_TRUE(unit->windowTitleTooltipPanel()->ignoresMouseEvents());

    // Leaving the chip for the next one within 0.09 s moves the bubble without hiding it.
    unit->handleWindowTitleTooltipEvent(WindowTitleTooltipExit{"chip-1"});
    run(0.05);
    unit->handleWindowTitleTooltipEvent(chip(2, "Draft"));
    run(0.2);
    EXPECT_TRUE(shown());
    EXPECT_NEAR(unit->windowTitleTooltipPanel()->frame().midX(), chip(2).anchorVisibleRect.midX(), 0.5);
    // Leaving it for the gap between chips hides it after the linger.
    unit->handleWindowTitleTooltipEvent(WindowTitleTooltipExit{"chip-2"});
    run(0.05);
    EXPECT_TRUE(shown());
    run(0.05);
    EXPECT_FALSE(shown());
}

TEST_F(TooltipTest, AClickSuppressesTheChipsTooltipUntilThePointerLeavesIt) {
    unit->handleWindowTitleTooltipEvent(chip(1));
    pointer.send({platform::PointerEventKind::leftDown, pointer.location()},
                 platform::PointerMonitorScope::local);
    EXPECT_FALSE(shown());
    unit->handleWindowTitleTooltipEvent(chip(1));
    EXPECT_FALSE(shown());
    unit->handleWindowTitleTooltipEvent(WindowTitleTooltipExit{"chip-1"});
    unit->handleWindowTitleTooltipEvent(chip(1));
    EXPECT_TRUE(shown());
}

TEST_F(TooltipTest, TheWatchdogHidesItOnceThePointerIsOffTheTaskbar) {
    unit->handleWindowTitleTooltipEvent(chip(1));
    // The exit was lost: the pointer jumped away without the strip noticing.
    pointer.warpTo({700, 500});
    run(0.15);
    EXPECT_FALSE(shown());
    // Without an anchor nothing is shown at all.
    unit->handleWindowTitleTooltipEvent(WindowTitleTooltipRequest{"chip-9", "x", Rect()});
    EXPECT_FALSE(shown());
}

TEST(WindowTitleTooltipView, IsTheTitlesWidthPlusPaddingAndMargin) {
    WindowTitleTooltipView view(ColorScheme::light);
    view.setTitle(QStringLiteral("Notes"));
    const int narrow = view.sizeHint().width();
    view.setTitle(QStringLiteral("A much longer window title"));
    EXPECT_GT(view.sizeHint().width(), narrow);
    EXPECT_EQ(view.sizeHint().height(), 26 + 16);
    // Very long titles are elided: the bubble stops growing.
    view.setTitle(QString(400, QLatin1Char('W')));
    EXPECT_LE(view.sizeHint().width(), 480 + 20 + 16 + 1);
}

} // namespace
} // namespace wrenfold
