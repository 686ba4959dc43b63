#include "support/SimDesktopTest.h"

using namespace wrenfold::platform;
using wrenfold::testing::SimDesktopTest;

namespace {

struct SimDesktopSpaces : SimDesktopTest {
    Displays& displays = desktop.displays();
    Pid mail = launch("com.example.mail");
    SpaceID first = *desktop.currentSpace(display);
    SpaceID second = desktop.addSpace(display);
    WindowNumber here = open(mail, "Here");
    WindowNumber there = openOn(second, "There");

    WindowNumber openOn(SpaceID space, std::string title) {
        SimDesktop::WindowSpec desc;
        desc.owner = mail;
        desc.title = std::move(title);
        desc.space = space;
        return desktop.openWindow(desc);
    }
    std::vector<std::int64_t> spacesOf(WindowNumber window) {
        std::vector<std::int64_t> ids;
        const auto answer = displays.copySpacesForWindows(7, {window});
        for (const auto& id : answer.value())
            ids.push_back(*id.getIf<std::int64_t>());
        return ids;
    }
    bool onScreen(WindowNumber window) { return desktop.window(window)->onScreen; }
};

TEST_F(SimDesktopSpaces, WindowsLiveOnTheirSpacesAndShowOnlyWhenTheirSpaceIsCurrent) {
    int spaceChanges = 0;
    const auto observation = workspace.observe(WorkspaceEvent::activeSpaceDidChange,
                                               [&](const WorkspaceNotification&) { ++spaceChanges; });

    EXPECT_TRUE(onScreen(here));
    EXPECT_FALSE(onScreen(there));
    EXPECT_EQ(axWindows(mail), (std::vector<AXElement>{desktop.windowElement(here)}))
        << "windows on another Space are not among the application's windows";
    EXPECT_EQ(spacesOf(here), (std::vector<std::int64_t>{static_cast<std::int64_t>(first)}));
    EXPECT_EQ(spacesOf(there), (std::vector<std::int64_t>{static_cast<std::int64_t>(second)}));

    desktop.switchToSpace(second);
    platform.scheduler.runDue();
    EXPECT_EQ(spaceChanges, 1);
    EXPECT_FALSE(onScreen(here));
    EXPECT_TRUE(onScreen(there));

    const PropertyArray managed = displays.copyManagedDisplaySpaces().value();
    ASSERT_EQ(managed.size(), 1u);
    const auto& entry = *managed[0].getIf<PropertyDictionary>();
    EXPECT_EQ(entry.at("Display Identifier"), PropertyValue(displays.displays()[0].uuid));
    const auto& current = *entry.at("Current Space").getIf<PropertyDictionary>();
    EXPECT_EQ(current.at("ManagedSpaceID"), PropertyValue(static_cast<std::int64_t>(second)));
    EXPECT_EQ(entry.at("Spaces").getIf<PropertyArray>()->size(), 2u);

    desktop.setWindowSpaces(here, {first, second});
    EXPECT_TRUE(onScreen(here)) << "a window on several Spaces shows on any of them";
}

TEST_F(SimDesktopSpaces, AbsentPrivateFunctionsAnswerNothing) {
    desktop.setSpaceFunctionAvailable(SpaceFunction::copySpacesForWindows, false);
    desktop.setSpaceFunctionAvailable(SpaceFunction::mainConnectionID, false);
    desktop.setSpaceFunctionAvailable(SpaceFunction::spaceCreate, false);
    EXPECT_FALSE(displays.hasSpaceFunction(SpaceFunction::copySpacesForWindows));
    EXPECT_TRUE(displays.hasSpaceFunction(SpaceFunction::copyManagedDisplaySpaces));
    EXPECT_FALSE(displays.copySpacesForWindows(7, {here}).has_value());
    EXPECT_FALSE(displays.mainConnectionID().has_value());
    EXPECT_EQ(displays.spaceCreate(1, 0), 0u);
    EXPECT_TRUE(displays.copyManagedDisplaySpaces().has_value());

    desktop.setSpaceFunctionAvailable(SpaceFunction::copySpacesForWindows, true);
    EXPECT_TRUE(displays.copySpacesForWindows(7, {here}).has_value());
}

TEST_F(SimDesktopSpaces, FullScreenTakesAFullScreenSpaceOfItsOwnAndGivesItBack) {
    const Rect before = desktop.window(here)->frame;
    ASSERT_EQ(ax.performAction(desktop.buttonElement(here, SimDesktop::Button::fullScreen), ax::kActionPress),
              AXError::success);
    const auto ordered = desktop.spaces(display);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0], first);
    EXPECT_EQ(*desktop.currentSpace(display), ordered[1]) << "after the Space it came from";
    EXPECT_EQ(desktop.window(here)->frame, displays.displays()[0].frame);
    EXPECT_EQ(*ax.copyAttributeValue(desktop.windowElement(here), ax::kFullScreen), AXValue(true));
    const PropertyArray managed = displays.copyManagedDisplaySpaces().value();
    const auto& spacesList = *managed[0].getIf<PropertyDictionary>()->at("Spaces").getIf<PropertyArray>();
    EXPECT_EQ(spacesList[1].getIf<PropertyDictionary>()->at("type"), PropertyValue(4));

    ASSERT_EQ(ax.setAttributeValue(desktop.windowElement(here), ax::kFullScreen, false), AXError::success);
    EXPECT_EQ(desktop.spaces(display), (std::vector<SpaceID>{first, second}));
    EXPECT_EQ(*desktop.currentSpace(display), first);
    EXPECT_EQ(desktop.window(here)->frame, before);
    EXPECT_TRUE(onScreen(here));
}

