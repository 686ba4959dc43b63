#include "StatusMenuFixture.h"

#include "statusmenu/NativeVuzeDelayPresentation.h"

namespace wrenfold {
namespace {

struct StatusMenuControllerTest : testing::StatusMenuFixture {};

TEST_F(StatusMenuControllerTest, MenuReadsTopToBottomAndFollowsTrustAndTheHotKey) {
    vuze.setValue("autohide", true);
    vuze.setValue("autohide-delay", 1.0);
    make();
    controller->menuWillOpen();
    platform.settle();
    EXPECT_EQ(model().visibleTitles(),
              (std::vector<std::string>{
                  "Open at Login", "---", "Corvelle (⌥⇧⌘D to show/hide)", "[Always Visible]", "---",
                  "Taskbar Size", "[54]", "---", "The Vuze (⌥⌘D to show/hide)", "[1.0s]", "---", "Show Shelf",
                  "Show Trash", "Show app name on hover", "Keep maximized windows above the taskbar", "---",
                  "Settings…", "Vuze Settings…", "Quit Corvelle"}));

    trusted = false;
    hotKeyRegistered = false;
    controller->refreshMenuState();
    const auto titles = model().visibleTitles();
    EXPECT_EQ(titles[0], "Accessibility Permission Required");
    EXPECT_EQ(titles[1], "---");
    EXPECT_EQ(titles[4], "Corvelle");
}

TEST_F(StatusMenuControllerTest, EdgeDelaySliderShowsEachKindOfDelayAndWritesEveryStep) {
    // Auto-hide off, on, and on without ever waking.
    const std::vector<std::pair<double, std::string>> cases = {
        {-1, "Always Visible"}, {0.5, "0.5s"}, {999, "Never Wake"}};
    make();
    for (const auto& [delay, text] : cases) {
        store.setEdgeAutoHideDelay(delay);
        EXPECT_EQ(row(StatusMenuItem::edgeSlider).valueText, text);
    }

    controller->menuWillOpen();
    visibility.clear();
    controller->edgeSliderChanged(5);
    EXPECT_EQ(store.edgeAutoHideDelay(), 0.5);
    EXPECT_EQ(row(StatusMenuItem::edgeSlider).accessibilityLabel, "Corvelle wake delay，0.5s");
    // From the menu bar the taskbar may hide again at once; from the taskbar it stays up.
    EXPECT_EQ(visibility, std::vector<bool>{false});
    controller->isPresentedFromTaskbar = true;
    controller->edgeSliderChanged(6);
    EXPECT_EQ(visibility, std::vector<bool>{false});
}

TEST_F(StatusMenuControllerTest, LaunchAtLoginRowFollowsTheStateAndAFailureShowsTheAlert) {
    loginItems.state = platform::LoginItemStatus::requiresApproval;
    make();
    controller->menuWillOpen();
    platform.settle();
    controller->refreshMenuState();
    EXPECT_EQ(row(StatusMenuItem::launchAtLogin).title, "Open at Login (Pending Approval)");
    EXPECT_TRUE(row(StatusMenuItem::openLoginItemsSettings).isVisible);

    // Choosing it asks for enabling.
    controller->activate(StatusMenuItem::launchAtLogin);
    EXPECT_EQ(loginItems.writes, std::vector<bool>{true});
    EXPECT_TRUE(row(StatusMenuItem::launchAtLogin).isChecked);

    loginItems.failure = platform::LoginItemError::writeFailed;
    controller->activate(StatusMenuItem::launchAtLogin);
    EXPECT_EQ(alerts, std::vector<std::string>{
                          "Couldn’t Change Open at Login: Couldn’t update the Login Items list."});
    EXPECT_TRUE(row(StatusMenuItem::launchAtLogin).isChecked);

    loginItems.state = platform::LoginItemStatus::unsupported;
    platform.settle();
    controller->activate(StatusMenuItem::launchAtLogin);
    EXPECT_EQ(loginItems.writes.size(), 2u);
    EXPECT_FALSE(row(StatusMenuItem::launchAtLogin).isEnabled);
}

TEST_F(StatusMenuControllerTest, SwitchesWriteTheStore) {
    make();
    const bool shelf = store.showShelf(), trash = store.showTrash(), lift = store.windowLiftEnabled();
    const bool standard = store.hoverStyle() == HoverStyle::standard;
    controller->activate(StatusMenuItem::showShelf);
    controller->activate(StatusMenuItem::showTrash);
    controller->activate(StatusMenuItem::hoverName);
    controller->activate(StatusMenuItem::windowLift);
    EXPECT_EQ(store.showShelf(), !shelf);
    EXPECT_EQ(store.showTrash(), !trash);
    EXPECT_EQ(store.hoverStyle(), standard ? HoverStyle::quiet : HoverStyle::standard);
    EXPECT_EQ(store.windowLiftEnabled(), !lift);
    EXPECT_EQ(row(StatusMenuItem::showShelf).isChecked, !shelf);
    EXPECT_EQ(row(StatusMenuItem::hoverName).isChecked, !standard);
}

TEST_F(StatusMenuControllerTest, DisplaySubmenuForOneAndThreeDisplays) {
    make();
    EXPECT_FALSE(row(StatusMenuItem::taskbarScreen).isVisible); // one display, following the pointer

    screens = {{"UUID-A", "Built-in Display"}, {"UUID-B", "Monitor"}, {"UUID-C", "Monitor (2)"}};
    controller->refreshConnectedScreens();
    const auto& submenu = row(StatusMenuItem::taskbarScreen);
    ASSERT_TRUE(submenu.isVisible);
    std::vector<std::string> options;
    for (const auto& child : submenu.children)
        if (child.item == StatusMenuItem::taskbarScreenOption)
            options.push_back(child.representedObject);
    EXPECT_EQ(options, (std::vector<std::string>{"followMouse", "screen:UUID-A", "screen:UUID-B",
                                                 "screen:UUID-C", "allScreens", "allScreensPerDisplay"}));

    controller->activate(StatusMenuItem::taskbarScreenOption, "screen:UUID-C");
    EXPECT_EQ(store.taskbarScreenPlacement(), TaskbarScreenPlacement::pinned({"UUID-C", "Monitor (2)"}));
    // A display no longer connected keeps the pinned name; a malformed identifier is ignored.
    controller->activate(StatusMenuItem::taskbarScreenOption, "screen:UUID-GONE");
    EXPECT_EQ(store.taskbarScreenPlacement().pinnedSelection.name, "Monitor (2)");
    controller->activate(StatusMenuItem::taskbarScreenOption, "screen:");
    EXPECT_EQ(store.taskbarScreenPlacement().pinnedSelection.uuid, "UUID-GONE");
    controller->activate(StatusMenuItem::taskbarScreenOption, "allScreens");
    EXPECT_EQ(store.taskbarScreenPlacement(), TaskbarScreenPlacement::allScreens());
}

TEST_F(StatusMenuControllerTest, VuzeDraftShowsApplyAndApplyWritesTheVuze) {
    vuze.setValue("autohide", true);
    vuze.setValue("autohide-delay", 1.0);
    make();
    controller->menuWillOpen();
    platform.settle();

    // A drag from step 10 to 14 drafts once, at its end.
    controller->nativeVuzeSliderTracking(true);
    for (int step = 11; step <= 14; ++step)
        controller->nativeVuzeSliderChanged(step);
    EXPECT_FALSE(row(StatusMenuItem::nativeVuzeApply).isVisible);
    controller->nativeVuzeSliderTracking(false);
    EXPECT_TRUE(row(StatusMenuItem::nativeVuzeApply).isVisible);
    EXPECT_EQ(row(StatusMenuItem::nativeVuzeApply).accessibilityLabel,
              "Apply “1.4s” (the Vuze will restart)");
    EXPECT_EQ(controller->nativeVuzeCommitTracker().baseline, 1.0);
    EXPECT_EQ(controller->nativeVuzeCommitTracker().pending, 1.4);

    controller->applyNativeVuze();
    platform.settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(vuze.value("autohide-delay"), platform::PropertyValue(1.4));
    EXPECT_EQ(store.nativeVuzeAutoHideDelay(), 1.4);
    EXPECT_FALSE(row(StatusMenuItem::nativeVuzeApply).isVisible);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(StatusMenuControllerTest, AFailedVuzeApplyShowsTheAlertAndTheDelayInForce) {
    vuze.setValue("autohide", true);
    vuze.setValue("autohide-delay", 1.0);
    make();
    controller->nativeVuzeSliderChanged(20); // a keyboard step drafts at once
    vuze.failCommand(0, 1);

    controller->applyNativeVuze();
    platform.settle();

    EXPECT_EQ(alerts, std::vector<std::string>{
                          "Couldn’t Change Vuze Settings: /usr/bin/defaults failed (status code 1)."});
    EXPECT_EQ(row(StatusMenuItem::nativeVuzeSlider).valueText, "1.0s");
}

TEST_F(StatusMenuControllerTest, ReopeningDiscardsAnUnappliedDraftAndADragBackCommitsNothing) {
    vuze.setValue("autohide", true);
    vuze.setValue("autohide-delay", 1.0);
    make();
    controller->menuWillOpen();
    platform.settle();
    controller->nativeVuzeSliderChanged(25);
    controller->menuDidClose();
    controller->menuWillOpen();
    EXPECT_EQ(row(StatusMenuItem::nativeVuzeSlider).valueText, "1.0s");
    EXPECT_FALSE(row(StatusMenuItem::nativeVuzeApply).isVisible);

    controller->nativeVuzeSliderTracking(true);
    controller->nativeVuzeSliderChanged(14);
    controller->nativeVuzeSliderChanged(10);
    controller->nativeVuzeSliderTracking(false);
    EXPECT_FALSE(row(StatusMenuItem::nativeVuzeApply).isVisible);
    controller->applyNativeVuze();
    platform.settle();
    EXPECT_TRUE(vuze.commands().empty());
}

TEST_F(StatusMenuControllerTest, OpeningFromTheTaskbarRefreshesOnceBeforeThePopUp) {
    make();
    int refreshes = 0;
    QObject::connect(controller.get(), &StatusMenuController::modelChanged, [&] { ++refreshes; });
    trusted = false;
    controller->isPresentedFromTaskbar = true;
    controller->refreshMenuState();
    controller->isPreparedForTaskbarPresentation = true;
    trusted = true; // a second refresh would hide the warning again
    controller->menuWillOpen();
    EXPECT_TRUE(row(StatusMenuItem::permissionWarning).isVisible);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(controller->isPreparedForTaskbarPresentation);
    controller->menuDidClose();
    EXPECT_FALSE(controller->isPresentedFromTaskbar);
}

TEST_F(StatusMenuControllerTest, SizeSliderWritesWholeHeightsAndDrivesThePreview) {
    make();
    std::vector<std::string> panels;
    coordinator->taskbarHeightSessionHandler = [&](bool on) {
        panels.push_back(on ? "session on" : "session off");
    };
    coordinator->taskbarHeightUpdateHandler = [&] { panels.push_back("update"); };

    controller->sizeSliderTracking(true);
    controller->sizeSliderChanged(53.5);
    controller->sizeSliderChanged(32.4);
    controller->sizeSliderChanged(32.2);
    controller->sizeSliderTracking(false);
    EXPECT_EQ(store.vuzePanelHeight().points, 32);
    EXPECT_EQ(panels, (std::vector<std::string>{"session on", "update", "session off"}));
    EXPECT_EQ(row(StatusMenuItem::taskbarSizeSlider).valueText, "32");
}

TEST(NativeVuzeDelayPresentation, TextsAndConversions) {
    using namespace NativeVuzeDelayPresentation;
    EXPECT_EQ(label(31), "Never Wake");
    EXPECT_EQ(label(0), "Always Visible");
    EXPECT_EQ(label(5), "0.5s");
    EXPECT_EQ(label(30), "3.0s");
    EXPECT_EQ(delay({true, std::nullopt}), 0.5);
    EXPECT_EQ(delay({false, 2.0}), -1);
    EXPECT_EQ(delay({true, 1000}), 999);
    EXPECT_EQ(delay({true, 2.96}), 3.0);
    EXPECT_EQ(delay({true, 0.04}), 0.1);
    EXPECT_EQ(delay({true, 0.97}), 1.0);
    EXPECT_FALSE(needsApply(0.5, 0.52));
    EXPECT_TRUE(needsApply(-1, 0.1));
    EXPECT_FALSE(needsApply(999, 1000));
    EXPECT_EQ(applyTitle(999), "Apply “Never Wake” (the Vuze will restart)");
}

} // namespace
} // namespace wrenfold
