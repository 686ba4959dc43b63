#include "support/SimDesktopTest.h"

using namespace wrenfold::platform;
using wrenfold::testing::SimDesktopTest;

namespace {

using Numbers = std::vector<WindowNumber>;

struct SimDesktopWindowServer : SimDesktopTest {
    Pid system = desktop.startProcess();
    Pid mail = launch("com.example.mail");
    Pid notes = launch("com.example.notes");
    WindowNumber desktopPicture = openOnLayer(-2147483624, Rect(0, 0, 1440, 900));
    WindowNumber menuBar = openOnLayer(24, Rect(0, 0, 1440, 25));
    WindowNumber b = open(mail, "B");
    WindowNumber a = open(mail, "A", Rect(40, 60, 500, 400));
    WindowNumber hidden = open(notes, "Hidden");
    WindowNumber minimized = openMinimized();

    WindowNumber openOnLayer(int layer, Rect frame) {
        SimDesktop::WindowSpec desc;
        desc.owner = system;
        desc.layer = layer;
        desc.frame = frame;
        return desktop.openWindow(desc);
    }
    WindowNumber openMinimized() {
        desktop.setApplicationHidden(notes, true);
        SimDesktop::WindowSpec desc;
        desc.owner = mail;
        desc.title = "C";
        desc.minimized = true;
        return desktop.openWindow(desc);
    }
    WindowInfo only(WindowNumber window) {
        return server.copyWindowInfo(windowlist::optionIncludingWindow, window).value().at(0);
    }
};

TEST_F(SimDesktopWindowServer, CapturesHonourTheirOptions) {
    struct Case {
        std::uint32_t options;
        WindowNumber relativeTo;
        Numbers expected;
    };
    const std::vector<Case> cases = {
        {0, 0, {menuBar, a, b, desktopPicture, minimized, hidden}},
        {windowlist::optionOnScreenOnly, 0, {menuBar, a, b, desktopPicture}},
        {windowlist::optionIncludingWindow, a, {a}},
        {windowlist::optionExcludeDesktopElements, 0, {menuBar, a, b, minimized, hidden}},
        {windowlist::optionOnScreenOnly | windowlist::optionExcludeDesktopElements, 0, {menuBar, a, b}},
        {windowlist::optionOnScreenAboveWindow | windowlist::optionIncludingWindow |
             windowlist::optionExcludeDesktopElements,
         b,
         {menuBar, a, b}},
        {windowlist::optionOnScreenAboveWindow | windowlist::optionIncludingWindow |
             windowlist::optionExcludeDesktopElements,
         a,
         {menuBar, a}},
        {windowlist::optionOnScreenBelowWindow, a, {b, desktopPicture}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed(c.options, c.relativeTo), c.expected) << "options " << c.options;
        // The numbers-only list is the same list.
        std::vector<WindowListNumber> numbers;
        const auto infos = server.copyWindowInfo(c.options, c.relativeTo).value();
        for (const auto& info : infos) {
            numbers.push_back(
                {.number = static_cast<WindowNumber>(*info.at("kCGWindowNumber").getIf<std::int64_t>()),
                 .layer = *info.at("kCGWindowLayer").getIf<std::int64_t>()});
        }
        EXPECT_EQ(server.copyWindowNumbers(c.options, c.relativeTo), numbers) << "options " << c.options;
    }
}

TEST_F(SimDesktopWindowServer, RecordsCarryTheKeysTheWindowServerGives) {
    const WindowInfo info = only(a);
    EXPECT_EQ(info.at("kCGWindowNumber"), PropertyValue(static_cast<std::int64_t>(a)));
    EXPECT_EQ(info.at("kCGWindowLayer"), PropertyValue(0));
    EXPECT_EQ(info.at("kCGWindowOwnerPID"), PropertyValue(mail));
    EXPECT_EQ(info.at("kCGWindowOwnerName"), PropertyValue("mail"));
    EXPECT_EQ(info.at("kCGWindowName"), PropertyValue("A"));
    EXPECT_EQ(info.at("kCGWindowIsOnscreen"), PropertyValue(true));
    EXPECT_EQ(info.at("kCGWindowAlpha"), PropertyValue(1.0));
    const auto* bounds = info.at("kCGWindowBounds").getIf<PropertyDictionary>();
    ASSERT_NE(bounds, nullptr);
    EXPECT_EQ(windowlist::rectFromDictionary(*bounds), Rect(40, 60, 500, 400));

    EXPECT_FALSE(only(minimized).contains("kCGWindowIsOnscreen"))
        << "off-screen windows carry no on-screen key";
    EXPECT_FALSE(only(hidden).contains("kCGWindowIsOnscreen"));
    EXPECT_FALSE(only(desktopPicture).contains("kCGWindowOwnerName")) << "a process without an application";
    EXPECT_EQ(windowlist::rectFromDictionary({{"X", 1}, {"Y", 2.5}, {"Width", 3}}), std::nullopt);
}

TEST_F(SimDesktopWindowServer, ScriptedCaptureFailuresEndAfterTheirCount) {
    desktop.failWindowListCaptures(2);
    EXPECT_FALSE(server.copyWindowInfo(0, 0).has_value());
    EXPECT_FALSE(server.copyWindowInfo(17, 0).has_value());
    EXPECT_TRUE(server.copyWindowInfo(0, 0).has_value());

    desktop.failWindowListCaptures(-1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(server.copyWindowInfo(0, 0).has_value());
    EXPECT_FALSE(server.copyWindowNumbers(0, 0).has_value()) << "the numbers-only list fails too";
    desktop.failWindowListCaptures(0);
    EXPECT_TRUE(server.copyWindowInfo(0, 0).has_value());
}

// One process's list is the whole list's records of that owner, in the same order, lingering windows
// included.
TEST_F(SimDesktopWindowServer, OneProcessListIsTheWholeListOfThatOwner) {
    const WindowNumber lingering = open(mail, "Gone");
    desktop.closeWindow(lingering, {.lingerInWindowList = true});
    desktop.raiseWindow(b);
    const auto whole = server.copyWindowList(windowlist::optionAll, 0).value();
    for (const Pid owner : {mail, notes, system, Pid{9999}}) {
        std::vector<WindowListEntry> expected;
        for (const auto& entry : whole) {
            if (entry.ownerPID == owner)
                expected.push_back(entry);
        }
        EXPECT_EQ(server.copyWindowListOfProcess(owner), expected) << "owner " << owner;
    }
    EXPECT_EQ(server.copyWindowListOfProcess(mail).value().size(), 4u) << "B, A, the minimized C and Gone";

    desktop.failWindowListCaptures(1);
    EXPECT_FALSE(server.copyWindowListOfProcess(mail).has_value()) << "scripted failures count it too";
    EXPECT_TRUE(server.copyWindowInfo(0, 0).has_value());
}

TEST_F(SimDesktopWindowServer, TabGroupListsEveryTabWithOneOnScreenAndOneForAccessibility) {
    SimDesktop::WindowSpec tab;
    tab.owner = mail;
    tab.title = "Tab 2";
    tab.tabOf = a;
    const WindowNumber second = desktop.openWindow(tab);
    tab.title = "Tab 3";
    const WindowNumber third = desktop.openWindow(tab);

    EXPECT_EQ(listed(17), (Numbers{menuBar, a, b}));
    const Numbers all = listed(0);
    EXPECT_NE(std::ranges::find(all, second), all.end());
    EXPECT_NE(std::ranges::find(all, third), all.end());
    EXPECT_EQ(desktop.window(third)->frame, desktop.window(a)->frame) << "tabs share their group's frame";
    EXPECT_EQ(desktop.window(a)->tabGroup.size(), 3u);
    EXPECT_EQ(axWindows(mail).size(), 3u) << "A, B and the minimized C: background tabs are not listed";

    desktop.selectTab(third);
    EXPECT_EQ(listed(17), (Numbers{menuBar, third, b})) << "the selected tab takes the group's place";
    EXPECT_EQ(axWindows(mail).front(), desktop.windowElement(third));
    EXPECT_TRUE(desktop.window(third)->focused);

    ASSERT_EQ(ax.setAttributeValue(desktop.windowElement(third), ax::kPosition, Point{0, 30}),
              AXError::success);
    EXPECT_EQ(desktop.window(second)->frame.origin, (Point{0, 30})) << "moving the group moves every tab";

    desktop.closeWindow(third);
    const Numbers onScreen = listed(17);
    ASSERT_EQ(onScreen.size(), 3u);
    EXPECT_TRUE(onScreen[1] == a || onScreen[1] == second)
        << "another tab is shown in the closed one's place";
    EXPECT_EQ(desktop.window(a)->tabGroup.size(), 2u);
}

TEST_F(SimDesktopWindowServer, PrivateFocusRouteDrivesFocusAndIsRecorded) {
    const auto process = server.processForPID(mail);
    ASSERT_TRUE(process.has_value());
    EXPECT_EQ(server.processForPID(system).error(), -600) << "a process without an application has none";

    server.setFrontProcessWithOptions(*process, b, 0x200);
    EXPECT_EQ(workspace.frontmostApplication()->pid, mail);
    EXPECT_EQ(listed(17), (Numbers{menuBar, b, a}));
    EXPECT_TRUE(desktop.window(b)->focused);

    EventRecord record{};
    record[0x3C] = static_cast<std::uint8_t>(a & 0xFF);
    record[0x3D] = static_cast<std::uint8_t>(a >> 8);
    server.postEventRecordTo(*process, record);
    EXPECT_TRUE(desktop.window(a)->focused) << "the posted record makes its window key";

    ASSERT_EQ(desktop.frontProcessRequests().size(), 1u);
    EXPECT_EQ(desktop.frontProcessRequests()[0].pid, mail);
    EXPECT_EQ(desktop.frontProcessRequests()[0].mode, 0x200u);
    EXPECT_EQ(desktop.postedEventRecords().size(), 1u);

    desktop.setFocusFunctionAvailable(FocusFunction::setFrontProcessWithOptions, false);
    EXPECT_FALSE(server.hasFocusFunction(FocusFunction::setFrontProcessWithOptions));
    EXPECT_TRUE(server.hasFocusFunction(FocusFunction::postEventRecordTo));
    server.setFrontProcessWithOptions(*process, b, 0x400);
    EXPECT_EQ(desktop.frontProcessRequests().size(), 1u) << "an absent function is never reached";
    EXPECT_TRUE(desktop.window(a)->focused);

    desktop.quitApplication(mail);
    EXPECT_EQ(server.processForPID(mail).error(), -600);
}

TEST_F(SimDesktopWindowServer, KeyboardEventsArePostedToOneProcessOrCannotBeMade) {
    auto keyDown = server.createKeyboardEvent(45, true);
    ASSERT_TRUE(keyDown.has_value());
    keyDown->flags = kCommandFlag;
    server.postKeyboardEvent(mail, *keyDown);
    ASSERT_EQ(desktop.postedKeyboardEvents().size(), 1u);
    EXPECT_EQ(desktop.postedKeyboardEvents()[0].pid, mail);
    EXPECT_EQ(desktop.postedKeyboardEvents()[0].event, (KeyboardEvent{45, true, kCommandFlag}));

    desktop.setEventSourceAvailable(false);
    EXPECT_FALSE(server.createKeyboardEvent(45, false).has_value());
}

} // namespace
