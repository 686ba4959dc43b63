#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"
#include "panels/PanelsTestDesktop.h"
#include "panels/TaskbarLayoutMetrics.h"
#include "platform/ui/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace wrenfold {
namespace {

using platform::Rect;

const Rect kScreen(0, 0, 1440, 900);

TEST(TaskbarFrames, FollowTheHeightAtTheBottomOfTheScreen) {
    struct Case {
        double height;
        Rect initialDock;
        Rect initialGlass;
        double minimumStrip;
    };
    const Case cases[] = {
        {44, Rect(0, -12, 1440, 84), Rect(20, 8, 1400, 44), 44 * 120.0 / 54},
        {54, Rect(0, -12, 1440, 94), Rect(20, 8, 1400, 54), 120},
        {80, Rect(0, -12, 1440, 120), Rect(20, 8, 1400, 80), 80 * 120.0 / 54},
    };
    for (const Case& c : cases) {
        const auto m = TaskbarLayoutMetrics::forHeight(c.height);
        const Rect initial = taskbarframes::initialDockPanel(kScreen, m);
        EXPECT_EQ(initial, c.initialDock) << c.height;
        EXPECT_EQ(taskbarframes::glassBand(initial, m), c.initialGlass) << c.height;
        EXPECT_DOUBLE_EQ(m.scaled(16), c.height / 54 * 16);

        // A strip of 600 pt: strip and capsule centred together, the capsule 8 pt right of the strip.
        const Rect dock = taskbarframes::dockPanel(kScreen, m, 600);
        const double group = 600 + 8 + c.height;
        EXPECT_EQ(dock, Rect((1440 - group) / 2 - 20, -12, 640, c.height + 40)) << c.height;
        EXPECT_EQ(taskbarframes::capsulePanel(kScreen, m, dock),
                  Rect(dock.maxX() - 20 + 8 - 20, -12, c.height + 40, c.height + 40))
            << c.height;
        // Too wide: the screen less the side margins and the capsule; too narrow: the minimum.
        EXPECT_DOUBLE_EQ(taskbarframes::dockPanel(kScreen, m, 5000).width() - 40, 1440 - 24 - (8 + c.height));
        EXPECT_DOUBLE_EQ(taskbarframes::dockPanel(kScreen, m, 10).width() - 40, c.minimumStrip);
    }
}

struct PanelCoordinatorTest : testing::PanelsTest {};

TEST_F(PanelCoordinatorTest, BuildsRealPanelsAtTheFramesTheLayoutComputes) {
    const auto unit = makeUnit();
    ASSERT_NE(unit->dockPanel(), nullptr);
    const auto panels = unit->taskbarPanels();
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[0], unit->glassBackgroundPanel());
    EXPECT_EQ(panels[1], unit->dockPanel());
    EXPECT_EQ(panels[2], unit->capsulePanel());

    const Rect dock = unit->dockPanel()->frame();
    EXPECT_EQ(dock, Rect((1440 - 662) / 2.0 - 20, -12, 640, 94));
    EXPECT_EQ(unit->glassBackgroundPanel()->frame(), dock.insetBy(20, 20));
    EXPECT_EQ(unit->capsulePanel()->frame(), Rect(dock.maxX() - 32, -12, 94, 94));
    // Qt's window: the screen rectangle flipped about the display's height.
    EXPECT_EQ(unit->dockPanel()->geometry(), QRect(int(dock.minX()), 900 - 82, 640, 94));

    for (TaskbarPanel* panel : panels) {
        const auto flags = panel->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowStaysOnTopHint) &&
                    flags.testFlag(Qt::WindowDoesNotAcceptFocus) && flags.testFlag(Qt::Tool));
        EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
        EXPECT_TRUE(panel->isOrderedIn());
        EXPECT_EQ(panel->level(), 3);
        EXPECT_EQ(panel->alpha(), 1);
    }
    EXPECT_TRUE(unit->glassBackgroundPanel()->ignoresMouseEvents());
    EXPECT_FALSE(unit->dockPanel()->ignoresMouseEvents());
    // With the glass look the strip and capsule draw as the active window; the glass band itself is plain.
    EXPECT_TRUE(unit->dockPanel()->alwaysHasActiveAppearance());
    EXPECT_TRUE(unit->capsulePanel()->alwaysHasActiveAppearance());
    EXPECT_FALSE(unit->glassBackgroundPanel()->alwaysHasActiveAppearance());
    EXPECT_DOUBLE_EQ(unit->glassBackgroundView()->plateCornerRadius(), 16);
}

