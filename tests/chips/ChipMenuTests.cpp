#include "ChipMenuFixture.h"

#include "chips/NativeMenuHost.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Titles = std::vector<std::string>;
using testing::ChipMenuTest;

// ---- The host and the items

TEST(NativeMenuHostTests, ClaimsOnlySecondaryAndControlClicksWhereItMay) {
    using Type = MenuPointerEvent::Type;
    NativeMenuHost host;
    std::optional<platform::Point> askedAt;
    bool allow = true;
    host.shouldClaim = [&](platform::Point p) {
        askedAt = p;
        return allow;
    };
    const struct {
        Type type;
        bool control;
        bool inside;
        bool allowed;
        bool claimed;
    } cases[] = {
        {Type::leftDown, false, true, true, false},    // a plain click reaches the chip
        {Type::leftDragged, false, true, true, false}, // and so does a drag
        {Type::leftDown, true, true, true, true},      // a Control-click opens the menu
        {Type::leftDragged, true, true, true, true},   // a Control-drag is claimed too
        {Type::rightDown, false, true, true, true},    {Type::rightUp, false, true, true, true},
        {Type::rightDown, false, false, true, false}, // outside the chip
        {Type::rightDown, false, true, false, false}, // refused at the pointer's screen position
        {Type::other, true, true, true, false},       // hover, scrolling, other buttons
    };
    for (const auto& c : cases) {
        allow = c.allowed;
        EXPECT_EQ(host.claims({c.type, c.control, {12, 34}}, c.inside), c.claimed)
            << static_cast<int>(c.type) << " control=" << c.control;
    }
    EXPECT_EQ(askedAt, (platform::Point{12, 34}));
}

TEST(NativeMenuHostTests, BuildsTheMenuAtEachOpeningUnlessTheOwnerPopsItsOwn) {
    NativeMenuHost host;
    const MenuPointerEvent secondary{MenuPointerEvent::Type::rightDown, false, {}};
    // Neither function: the click is swallowed without effect.
    EXPECT_FALSE(host.popUp(secondary));

    int built = 0;
    std::string captured = "first";
    host.builder = [&] {
        ++built;
        MenuModel menu;
        // The handler keeps the value of its build, even after the chip that built it has gone.
        menu.add(
            ClosureMenuItem::action("Item", [&captured, value = captured] { captured = value + " chosen"; }));
        return menu;
    };
    const auto menu = host.popUp(secondary);
    ASSERT_TRUE(menu);
    host.builder = nullptr;
    captured = "changed";
    menu->items.front().invoke();
    EXPECT_EQ(captured, "first chosen");
    // A Control-click opens the same menu; a Control-less left click opens nothing.
    host.builder = [&] {
        ++built;
        return MenuModel{};
    };
    EXPECT_FALSE(host.popUp({MenuPointerEvent::Type::leftDown, true, {}})); // empty: not shown
    EXPECT_FALSE(host.popUp({MenuPointerEvent::Type::leftDown, false, {}}));
    EXPECT_EQ(built, 2);

    int popped = 0;
    host.popUpHandler = [&](const MenuPointerEvent&) { ++popped; };
    EXPECT_FALSE(host.popUp(secondary));
    EXPECT_EQ(popped, 1);
    EXPECT_EQ(built, 2);
}

TEST(ClosureMenuItemTests, TheQMenuShowsForceQuitInPlaceOfQuitWhileOptionIsHeld) {
    MenuModel model;
    int chosen = 0;
    model.add(ClosureMenuItem::heading("Heading"));
    auto& checked = model.add(ClosureMenuItem::action("Front", [&] { ++chosen; }));
    checked.isOn = true;
    model.addSeparator();
    model.add(ClosureMenuItem::action("Quit App", [] {}));
    auto& force = model.add(ClosureMenuItem::action("Force Quit", [] {}));
    force.isAlternate = true;
    force.keyEquivalentModifierMask = kMenuModifierOption;

    std::unique_ptr<QMenu> menu(makeQMenu(model, nullptr));
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isChecked());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_TRUE(actions[3]->isVisible());
    EXPECT_FALSE(actions[4]->isVisible());
    actions[1]->trigger();
    EXPECT_EQ(chosen, 1);

    // Alt pressed and let go while the menu is open: the alternate comes and goes, and the menu stays open.
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(menu->isVisible());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(menu.get(), &press);
    EXPECT_FALSE(actions[3]->isVisible());
    EXPECT_TRUE(actions[4]->isVisible());
    EXPECT_TRUE(menu->isVisible());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &release);
    EXPECT_TRUE(actions[3]->isVisible());
    EXPECT_TRUE(menu->isVisible());
}

