#include "StripDesktopFixture.h"

#include "chips/GestureMonitorInstaller.h"
#include "platform/ui/OffscreenRenderer.h"
#include "stores/AppSettingsStore.h"
#include "stores/KeptAppStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>

#include <cmath>
#include <fstream>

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
        strip->handleStripScreenRect({kScreenX, kScreenY, bar.width, bar.height});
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
    strip->handleStripScreenRect({});
    EXPECT_FALSE(strip->hoveredAnchor());
    ASSERT_EQ(tooltipEvents.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<WindowTitleTooltipExit>(tooltipEvents[1]));
}

// The gap between two chips belongs to the nearer one, so the hover does not go out and back on the way.
TEST_F(Hover, ThePointerBetweenTwoChipsHoversTheNearerOne) {
    // The kept player stands left of the running editor.
    const std::string player = "app-com.example.player";
    const auto& left = strip->rowLayout().slot(player)->frame;
    const auto& right = strip->rowLayout().slot(editorChip)->frame;
    ASSERT_LT(left.maxX(), right.minX());
    const double y = left.midY();
    strip->pointerMoved(platform::Point{left.maxX() + 0.5, y});
    EXPECT_EQ(strip->hoveredEntryID(), player);
    strip->pointerMoved(platform::Point{right.minX() - 0.5, y});
    EXPECT_EQ(strip->hoveredEntryID(), editorChip);
}

// The pointer service on screen at a point of the strip's space.
struct Tracking : Hover {
    void SetUp() override {
        Hover::SetUp();
        strip->show(); // the tracker samples only a strip that is on screen
    }
    platform::Point onScreen(platform::Point stripPoint) const {
        return {kScreenX + stripPoint.x, kScreenY + strip->rowLayout().barSize.height - stripPoint.y};
    }
    // The canvas hears the pointer come in over a chip.
    void enterAt(platform::Point stripPoint) {
        pointer.warpTo(onScreen(stripPoint));
        QWidget* canvas = strip->childAt(strip->barRect().center().toPoint());
        ASSERT_NE(canvas, nullptr);
        QEnterEvent enter(QPointF(stripPoint.x, stripPoint.y), QPointF(stripPoint.x, stripPoint.y),
                          QPointF());
        QCoreApplication::sendEvent(canvas, &enter);
    }
};

TEST_F(Tracking, HoverFollowsThePointerBetweenEventsAndEndsWhenItLeavesWithoutOne) {
    enterAt(centreOf(editorChip));
    EXPECT_EQ(strip->hoveredEntryID(), editorChip);
    EXPECT_TRUE(strip->pointerTracker().isPolling());
    ASSERT_EQ(tooltipEvents.size(), 1u);

    // Resting: the samples report nothing new.
    platform.scheduler.advance(0.5);
    EXPECT_EQ(tooltipEvents.size(), 1u);
    // Moving to the kept player's chip without a move event: the next sample finds it there.
    pointer.warpTo(onScreen(centreOf("app-com.example.player")));
    platform.scheduler.advance(1.0 / 60);
    EXPECT_EQ(strip->hoveredEntryID(), "app-com.example.player");
    // Leaving fast, without an exit event: the next sample ends the hover and the polling.
    pointer.warpTo({kScreenX - 50, kScreenY});
    platform.scheduler.advance(1.0 / 60);
    EXPECT_FALSE(strip->hoveredEntryID());
    EXPECT_FALSE(strip->pointerTracker().isPolling());
    EXPECT_TRUE(std::holds_alternative<WindowTitleTooltipExit>(tooltipEvents.back()));

    // The strip hiding under a resting pointer ends the hover too.
    enterAt(centreOf(editorChip));
    strip->hide();
    platform.scheduler.advance(1.0 / 60);
    EXPECT_FALSE(strip->hoveredEntryID());
    EXPECT_FALSE(strip->pointerTracker().isPolling());
}

TEST_F(Tracking, AMiddleClickOnAFinderWindowsChipPulsesItAndOnOtherChipsDoesNothing) {
    const auto finder = launch("com.apple.finder");
    const auto downloads = open(finder, "Downloads");
    run(1.0);
    const auto finderChip = chipOf(downloads);
    const auto bar = strip->rowLayout().barSize;
    strip->handleStripScreenRect({kScreenX, kScreenY, bar.width, bar.height});
    auto& gestures = strip->gestureMonitor();

    pointer.warpTo(onScreen(centreOf(editorChip)));
    gestures.otherMouseDown(2);
    EXPECT_FALSE(strip->isChipPressed(editorChip));
    pointer.warpTo(onScreen(centreOf(finderChip)));
    gestures.otherMouseDown(3); // a fourth button is no gesture
    EXPECT_FALSE(strip->isChipPressed(finderChip));
    gestures.otherMouseDown(2);
    EXPECT_TRUE(strip->isChipPressed(finderChip));
    run(1.0);
    EXPECT_FALSE(strip->isChipPressed(finderChip));
}