TEST_F(PanelCoordinatorTest, GlassOffLeavesTheStripAndCapsuleAsPlainPanels) {
    platform.environment.set("VUZE_LIQUID_GLASS", "0");
    const auto unit = makeUnit();
    EXPECT_EQ(unit->glassBackgroundPanel(), nullptr);
    EXPECT_EQ(unit->taskbarPanels().size(), 2u);
    EXPECT_FALSE(unit->dockPanel()->alwaysHasActiveAppearance());
}

TEST_F(PanelCoordinatorTest, PanelLevelOverrideAppliesToTheTaskbarPanels) {
    const std::pair<const char*, int> cases[] = {{"25", 25}, {"+8", 8}, {"-2", -2},
                                                 {"abc", 3}, {"", 3},   {"7x", 3}};
    for (const auto& [value, level] : cases) {
        platform.environment.set("VUZE_PANEL_LEVEL", value);
        services.reset();
        const auto unit = makeUnit();
        for (TaskbarPanel* panel : unit->taskbarPanels())
            EXPECT_EQ(panel->level(), level) << value;
    }
}

TEST_F(PanelCoordinatorTest, FollowsTheStripWidthAndTheHeightSetting) {
    const auto unit = makeUnit();
    auto* strip = static_cast<testing::FixedWidthStrip*>(unit->dockPanel()->content());
    strip->setStripWidth(800);
    unit->relayout(true, false);
    EXPECT_EQ(unit->lastFrameApplyOutcome(), PanelCoordinator::FrameApplyOutcome::animated);
    run(0.3);
    EXPECT_DOUBLE_EQ(unit->dockPanel()->frame().width(), 840);
    // The same frames again are not applied again.
    unit->relayout(false, false);
    EXPECT_EQ(unit->lastFrameApplyOutcome(), PanelCoordinator::FrameApplyOutcome::skipped);

    settings.setVuzePanelHeight(VuzePanelHeight{80});
    run(0.1);
    EXPECT_EQ(unit->dockPanel()->frame(),
              taskbarframes::dockPanel(Rect(0, 0, 1440, 900), TaskbarLayoutMetrics::forHeight(80), 800));
    EXPECT_DOUBLE_EQ(unit->glassBackgroundView()->plateCornerRadius(), 80.0 / 54 * 16);
}

// While the panels move to a new width, the strip's, the glass band's and the capsule's windows each keep one
// place, holding both frames, and their content takes each frame inside; the capsule, which only moves, takes
// clicks only where it draws. At the end the windows take the new frames.
TEST_F(PanelCoordinatorTest, AnimatedWidthChangesMoveTheContentInsideWindowsPlacedOnce) {
    const auto unit = makeUnit();
    run(0.3);
    auto* strip = static_cast<testing::FixedWidthStrip*>(unit->dockPanel()->content());
    TaskbarPanel* const capsule = unit->capsulePanel();
    const double inset = TaskbarLayoutMetrics::forHeight(54).panelPadding;
    for (const double width : {800.0, 600.0}) {
        SCOPED_TRACE(width);
        const Rect before = unit->dockPanel()->frame();
        const Rect capsuleBefore = capsule->frame();
        strip->setStripWidth(width);
        unit->relayout(true, false);
        ASSERT_EQ(unit->lastFrameApplyOutcome(), PanelCoordinator::FrameApplyOutcome::animated);
        const Rect after = taskbarframes::dockPanel(kScreen, TaskbarLayoutMetrics::forHeight(54), width);
        const Rect capsuleAfter =
            taskbarframes::capsulePanel(kScreen, TaskbarLayoutMetrics::forHeight(54), after);
        std::map<TaskbarPanel*, QRect> held;
        for (int frame = 0; frame < 3; ++frame) {
            run(0.05);
            for (TaskbarPanel* panel : {unit->dockPanel(), unit->glassBackgroundPanel(), capsule}) {
                const QRect window = panel->geometry();
                EXPECT_EQ(window, held.try_emplace(panel, window).first->second) << frame;
                const QRect content = panel->content()->geometry();
                EXPECT_TRUE(QRect(QPoint(), window.size()).contains(content));
                EXPECT_NEAR(content.width(), panel->frame().width(), 1.0);
                EXPECT_NEAR(window.left() + content.left(), panel->frame().minX(), 1.0);
            }
            const QRect content = capsule->content()->geometry();
            EXPECT_EQ(windowRoles.inputArea(capsule->windowNumber()),
                      std::vector{Rect(content.x() + inset, content.y() + inset, content.width() - 2 * inset,
                                       content.height() - 2 * inset)})
                << frame;
        }
        EXPECT_EQ(held[unit->dockPanel()].width(), int(std::max(before.width(), after.width())));
        EXPECT_EQ(held[capsule].left(), int(std::min(capsuleBefore.minX(), capsuleAfter.minX())));
        EXPECT_EQ(held[capsule].width(), int(std::max(capsuleBefore.maxX(), capsuleAfter.maxX()) -
                                             std::min(capsuleBefore.minX(), capsuleAfter.minX())));
        EXPECT_GT(unit->dockPanel()->frame().width(), std::min(before.width(), after.width()));
        EXPECT_LT(unit->dockPanel()->frame().width(), std::max(before.width(), after.width()));
        run(0.3);
        EXPECT_EQ(unit->dockPanel()->frame(), after);
        EXPECT_EQ(unit->dockPanel()->geometry(), QRect(int(after.minX()), 900 - 82, int(after.width()), 94));
        EXPECT_EQ(capsule->geometry(), QRect(int(capsuleAfter.minX()), 900 - 82, 94, 94));
        for (TaskbarPanel* panel : {unit->dockPanel(), unit->glassBackgroundPanel(), capsule})
            EXPECT_EQ(panel->content()->geometry(), panel->rect());
        EXPECT_EQ(windowRoles.inputArea(capsule->windowNumber()),
                  std::vector{Rect(inset, inset, 94 - 2 * inset, 94 - 2 * inset)});
    }
}