// ---- Window list entries

WindowRecord record(const std::string& id, const std::string& bundleID, const std::string& group,
                    WindowStatus status, const std::string& title) {
    WindowRecord r;
    r.id = WindowID{id};
    r.bundleIdentifier = bundleID;
    r.groupID = group;
    r.status = status;
    r.title = title;
    return r;
}

TEST(WindowMenuEntryTests, OneRowPerWindowGroupMarkedByItsWindows) {
    using enum WindowStatus;
    using Marker = WindowMenuEntry::Marker;
    VuzeSnapshot snapshot;
    for (const auto& r : {
             record("w1", "app", "w1", inactive, "  Notes \n"),
             record("t1", "app", "tabgrp-1", minimized, "Tab one"),
             record("t2", "app", "tabgrp-1", inactive, "Tab two"),
             record("m1", "app", "m1", minimized, "Mini"),
             record("h1", "app", "mh", minimized, "Mixed"),
             record("h2", "app", "mh", hidden, "Mixed hidden"),
             record("a1", "app", "a1", active, " "),
             record("g1", "app", "tabgrp-2", minimized, "Behind"),
             record("g2", "app", "tabgrp-2", active, "In front"),
             record("own", "app", "own", inactive, "wrenfold-v2"),
             record("app-app", "app", "app-app", inactive, "App"),
             record("c1", "app", "c1", closedPending, "Closing"),
             record("d1", "app", "d1", disappeared, "Gone"),
             record("o1", "other", "o1", active, "Other app"),
         }) {
        snapshot.windows[r.id] = r;
        snapshot.orderedWindowIDs.push_back(r.id);
    }
    snapshot.orderedWindowIDs.insert(snapshot.orderedWindowIDs.begin(), WindowID{"missing"});

    EXPECT_EQ(windowMenuEntries(snapshot.windows, snapshot.orderedWindowIDs, "app", "Editor"),
              (std::vector<WindowMenuEntry>{
                  {"w1", "Notes", Marker::none},
                  {"t2", "Tab two", Marker::none}, // the first tab neither minimized nor hidden
                  {"m1", "Mini", Marker::minimized},
                  {"h1", "Mixed", Marker::none},     // minimized and hidden: no mark
                  {"a1", "Editor", Marker::front},   // blank title: the application's name
                  {"g2", "In front", Marker::front}, // the active tab, though another is minimized
                  {"own", "Taskbar", Marker::none},
              }));
    EXPECT_TRUE(windowMenuEntries(snapshot.windows, snapshot.orderedWindowIDs, "nobody", "X").empty());

    MenuModel menu;
    std::string selected;
    appendWindowList(
        menu, {}, [&](const std::string& id) { selected = id; }, true);
    EXPECT_TRUE(menu.isEmpty());
    const std::vector<WindowMenuEntry> rows{{"w1", "One", Marker::front}, {"m1", "Two", Marker::minimized}};
    appendWindowList(
        menu, rows, [&](const std::string& id) { selected = id; }, true);
    EXPECT_EQ(menu.titles(), (Titles{"One", "Two", "---"}));
    EXPECT_TRUE(menu.items[0].isOn);
    EXPECT_EQ(menu.items[1].onStateImage, "diamond");
    menu.items[1].invoke();
    EXPECT_EQ(selected, "m1");
    // Without the symbol: a drawn diamond in the title and no check mark.
    MenuModel plain;
    appendWindowList(
        plain, rows, [](const std::string&) {}, false);
    EXPECT_EQ(plain.items[1].title, "\u25C7 Two");
    EXPECT_FALSE(plain.items[1].isOn);
}

// ---- Window chip menu

struct WindowChipMenuTest : ChipMenuTest {
    std::vector<std::pair<UserIntentAction, std::string>> intents;
    std::vector<std::string> toggled;