TEST_F(SimDesktopSpaces, OverlaySpaceHoldsTheWindowsMovedIntoIt) {
    SimDesktop::WindowSpec panel;
    panel.owner = desktop.processes().currentPid();
    panel.layer = 20;
    panel.frame = Rect(0, 850, 1440, 50);
    const WindowNumber strip = desktop.openWindow(panel);

    const SpaceID overlay = displays.spaceCreate(1, 0);
    ASSERT_NE(overlay, 0u);
    displays.spaceSetAbsoluteLevel(overlay, 0);
    displays.showSpaces({overlay});
    displays.spaceAddWindowsAndRemoveFromSpaces(overlay, {strip}, 7);
    EXPECT_EQ(spacesOf(strip), (std::vector<std::int64_t>{static_cast<std::int64_t>(overlay)}));
    EXPECT_TRUE(onScreen(strip));

    displays.hideSpaces({overlay});
    displays.spaceDestroy(overlay);
    EXPECT_EQ(spacesOf(strip), (std::vector<std::int64_t>{static_cast<std::int64_t>(first),
                                                          static_cast<std::int64_t>(second)}))
        << "the panel is on every Space again";
}

TEST_F(SimDesktopSpaces, RemovingADisplayBringsItsWindowsToTheMainOne) {
    int screenChanges = 0;
    const auto observation = workspace.observe(WorkspaceEvent::screenParametersDidChange,
                                               [&](const WorkspaceNotification&) { ++screenChanges; });
    const DisplayID side = desktop.addDisplay({.frame = Rect(1440, 0, 1920, 1080)});
    const WindowNumber away = open(mail, "Away", Rect(1500, 100, 600, 400));
    EXPECT_EQ(desktop.windowSpaces(away), (std::vector<SpaceID>{*desktop.currentSpace(side)}));
    EXPECT_EQ(displays.displays()[1].visibleFrame, Rect(1440, 25, 1920, 1055));

    desktop.removeDisplay(side);
    platform.scheduler.runDue();
    EXPECT_EQ(screenChanges, 2);
    EXPECT_EQ(displays.displays().size(), 1u);
    EXPECT_EQ(desktop.windowSpaces(away), (std::vector<SpaceID>{first}));
    EXPECT_EQ(desktop.window(away)->frame, Rect(60, 100, 600, 400));
    EXPECT_TRUE(onScreen(away));
}

} // namespace