TEST_F(StripDesktopTest, TheHoverTraceFollowsThePointerAndTheStripsPlace) {
    platform.environment.set("VUZE_HOVER_TRACE", "1");
    open(launch("com.example.editor"), "Draft");
    startStrip();
    const auto bar = strip->rowLayout().barSize;
    strip->handleStripScreenRect({100, 30, bar.width, bar.height});
    strip->handleStripScreenRect({100, 30, bar.width, bar.height}); // the same place: traced, unchanged
    strip->handlePointerMove(platform::Point{110, 40});             // over the shelf, the strip's first chip
    strip->handlePointerMove(std::nullopt);
    platform.settle();
    std::ifstream file(platform.paths.logs() / "com.ostrel.wrenfold.v2" / "hover-trace.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        // The units' own strips trace their places too; this one is "strip-main".
        if (line.find("strip-main") != std::string::npos || line.find("\"pointer\"") != std::string::npos)
            lines.push_back(line.substr(line.find("\"kind\"")));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"("kind":"stripInput","name":"stripRect","surface":"strip-main","changed":true})",
                         R"("kind":"stripInput","name":"stripRect","surface":"strip-main","changed":false})",
                         R"("kind":"pointer","x":110.0,"chip":"shelf"})",
                         R"("kind":"pointer","x":-1.0,"chip":null})"}));
}

TEST_F(Hover, TitlesOfTheOtherChips) {
    launch("com.example.wrenfold-v2"); // an application that calls itself what this program's process is
    const std::vector<std::pair<StripEntry, std::optional<std::string>>> cases = {
        {StripEntry::pinnedFolder("/Users/me/Projects"), "Projects"},
        {StripEntry::pinnedFolder("/Users/me/Downloads/"), "Downloads"},
        {StripEntry::shelf(), "Shelf"},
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

// The Trash (and the folders beside it) stays at the bar's right end while the chips scroll in the
// room left of it: a chip passing under it is neither hit nor hovered there.
TEST_F(Overflow, TheTrashStaysOnScreenWhileTheChipsScrollUnderIt) {
    const auto& layout = strip->rowLayout();
    showBar(300);
    const auto* trashSlot = layout.slot("trash");
    ASSERT_NE(trashSlot, nullptr);
    const platform::Rect before = trashSlot->frame;
    EXPECT_GT(before.minX(), 0);
    EXPECT_LE(before.maxX(), 300);
    const platform::Point onTrash{before.midX(), before.midY()};
    const auto trashIndex = static_cast<std::size_t>(trashSlot - layout.slots.data());
    EXPECT_EQ(layout.hitTest(onTrash), trashIndex);

    for (int step = 0; step < 4; ++step) {
        strip->wheel({.deltaX = 0, .deltaY = 1});
        EXPECT_EQ(layout.slot("trash")->frame, before);
        EXPECT_EQ(layout.hitTest(onTrash), trashIndex); // not a chip scrolled under it
    }
    strip->pointerMoved(onTrash);
    EXPECT_EQ(strip->hoveredEntryID(), "trash");

    // A sideways wheel, and a wheel with Shift held, scroll the row too.
    QWidget* canvas = nullptr;
    for (auto* child : strip->findChildren<QWidget*>())
        if (child->acceptDrops())
            canvas = child;
    ASSERT_NE(canvas, nullptr);
    const double origin = strip->scrollOriginX();
    const QPointF at(50, 20);
    QWheelEvent sideways(at, canvas->mapToGlobal(at), {}, QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &sideways);
    EXPECT_EQ(strip->scrollOriginX(), origin + 56);
    QWheelEvent shifted(at, canvas->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ShiftModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &shifted);
    EXPECT_EQ(strip->scrollOriginX(), origin);
}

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

    // Scrolling stops at the ends; a mostly sideways motion moves the row itself, positive to the left.
    for (int i = 0; i < 40; ++i) {
        strip->wheel({.deltaX = 0, .deltaY = 3});
    }
    EXPECT_EQ(strip->scrollOriginX(), content - 300);
    EXPECT_TRUE(strip->wheel({.deltaX = 5, .deltaY = 1}));
    EXPECT_EQ(strip->scrollOriginX(), content - 300 - 120);
    EXPECT_TRUE(strip->wheel({.deltaX = 0, .deltaY = -1000, .hasPreciseDeltas = true}));
    EXPECT_EQ(strip->scrollOriginX(), 0);

    // A bar wide enough for the whole row takes no wheel.
    showBar(content + 100);
    EXPECT_EQ(layout.barSize.width, content);
    EXPECT_FALSE(strip->wheel({.deltaX = 0, .deltaY = 1}));
}

TEST_F(Overflow, AChipCutByTheBarsEdgeFadesOutTowardsIt) {
    strip->setColorScheme(ColorScheme::light);
    delegate->settingsStore().setShowTrash(false); // the row's chips reach the bar's end
    run(0.5);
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
