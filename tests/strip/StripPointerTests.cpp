#include "StripDesktopFixture.h"

#include "platform/ui/OffscreenRenderer.h"
#include "stores/AppSettingsStore.h"
#include "stores/KeptAppStore.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>

namespace wrenfold::testing {
namespace {

// An editor with a window and a kept player beside it, the bar placed at (100, 30) on screen.
struct Hover : StripDesktopTest {
    std::string editorChip;
    static constexpr double kScreenX = 100;
    static constexpr double kScreenY = 30;

    void SetUp() override {
        StripDesktopTest::SetUp();
        install("com.example.player");
        const auto editor = launch("com.example.editor");
        const auto draft = open(editor, "Draft");
        startStrip();
        delegate->settingsStore().setHoverStyle(HoverStyle::standard);
        delegate->keptAppStore().add("com.example.player");
        editorChip = chipOf(draft);
        const auto bar = strip->rowLayout().barSize;
        strip->setStripRootScreenRect({kScreenX, kScreenY, bar.width, bar.height});
    }

    platform::Point centreOf(const std::string& entryID) const {
        const auto& frame = strip->rowLayout().slot(entryID)->frame;
        return {frame.midX(), frame.midY()};
    }
};

TEST_F(Hover, TheHoveredChipAsksForItsTitleAboveItOnScreenAndLeavingEndsIt) {
    strip->pointerMoved(centreOf(editorChip));
    const auto& frame = strip->rowLayout().slot(editorChip)->frame;
    const auto bar = strip->rowLayout().barSize;
    // The strip's space is y down from the bar's top, the screen's y up from its bottom.
    const platform::Rect anchor(kScreenX + frame.minX(), kScreenY + bar.height - frame.maxY(), frame.width(),
                                frame.height());
    EXPECT_EQ(strip->hoveredAnchor(), anchor);
    ASSERT_EQ(tooltipEvents.size(), 1u);
    EXPECT_EQ(std::get<WindowTitleTooltipRequest>(tooltipEvents[0]),
              (WindowTitleTooltipRequest{editorChip, "editor", anchor}));

    // Moving within the chip asks nothing new; the next chip asks for its own title.
    strip->pointerMoved(platform::Point{centreOf(editorChip).x + 1, centreOf(editorChip).y});
    strip->pointerMoved(centreOf("app-com.example.player"));
    ASSERT_EQ(tooltipEvents.size(), 2u);
    EXPECT_EQ(std::get<WindowTitleTooltipRequest>(tooltipEvents[1]).title,
              delegate->appDisplayName("com.example.player"));

    // Leaving the strip ends the bubble once.
    strip->pointerMoved(std::nullopt);
    strip->pointerMoved(std::nullopt);
    ASSERT_EQ(tooltipEvents.size(), 3u);
    EXPECT_EQ(std::get<WindowTitleTooltipExit>(tooltipEvents[2]).chipID, "app-com.example.player");
    EXPECT_FALSE(strip->hoveredAnchor());
}

TEST_F(Hover, NoBubbleInTheQuietStyleOrBeforeTheStripIsPlaced) {
    delegate->settingsStore().setHoverStyle(HoverStyle::quiet);
    strip->pointerMoved(centreOf(editorChip));
    EXPECT_EQ(strip->hoveredEntryID(), editorChip);
    EXPECT_TRUE(tooltipEvents.empty());

    // The standard style while the pointer rests there: the bubble comes.
    delegate->settingsStore().setHoverStyle(HoverStyle::standard);
    EXPECT_EQ(tooltipEvents.size(), 1u);

    // Until the panel tells where the strip is, nothing can be anchored.
    strip->setStripRootScreenRect({});
    EXPECT_FALSE(strip->hoveredAnchor());
    ASSERT_EQ(tooltipEvents.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<WindowTitleTooltipExit>(tooltipEvents[1]));
}

TEST_F(Hover, TitlesOfTheOtherChips) {
    launch("com.example.wrenfold-v2"); // an application that calls itself what this program's process is
    const std::vector<std::pair<StripEntry, std::optional<std::string>>> cases = {
        {StripEntry::pinnedFolder("/Users/me/Projects"), "Projects"},
        {StripEntry::pinnedFolder("/Users/me/Downloads/"), "Downloads"},
        {StripEntry::shelf(), "Shelf — drag files here to park them"},
        {StripEntry::trash(), "Trash"},
        {StripEntry::keptApp("com.example.wrenfold-v2"), "Taskbar"},
        {StripEntry::divider("zone-divider-0"), std::nullopt},
        {StripEntry::externalDropGhost("ghost"), std::nullopt},
    };
    for (const auto& [entry, title] : cases) {
        SCOPED_TRACE(entry.id());
        EXPECT_EQ(strip->tooltipTitle(entry), title);
    }
}

// Twelve applications with a window each: a row of icon chips far wider than the bar its panel gives.
struct Overflow : StripDesktopTest {
    QWidget panel;

