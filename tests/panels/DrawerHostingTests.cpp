#include "PanelsTestDesktop.h"

#include "panels/DrawerHosting.h"
#include "panels/PanelHeightResizePresentation.h"
#include "panels/PanelSpaceMembership.h"
#include "panels/TaskbarUnitPanels.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace wrenfold::testing {
namespace {

// The drawer hosted on its own: the unit's strip and capsule built by hand, a factory that hands out plain
// widgets and keeps the context it was given, and hooks that record what the drawer asks of the rest of the
// unit.
struct DrawerHostingTest : PanelsTest {
    TaskbarUnitPanels unit{screens, settings, TaskbarUnitPlacement::followSettings()};
    PanelSpaceMembership membership{{platform.scheduler, platform.log, platform.environment, nullptr, unit}};
    PanelHeightResizePresentation heightResize;
    std::optional<DrawerHostContext> context;
    std::unique_ptr<QWidget> capsuleContent;
    int relayouts = 0;
    int endShowings = 0;
    std::vector<bool> openChanges;
    std::unique_ptr<DrawerHosting> hosting;

    DrawerHostingTest() {
        const auto panel = [this](const char* name, platform::Rect frame) {
            auto made = std::make_unique<TaskbarPanel>(TaskbarPanel::Kind::plain, QString::fromUtf8(name),
                                                       TaskbarPanel::Role::dock, &windowRoles);
            made->setFrame(frame, unit.primaryScreenMaxY());
            return made;
        };
        unit.dock = panel("strip", {400, 0, 640, 94});
        unit.capsule = panel("capsule", {1040, 0, 94, 94});
        hosting = std::make_unique<DrawerHosting>(DrawerHosting::Services{
            .clock = platform.clock,
            .scheduler = platform.scheduler,
            .pointer = pointer,
            .windowRoles = &windowRoles,
            .unit = unit,
            .spaceMembership = membership,
            .viewFactory =
                [this](const DrawerHostContext& given) {
                    context = given;
                    return HostedDrawer{
                        .capsule = new QWidget,
                        .makeDrawerContent = [] { return new QWidget; },
                        .setArrowOffset = {},
                        .beginShowing = {},
                        .endShowing = [this] { ++endShowings; },
                    };
                },
            .heightResize = heightResize,
            .dragController = [] { return static_cast<DragController*>(nullptr); },
            .willOpen = {},
            .dismissPopup = [] {},
            .drawerOpenChanged = [this](bool open) { openChanges.push_back(open); },
            .relayout = [this] { ++relayouts; },
            .capsuleTargetFrame = [this] { return unit.capsule->frame(); },
            .externalDragHoverChanged = {},
        });
        capsuleContent.reset(hosting->makeCapsuleContent());
    }
};

TEST_F(DrawerHostingTest, TheHostedViewsCloseItAfterAnActionAndResizeItWhileOpen) {
    ASSERT_TRUE(context);
    EXPECT_EQ(context->heightResize, &heightResize);
    context->onDrawerSizeChange({600, 300});
    EXPECT_EQ(relayouts, 0); // closed: only remembered

    context->toggleDrawer();
    platform.settle();
    ASSERT_TRUE(hosting->wantsOpen());
    const platform::Screen screen = *unit.dockScreen();
    EXPECT_EQ(hosting->panel()->frame(),
              taskbarframes::drawerPanel(screen.frame, screen.visibleFrame, screen.safeAreaTopInset,
                                         unit.capsule->frame(), {600, 300}));
    relayouts = 0;
    context->onDrawerSizeChange({500, 280});
    EXPECT_EQ(relayouts, 1);

    context->onPrimaryAction();
    run(DrawerHosting::kActionCloseDelay / 2);
    EXPECT_TRUE(hosting->wantsOpen());
    run(DrawerHosting::kActionCloseDelay + DrawerHosting::kFadeDuration);
    EXPECT_FALSE(hosting->wantsOpen());
    EXPECT_FALSE(hosting->panel()->isOrderedIn());
    EXPECT_EQ(endShowings, 1);
    EXPECT_EQ(openChanges, (std::vector<bool>{true, false}));
}

// The views can still call in after the drawer's host is gone; nothing runs then.
TEST_F(DrawerHostingTest, CallsFromItsViewsAfterItIsGoneDoNothing) {
    ASSERT_TRUE(context);
    context->toggleDrawer();
    context->onPrimaryAction();
    hosting.reset();
    context->onPrimaryAction();
    context->onDrawerSizeChange({600, 300});
    context->toggleDrawer();
    context->onCapsuleDragHover(true);
    context->onDrop();
    relayouts = 0;
    run(1.0);
    EXPECT_EQ(relayouts, 0);
    EXPECT_EQ(openChanges, (std::vector<bool>{true}));
}

} // namespace
} // namespace wrenfold::testing