// While label boxes grow and shrink the panels follow the strip's width at rest plus every moving box's
// change since it began, frame by frame, until the labels' animation is over.
TEST_F(PanelCoordinatorTest, FollowsTheLabelBoxesWhileTheyMove) {
    const auto unit = makeUnit();
    run(0.3);
    ASSERT_TRUE(stripContext);
    const StripHostContext& strip = *stripContext;
    const auto dockWidth = [&] { return unit->dockPanel()->frame().width() - 40; };
    ASSERT_DOUBLE_EQ(dockWidth(), 600);

    strip.onLabelWidthChange({{"cgw-2", 80}, {"cgw-1", 50}, {"cgw-3", 30}});
    // A box told again while it moves keeps the width it began at.
    strip.onLabelWidthChange({{"cgw-1", 90}, {"cgw-4", 20}});
    struct Tick {
        std::string chipID;
        double width;
        double followed;
    };
    const Tick ticks[] = {
        {"cgw-1", 65, 615},  // +15 from where it began
        {"cgw-2", 70, 605},  // -10
        {"cgw-3", 45, 620},  // +15
        {"cgw-1", 40, 595},  // the same box again: -10 from where it began
        {"cgw-9", 500, 595}, // not a moving box: nothing follows
        {"cgw-4", 20, 595},  // where it began: nothing changes
    };
    for (const Tick& tick : ticks) {
        strip.onLabelBoxWidthTick(tick.chipID, tick.width);
        EXPECT_DOUBLE_EQ(dockWidth(), tick.followed) << tick.chipID << " " << tick.width;
    }

    // The animation over, the panels take the strip's own width again and ticks move nothing.
    run(1.0);
    EXPECT_DOUBLE_EQ(dockWidth(), 600);
    strip.onLabelBoxWidthTick("cgw-1", 200);
    EXPECT_DOUBLE_EQ(dockWidth(), 600);
}

TEST_F(PanelCoordinatorTest, GlassBandRendersAsARoundedBand) {
    const auto unit = makeUnit();
    const QImage image = platform::ui::OffscreenRenderer::render(*unit->glassBackgroundPanel());
    ASSERT_EQ(image.size(), QSize(600, 54));
    // The corners lie outside the 16 pt radius; the middle is covered.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(599, 53).alpha(), 0);
    EXPECT_GT(image.pixelColor(300, 27).alpha(), 0);
    EXPECT_GT(image.pixelColor(16, 1).alpha(), 0);
}

TEST_F(PanelCoordinatorTest, TeardownRemovesThePanelsAndEveryPendingCallback) {
    settings.setEdgeAutoHideDelay(0.5);
    const auto unit = makeUnit();
    // The pointer is away: the idle hide is pending.
    pointer.warpTo({720, 600});
    unit->refreshVisibility();
    unit->teardown();
    EXPECT_TRUE(unit->taskbarPanels().empty());
    EXPECT_TRUE(unit->isSuspendedForPermissionLoss());
    run(2.0);
    EXPECT_TRUE(unit->panelsAreVisible());
    // Store changes reach it no more, and a second teardown changes nothing.
    settings.setVuzePanelHeight(VuzePanelHeight{70});
    run(0.1);
    unit->teardown();
    EXPECT_TRUE(unit->taskbarPanels().empty());
}