    WindowChipMenuInput input(std::optional<std::string> bundleID, std::string status) {
        WindowChipMenuInput in;
        in.item.id = "w1";
        in.item.bundleIdentifier = std::move(bundleID);
        in.item.status = status;
        in.item.actionWindowID = "w1";
        in.item.memberWindowIDs = {"w1", "w2"};
        in.displayStatus = std::move(status);
        in.showsWindowListInMenu = true;
        in.windowEntries = {{"w1", "Notes", WindowMenuEntry::Marker::front}};
        return in;
    }
    WindowChipMenuActions actions(const WindowChipMenuInput& in) {
        return {[this, id = in.item.actionWindowID](UserIntentAction a) { intents.emplace_back(a, id); },
                [this](const std::string& id) { intents.emplace_back(UserIntentAction::activate, id); },
                [this, members = in.item.memberWindowIDs] {
                    for (const auto& m : members)
                        intents.emplace_back(UserIntentAction::close, m);
                },
                [this] { toggled.push_back("kept"); }, [this] { toggled.push_back("messaging"); }};
    }
    MenuModel build(const WindowChipMenuInput& in) { return buildWindowChipMenu(in, actions(in), fragments); }
};

TEST_F(WindowChipMenuTest, OffersTheActionsThatFitTheWindowsState) {
    const Titles membershipAndQuit = {"---",       "Keep in Taskbar", "Pin to Left Side of Taskbar",
                                      "---",       "Close Window",    "Quit App",
                                      "Force Quit"};
    const auto with = [&](Titles head) {
        head.insert(head.end(), membershipAndQuit.begin(), membershipAndQuit.end());
        return head;
    };
    const struct {
        const char* status;
        Titles expected;
    } cases[] = {
        {"inactive", with({"Notes", "---", "New Window", "Minimize", "Hide App"})},
        // Also the optimistic state just after a click.
        {"minimized", with({"Notes", "---", "New Window", "Restore", "Hide App"})},
        {"hidden", with({"Notes", "---", "New Window", "Minimize", "Show"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(build(input("com.example.editor", c.status)).titles(), c.expected) << c.status;
    }

    auto menu = build(input("com.example.editor", "minimized"));
    choose(menu, "Restore");
    choose(menu, "Notes");
    // A group chip closes every member window, not only the action window.
    choose(menu, "Close Window");
    choose(menu, "Quit App");
    EXPECT_EQ(intents,
              (std::vector<std::pair<UserIntentAction, std::string>>{{UserIntentAction::activate, "w1"},
                                                                     {UserIntentAction::activate, "w1"},
                                                                     {UserIntentAction::close, "w1"},
                                                                     {UserIntentAction::close, "w2"},
                                                                     {UserIntentAction::quit, "w1"}}));
    EXPECT_TRUE(menu.item("Force Quit")->isAlternate);
    EXPECT_EQ(menu.item("Force Quit")->keyEquivalentModifierMask, kMenuModifierOption);
}

TEST_F(WindowChipMenuTest, MembershipStatesFallbackFinderAndNoIdentifier) {
    auto in = input("com.example.chat", "inactive");
    in.isKept = true;
    in.isMessaging = true;
    in.showsWindowListInMenu = false;
    auto menu = build(in);
    EXPECT_EQ(menu.titles().front(), "New Window");
    EXPECT_TRUE(menu.item("Keep in Taskbar")->isOn);
    EXPECT_TRUE(menu.item("Pin to Left Side of Taskbar")->isOn);
    choose(menu, "Pin to Left Side of Taskbar");
    EXPECT_EQ(toggled, Titles{"messaging"});

    auto fallback = input("com.example.chat", "hidden");
    fallback.item.isAppLevelFallback = true;
    fallback.windowEntries.clear();
    EXPECT_EQ(build(fallback).titles(),
              (Titles{"Show", "---", "Keep in Taskbar", "Pin to Left Side of Taskbar", "---", "Quit App",
                      "Force Quit"}));

    recent.setList("com.apple.finder", {"/Users/u/Projects"}, platform::Date{1});
    recent.markFolder("/Users/u/Projects");
    EXPECT_EQ(build(input("com.apple.finder", "inactive")).titles(),
              (Titles{"Notes", "---", "Recent Folders", "Projects", "---", "Go to Folder\u2026",
                      "Connect to Server\u2026", "---", "New Window", "Minimize", "Hide App", "---",
                      "Keep in Taskbar", "---", "Close Window", "Quit App", "Force Quit"}));

    // No identifier: no window list, documents or membership, and no force quit.
    EXPECT_EQ(build(input(std::nullopt, "inactive")).titles(),
              (Titles{"New Window", "Minimize", "Hide App", "---", "Close Window", "Quit App"}));
    // The program's own chip has no force quit either.
    EXPECT_EQ(build(input(std::string(platform::kBundleIdentifier), "inactive")).titles().back(), "Quit App");
}

// ---- Launcher chip menu

struct LauncherChipMenuTest : ChipMenuTest {
    std::vector<std::string> trace;
    std::vector<std::string> activated;
    bool accepts = true;

    LauncherChipMenuInput input(std::string bundleID, bool running) {
        LauncherChipMenuInput in;
        in.bundleID = std::move(bundleID);
        in.isRunning = running;
        in.onActivateWindow = [this](const std::string& id) { activated.push_back(id); };
        in.onLaunch = [this] { return accepts; };
        in.launchTrace = [this](std::string_view line) { trace.emplace_back(line); };
        return in;
    }
};

TEST_F(LauncherChipMenuTest, SectionsFollowWhetherTheApplicationRunsIsHiddenAndHasWindows) {
    // Stopped, no membership: only "Open"; its launch is traced by outcome, and ignored while launching.
    auto stopped = input("com.example.editor", false);
    stopped.windowEntriesProvider = [] {
        ADD_FAILURE() << "the window list is not asked for a stopped application";
        return std::vector<WindowMenuEntry>{};
    };
    auto menu = buildLauncherChipMenu(stopped, fragments);
    EXPECT_EQ(menu.titles(), Titles{"Open"});
    choose(menu, "Open");
    accepts = false;
    choose(menu, "Open");
    stopped.isLaunching = true;
    choose(buildLauncherChipMenu(stopped, fragments), "Open");
    EXPECT_EQ(trace, (Titles{"runtime accepted launch", "runtime rejected launch",
                             "launch ignored while launching"}));

    // Stopped, with membership (a drawer member): "Open", its documents and membership.
    recent.setList("com.example.editor", {"/docs/a.txt"}, platform::Date{1});
    stopped.isLaunching = false;
    stopped.membershipItems = membershipItems(kept, messaging, "com.example.editor");
    EXPECT_EQ(buildLauncherChipMenu(stopped, fragments).titles(),
              (Titles{"Open", "Most Used Files", "a.txt", "---", "Keep in Taskbar",
                      "Pin to Left Side of Taskbar"}));

    // Running, no windows, no membership: documents, "Hide", the quit block.
    const auto pid = launch("com.example.editor");
    EXPECT_EQ(buildLauncherChipMenu(input("com.example.editor", true), fragments).titles(),
              (Titles{"Most Used Files", "a.txt", "---", "Hide", "---", "Quit App", "Force Quit"}));
    choose(buildLauncherChipMenu(input("com.example.editor", true), fragments), "Hide");
    EXPECT_TRUE(workspace.runningApplication(pid)->isHidden);

    // A running hidden Finder with windows: no doubled separators.
    recent.setList("com.apple.finder", {"/Users/u/Projects"}, platform::Date{1});
    recent.markFolder("/Users/u/Projects");
    launch("com.apple.finder");
    auto finder = input("com.apple.finder", true);
    finder.isHidden = true;
    finder.windowEntriesProvider = [] {
        return std::vector<WindowMenuEntry>{{"f1", "Home", WindowMenuEntry::Marker::front}};
    };
    finder.membershipItems = membershipItems(kept, messaging, "com.apple.finder");
    menu = buildLauncherChipMenu(finder, fragments);
    EXPECT_EQ(menu.titles(), (Titles{"Home", "---", "Recent Folders", "Projects", "---", "Show", "---",
                                     "Keep in Taskbar", "---", "Quit App", "Force Quit"}));
    choose(menu, "Home");
    EXPECT_EQ(activated, Titles{"f1"});
    choose(menu, "Projects");
    EXPECT_EQ(opener.opened.back().file, "/Users/u/Projects");

    // The chip believes the application runs, but no regular instance does: nothing to show, hide or quit.
    EXPECT_EQ(buildLauncherChipMenu(input("com.example.gone", true), fragments).titles(), Titles{});
}

TEST_F(LauncherChipMenuTest, MembershipItemsActOnTheStateTheMenuShowed) {
    auto items = membershipItems(kept, messaging, "com.example.chat");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].isChecked, false);
    items[1].action();
    // A new messaging application joins the kept apps too.
    EXPECT_EQ(messaging.bundleIDs(), Titles{"com.example.chat"});
    EXPECT_TRUE(kept.contains("com.example.chat"));
    // The older menu still believes the application is not kept: choosing its item adds it again (no change).
    items[0].action();
    EXPECT_TRUE(kept.contains("com.example.chat"));

    items = membershipItems(kept, messaging, "com.example.chat");
    EXPECT_EQ(items[0].isChecked, true);
    EXPECT_EQ(items[1].isChecked, true);
    // Leaving the messaging list keeps the kept state.
    items[1].action();
    EXPECT_TRUE(messaging.bundleIDs().empty());
    EXPECT_TRUE(kept.contains("com.example.chat"));
    items[0].action();
    EXPECT_FALSE(kept.contains("com.example.chat"));

    // Finder offers no messaging item, and the messaging toggle ignores it.
    EXPECT_EQ(membershipItems(kept, messaging, "com.apple.finder").size(), 1u);
    const auto keptBefore = kept.bundleIDs();
    toggleMessagingMembership(false, messaging, kept, "com.apple.finder");
    toggleKeptMembership(kept, "   ", false);
    EXPECT_TRUE(messaging.bundleIDs().empty());
    EXPECT_EQ(kept.bundleIDs(), keptBefore);
}

// ---- Fragments

TEST_F(ChipMenuTest, MostUsedFilesRankCountedDocumentsAndAPickIsCountedAndOpenedWithTheApplication) {
    std::vector<std::filesystem::path> twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back("/docs/d" + std::to_string(i) + ".txt");
    }
    recent.setList("com.example.editor", twenty, platform::Date{1});
    usage.recordOpen("com.example.editor", "/docs/d7.txt");
    usage.recordOpen("com.example.editor", "/docs/d7.txt");
    platform::SimDesktop::ApplicationSpec desc;
    desc.bundleIdentifier = "com.example.editor";
    desc.bundleURL = "/Applications/Editor.app";
    desktop.launchApplication(desc);

    MenuModel menu;
    fragments.appendMostUsedFiles(menu, "com.example.editor");
    // At most ten rows under the heading, the most counted document first; building the menu noted "d0" as
    // the application's new most recent document, which counts it once.
    ASSERT_EQ(menu.items.size(), 12u);
    EXPECT_EQ(menu.items[1].title, "d7.txt");
    EXPECT_EQ(menu.items[2].title, "d0.txt");
    EXPECT_FALSE(menu.items[0].isEnabled);

    opener.refusing = {"/Applications/Editor.app"};
    menu.items[2].invoke();
    EXPECT_EQ(usage.usage().at("com.example.editor").files.at("/docs/d0.txt").count, 2u);
    // The application refused the file: it opens with its default application.
    EXPECT_EQ(opener.opened, (std::vector<platform::SimFileOpener::Opened>{{"/docs/d0.txt", std::nullopt}}));

    // No documents and no counts: no heading at all; an unsafe identifier is never looked up.
    MenuModel empty;
    fragments.appendMostUsedFiles(empty, "com.example.none");
    fragments.appendMostUsedFiles(empty, "../etc");
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(ChipMenuTest, FinderEntriesBringFinderForwardAndTypeItsShortcutAMomentLater) {
    MenuModel menu;
    fragments.appendFinderEntries(menu);
    // Without Finder running nothing happens.
    choose(menu, "Go to Folder\u2026");
    platform.scheduler.advance(1);
    EXPECT_TRUE(desktop.postedKeyboardEvents().empty());

    const auto finder = launch("com.apple.finder");
    choose(menu, "Go to Folder\u2026");
    EXPECT_EQ(workspace.frontmostApplication()->pid, finder);
    platform.scheduler.advance(0.07);
    EXPECT_TRUE(desktop.postedKeyboardEvents().empty());
    platform.scheduler.advance(0.01);
    choose(menu, "Connect to Server\u2026");
    platform.scheduler.advance(0.08);
    std::vector<std::tuple<platform::Pid, std::uint16_t, bool, std::uint64_t>> posted;
    for (const auto& [pid, event] : desktop.postedKeyboardEvents()) {
        posted.emplace_back(pid, event.virtualKey, event.keyDown, event.flags);
    }
    // Both open the file manager's location entry: Ctrl+L.
    EXPECT_EQ(posted, (decltype(posted){{finder, 37, true, platform::kCommandFlag},
                                        {finder, 37, false, platform::kCommandFlag},
                                        {finder, 37, true, platform::kCommandFlag},
                                        {finder, 37, false, platform::kCommandFlag}}));

    // A force-quit override runs instead of looking the application up.
    int overridden = 0;
    fragments.forceQuit("com.apple.finder", [&] { ++overridden; });
    EXPECT_EQ(overridden, 1);
    EXPECT_TRUE(workspace.runningApplication(finder).has_value());
}

} // namespace
} // namespace wrenfold