    void SetUp() override {
        StripDesktopTest::SetUp();
        for (int i = 0; i < 12; ++i) {
            open(launch("com.example.app" + std::to_string(i)), "Window");
        }
        startStrip();
        strip->setParent(&panel);
        panel.show(); // a hidden widget hears of its new size only once shown
    }
    void TearDown() override { strip->setParent(nullptr); } // the fixture owns the strip

    // The panel's content is the bar outset by 20 points on every side.
    void showBar(double width) {
        strip->setGeometry(0, 0, int(width) + 40, int(strip->metrics().height) + 40);
    }
};

TEST_F(Overflow, TheRowScrollsWithAMostlyVerticalWheelWithinItsEnds) {
    const auto& layout = strip->rowLayout();
    const double content = layout.contentWidth;
    showBar(300);
    EXPECT_EQ(layout.barSize.width, 300);
    EXPECT_EQ(strip->sizeHint().width(), int(std::ceil(content)) + 40); // the panel still hears the whole row
    const auto first = layout.slots[1].frame;

    // A wheel notch moves 56 points; the chips move left with it, and so do their hit tests.
    EXPECT_TRUE(strip->wheel({.deltaX = 0, .deltaY = 1}));
    EXPECT_EQ(strip->scrollOriginX(), 56);
    EXPECT_EQ(layout.slots[1].frame.minX(), first.minX() - 56);
    const platform::Point point{first.midX(), first.midY()};
    EXPECT_NE(layout.hitTest(point), std::optional<std::size_t>(1));
    // Nothing beyond the bar is hit, though a slot lies there.
    EXPECT_FALSE(layout.hitTest({310, first.midY()}));

    // Scrolling stops at the ends; a mostly sideways motion is left to others.
    for (int i = 0; i < 40; ++i) {
        strip->wheel({.deltaX = 0, .deltaY = 3});
    }
    EXPECT_EQ(strip->scrollOriginX(), content - 300);
    EXPECT_FALSE(strip->wheel({.deltaX = 5, .deltaY = 1}));
    EXPECT_TRUE(strip->wheel({.deltaX = 0, .deltaY = -1000, .hasPreciseDeltas = true}));
    EXPECT_EQ(strip->scrollOriginX(), 0);

    // A bar wide enough for the whole row takes no wheel.
    showBar(content + 100);
    EXPECT_EQ(layout.barSize.width, content);
    EXPECT_FALSE(strip->wheel({.deltaX = 0, .deltaY = 1}));
}

TEST_F(Overflow, AChipCutByTheBarsEdgeFadesOutTowardsIt) {
    strip->setColorScheme(ColorScheme::light);
    // The bar ends in the middle of the fourth icon.
    const auto icon = strip->rowLayout().slots[3].frame;
    showBar(icon.midX());
    const QImage image = platform::ui::OffscreenRenderer::render(*strip);
    const auto bar = strip->barRect();
    const double y = bar.top() + icon.midY() - 12;
    const auto at = [&](double x) { return pixel(image, bar.left() + x, y); };
    const QColor backdrop = at(icon.minX() - 1.5);
    const QColor inside = at(bar.width() - strip->metrics().fade - 2); // full icon colour
    const QColor edge = at(bar.width() - 1);                           // a seventh of the way in
    ASSERT_GT(std::abs(inside.red() - backdrop.red()), 60);
    EXPECT_LT(std::abs(edge.red() - backdrop.red()), std::abs(inside.red() - backdrop.red()) / 3);
}

} // namespace
} // namespace wrenfold::testing