TEST_F(PanelCoordinatorTest, HeightDragWritesTheClampedHeightAndEndsTheResizeMode) {
    const auto unit = makeUnit();
    unit->beginInteractiveHeightResize({700, 30});
    EXPECT_TRUE(unit->interactiveHeightResizeActive());
    EXPECT_TRUE(unit->heightResizePresentation().isActive());
    EXPECT_TRUE(
        unit->visibilityState().autoHideInhibitors.contains(EdgeAutoHideInhibitor::interactiveResize));
    unit->updateInteractiveHeightResize({700, 40.4});
    EXPECT_EQ(settings.vuzePanelHeight().points, 64);
    EXPECT_EQ(unit->dockPanel()->frame().height(), 104);
    unit->updateInteractiveHeightResize({700, -100});
    EXPECT_EQ(settings.vuzePanelHeight().points, 32);
    unit->updateInteractiveHeightResize({700, std::numeric_limits<double>::infinity()});
    EXPECT_EQ(settings.vuzePanelHeight().points, 54);
    unit->updateInteractiveHeightResize({700, 40});
    unit->endInteractiveHeightResize();
    EXPECT_EQ(platform.defaults.doubleForKey("com.corvelle.vuzePanelHeight"), 64.0);
    EXPECT_FALSE(unit->interactiveHeightResizeActive());
    EXPECT_FALSE(unit->heightResizePresentation().isActive());
    EXPECT_TRUE(unit->visibilityState().autoHideInhibitors.empty());
}

TEST_F(PanelCoordinatorTest, TellsWindowLiftWhereTheStripIsWhileItStaysShown) {
    // The visible frame leaves out a 22 pt menu bar at the top and, as a window manager's work area does, the
    // strip's own 62 pt band at the bottom: lift measures windows against the screen down to its bottom edge.
    desktop.setDisplayFrame(display, Rect(0, 0, 1440, 900), Rect(0, 22, 1440, 816));
    settings.setEdgeAutoHideDelay(-1);
    const auto unit = makeUnit();
    const auto context = unit->windowLiftAvoidanceContext();
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->geometry.taskbarTop, 62);
    EXPECT_EQ(context->screenCGFrame, Rect(0, 0, 1440, 900));
    EXPECT_EQ(context->visibleCGFrame, Rect(0, 22, 1440, 878));
    EXPECT_EQ(context->primaryScreenHeight, 900);
    // Another panel's taller band at the bottom stays left out.
    desktop.setDisplayFrame(display, Rect(0, 0, 1440, 900), Rect(0, 22, 1440, 798));
    EXPECT_EQ(unit->windowLiftAvoidanceContext()->visibleCGFrame, Rect(0, 22, 1440, 798));
    // A height preview keeps the height it began with.
    settings.setVuzePanelHeight(VuzePanelHeight{70});
    unit->setInteractiveHeightResizeActive(true);
    settings.setVuzePanelHeight(VuzePanelHeight{90});
    EXPECT_EQ(unit->windowLiftAvoidanceContext()->geometry.taskbarTop, 78);
    unit->setInteractiveHeightResizeActive(false);
    // A strip that hides on its own covers nothing.
    settings.setEdgeAutoHideDelay(0.5);
    EXPECT_FALSE(unit->windowLiftAvoidanceContext().has_value());
}

TEST_F(PanelCoordinatorTest, TheResizeCursorShowsOnTheGripAndDuringTheDragAndAlwaysGoesBack) {
    using platform::CursorShape;
    const auto unit = makeUnit();
    unit->gripHoverChanged(platform::Point{700, 62});
    EXPECT_EQ(resizeCursor.owner(), unit->stripSurfaceID());
    unit->beginInteractiveHeightResize({700, 62});
    unit->gripHoverChanged(std::nullopt);
    EXPECT_EQ(pointer.cursorChanges(), std::vector{CursorShape::resizeUpDown});
    // The drag ends off the grip: the arrow is back.
    unit->endInteractiveHeightResize();
    EXPECT_EQ(pointer.cursorChanges(), (std::vector{CursorShape::resizeUpDown, CursorShape::arrow}));
    EXPECT_FALSE(resizeCursor.owner().has_value());

    // A unit torn down while the pointer rests on its grip gives the cursor back too.
    unit->gripHoverChanged(platform::Point{700, 62});
    unit->teardown();
    EXPECT_FALSE(resizeCursor.owner().has_value());
    EXPECT_EQ(pointer.cursorChanges().back(), CursorShape::arrow);
    EXPECT_EQ(pointer.cursorHideDepth(), 0);
}

} // namespace
} // namespace wrenfold
