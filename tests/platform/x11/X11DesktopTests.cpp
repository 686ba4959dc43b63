#include "X11DesktopTestBase.h"
#include "platform/WindowListMemo.h"
#include "platform/x11/X11Seed.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace wrenfold::platform {
namespace {

class X11DesktopTest : public X11DesktopTestBase {
protected:
    // Runs the main loop until `condition` holds, for at most ten seconds.
    std::optional<WindowInfo> record(WindowNumber number) {
        for (auto& info : desktop->windowServer()
                              .copyWindowInfo(windowlist::optionAll, 0)
                              .value_or(std::vector<WindowInfo>{})) {
            if (info.at(std::string(windowlist::kNumber)) == PropertyValue(static_cast<std::int64_t>(number)))
                return info;
        }
        return std::nullopt;
    }
    // Whether the desktop has heard of the window: it is among its application's windows.
    bool known(WindowNumber number) {
        const auto windows = desktop->accessibility().copyAttributeValue(
            desktop->accessibility().createApplication(client->pid()), ax::kWindows);
        const auto list = windows ? windows->elementList() : std::nullopt;
        return list && std::ranges::find(*list, windowElement(number)) != list->end();
    }
    AXElement windowElement(WindowNumber number) const {
        return AXElement(static_cast<Pid>(client->pid()), AXElement::Kind::window, number);
    }
    // The window's frame as the desktop has it, in the test client's "geometry" answer's form.
    std::string frameRead(WindowNumber number) {
        auto& ax = desktop->accessibility();
        const auto origin = ax.copyAttributeValue(windowElement(number), ax::kPosition);
        const auto size = ax.copyAttributeValue(windowElement(number), ax::kSize);
        if (!origin || !size || !origin->getIf<Point>() || !size->getIf<Size>())
            return "none";
        return "frame " + std::to_string(static_cast<int>(origin->getIf<Point>()->x)) + " " +
               std::to_string(static_cast<int>(origin->getIf<Point>()->y)) + " " +
               std::to_string(static_cast<int>(size->getIf<Size>()->width)) + " " +
               std::to_string(static_cast<int>(size->getIf<Size>()->height));
    }
    std::optional<bool> boolAttribute(WindowNumber number, std::string_view attribute) {
        const auto value = desktop->accessibility().copyAttributeValue(windowElement(number), attribute);
        return value ? value->boolValue() : std::nullopt;
    }
};

TEST_F(X11DesktopTest, ListsClientWindowsFrontToBackWithTheirFramesAndOwner) {
    const auto first = client->open("Wrentest", "First window");
    const auto second = client->open("Wrentest", "Second window");
    ASSERT_TRUE(waitUntil([&] { return record(first) && record(second); }));
    ASSERT_TRUE(waitUntil([&] {
        const auto numbers = desktop->windowServer().copyWindowNumbers(windowlist::optionOnScreenOnly, 0);
        return numbers && numbers->size() >= 2 && numbers->at(0).number == second &&
               numbers->at(1).number == first;
    }));
    const auto info = *record(second);
    EXPECT_EQ(info.at(std::string(windowlist::kName)), PropertyValue("Second window"));
    EXPECT_EQ(info.at(std::string(windowlist::kOwnerPID)),
              PropertyValue(static_cast<std::int64_t>(client->pid())));
    EXPECT_EQ(info.at(std::string(windowlist::kLayer)), PropertyValue(std::int64_t{0}));
    EXPECT_EQ(info.at(std::string(windowlist::kOwnerName)), PropertyValue("Wrentest"));
    // The bounds are the frame's: the client's 400 x 300 with the window manager's title bar and borders.
    const auto bounds = windowlist::rectFromDictionary(
        *info.at(std::string(windowlist::kBounds)).getIf<PropertyDictionary>());
    ASSERT_TRUE(bounds);
    EXPECT_GT(bounds->height(), 300);
    EXPECT_GE(bounds->width(), 400);

    const auto owned = desktop->windowServer().copyWindowListOfProcess(static_cast<Pid>(client->pid()));
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->size(), 2u);
}

TEST_F(X11DesktopTest, OneApplicationPerProcessNamedAfterItsClass) {
    std::vector<WorkspaceNotification> launched;
    auto observation = desktop->workspace().observe(
        WorkspaceEvent::didLaunchApplication, [&](const WorkspaceNotification& n) { launched.push_back(n); });
    client->open("Wrentest", "One");
    client->open("Wrentest", "Two");
    ASSERT_TRUE(waitUntil([&] {
        return desktop->accessibility()
                   .copyAttributeValue(desktop->accessibility().createApplication(client->pid()),
                                       ax::kWindows)
                   .value_or(AXValue())
                   .elementList()
                   .value_or(std::vector<AXElement>{})
                   .size() == 2;
    }));
    const auto apps = desktop->workspace().runningApplications();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].pid, client->pid());
    EXPECT_EQ(apps[0].bundleIdentifier, "x11.wrentest");
    EXPECT_EQ(apps[0].localizedName, "Wrentest");
    EXPECT_TRUE(apps[0].launchDate.has_value());
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].application->pid, client->pid());
}

// Programs whose windows the window manager takes in at once (held up meanwhile, as at a session's start)
// launch in the order they mapped them, the client list's, not front to back as it stacks them.
TEST_F(X11DesktopTest, ApplicationsMappedTogetherLaunchInTheOrderTheyMapped) {
    std::vector<Pid> launched;
    auto observation = desktop->workspace().observe(
        WorkspaceEvent::didLaunchApplication,
        [&](const WorkspaceNotification& n) { launched.push_back(n.application->pid); });
    std::vector<std::unique_ptr<testing::X11TestClient>> programs;
    std::vector<Pid> mapped;
    server->holdWindowManager(true);
    for (const std::string name : {"Wrenone", "Wrentwo", "Wrenthree", "Wrenfour"}) {
        programs.push_back(std::make_unique<testing::X11TestClient>(server->display()));
        const auto window = programs.back()->open(name, name);
        // Its map request reached the server before the next program's.
        ASSERT_EQ(programs.back()->send("mapped " + std::to_string(window)), "no");
        mapped.push_back(static_cast<Pid>(programs.back()->pid()));
    }
    server->holdWindowManager(false);
    ASSERT_TRUE(waitUntil([&] { return launched.size() == mapped.size(); })) << launched.size();
    EXPECT_EQ(launched, mapped);
    std::vector<Pid> running;
    for (const auto& application : desktop->workspace().runningApplications())
        running.push_back(application.pid);
    EXPECT_EQ(running, mapped);
    programs.clear();
}

// A file manager that shows the folder's path in its title tells which folder the window shows.
TEST_F(X11DesktopTest, AWindowTitledWithAFoldersPathHasThatFolderAsItsDocument) {
    testing::TempDir folder;
    const auto shown = client->open("Wrentest", folder.path().string() + " - Files");
    const auto named = client->open("Wrentest", "Downloads");
    ASSERT_TRUE(waitUntil([&] { return known(shown) && known(named); }));
    auto& ax = desktop->accessibility();
    const auto document = ax.copyAttributeValue(windowElement(shown), ax::kDocument);
    ASSERT_TRUE(document.has_value());
    const auto* url = document->getIf<AXUrl>();
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(QUrl(QString::fromStdString(url->text)).toLocalFile().toStdString(),
              folder.path().lexically_normal().string());
    EXPECT_EQ(ax.copyAttributeValue(windowElement(named), ax::kDocument), std::unexpected(AXError::noValue));
}

TEST_F(X11DesktopTest, ABurstOfRetitlesEndsWithEachWindowsLastTitleAndNoMoreNotificationsThanRetitles) {
    std::vector<std::uint32_t> windows;
    for (const auto* title : {"One", "Two", "Three"})
        windows.push_back(client->open("Wrentest", title));
    ASSERT_TRUE(
        waitUntil([&] { return std::ranges::all_of(windows, [&](auto window) { return known(window); }); }));
    auto& ax = desktop->accessibility();
    std::vector<AXElement> retitled;
    auto observer = ax.createObserver(client->pid(), [&](const AXElement& subject, const std::string& name) {
        if (name == ax::kTitleChanged)
            retitled.push_back(subject);
    });
    ASSERT_TRUE(observer);
    for (const auto window : windows)
        ASSERT_EQ((*observer)->addNotification(windowElement(window), ax::kTitleChanged), AXError::success);

    // Each window is renamed three times, the windows in turn, with no wait between: the events come in
    // batches that hold several windows' retitles, each a change of both name properties.
    for (int round = 1; round <= 3; ++round) {
        for (const auto window : windows)
            client->send("title " + std::to_string(window) + " Round " + std::to_string(round));
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::all_of(windows, [&](auto window) {
            return ax.copyAttributeValue(windowElement(window), ax::kTitle) == AXValue("Round 3");
        });
    }));
    for (const auto window : windows) {
        const auto told = std::ranges::count(retitled, windowElement(window));
        EXPECT_GE(told, 1);
        EXPECT_LE(told, 3);
    }
}

TEST_F(X11DesktopTest, ABurstOfOpeningsActivationsMovesRetitlesAndClosingsEndsAsTheServerHasIt) {
    // No change waits for the one before: the events come in batches that each change the client list, the
    // active window and several windows' frames and titles more than once, read after the batch while the
    // main thread still applies the batches before. The desktop ends as the server is, never at a reading
    // older than one it applied before.
    std::vector<std::uint32_t> windows;
    for (const auto* title : {"A", "B", "C", "D", "E"})
        windows.push_back(client->open("Wrentest", title));
    const auto id = [](std::uint32_t window) { return std::to_string(window); };
    for (int round = 1; round <= 3; ++round) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            client->send("activate " + id(windows[i]));
            client->send("title " + id(windows[i]) + " Round " + std::to_string(round));
            client->send("frame " + id(windows[i]) + " " +
                         std::to_string(40 * round + 10 * static_cast<int>(i)) + " 60 420 320");
        }
    }
    const std::vector<std::uint32_t> closed{windows[1], windows[3]};
    const std::vector<std::uint32_t> kept{windows[0], windows[2], windows[4]};
    for (const auto window : closed)
        client->send("close " + id(window));
    client->send("activate " + id(windows[2]));

    auto& ax = desktop->accessibility();
    const auto application = ax.createApplication(client->pid());
    const auto front = [&] {
        const auto listed = desktop->windowServer().copyWindowNumbers(windowlist::optionOnScreenOnly, 0);
        return listed && !listed->empty() ? listed->front().number : 0;
    };
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::all_of(kept, [&](auto window) { return known(window); }) &&
               std::ranges::none_of(closed, [&](auto window) { return known(window); }) &&
               ax.copyAttributeValue(application, ax::kFocusedWindow) == AXValue(windowElement(windows[2])) &&
               desktop->workspace().frontmostApplication().value_or(RunningApplication{}).pid ==
                   client->pid() &&
               front() == windows[2];
    })) << "front "
        << front();
    for (const auto window : kept) {
        EXPECT_TRUE(waitUntil([&] {
            return ax.copyAttributeValue(windowElement(window), ax::kTitle) == AXValue("Round 3") &&
                   frameRead(window) == client->send("geometry " + id(window)).value_or("");
        })) << id(window)
            << ": " << frameRead(window);
    }
}

TEST_F(X11DesktopTest, WindowElementAnswersAndActsThroughTheWindowManager) {
    const auto window = client->open("Wrentest", "Acted on");
    ASSERT_TRUE(waitUntil([&] { return known(window); }));
    auto& ax = desktop->accessibility();
    const auto element = windowElement(window);
    EXPECT_EQ(ax.copyAttributeValue(element, ax::kRole), AXValue("AXWindow"));
    EXPECT_EQ(ax.copyAttributeValue(element, ax::kSubrole), AXValue("AXStandardWindow"));
    EXPECT_EQ(ax.copyAttributeValue(element, ax::kTitle), AXValue("Acted on"));
    EXPECT_EQ(ax.windowNumber(element), window);
    using Answers = std::vector<std::expected<AXValue, AXError>>;
    const std::string_view several[] = {ax::kTitle, ax::kRole, ax::kDocument, ax::kWindowID};
    EXPECT_EQ(ax.copyMultipleAttributeValues(element, several),
              (Answers{AXValue("Acted on"), AXValue("AXWindow"), std::unexpected(AXError::noValue),
                       AXValue(static_cast<std::int64_t>(window))}))
        << "each attribute its own answer";
    const std::string_view ofTheApplication[] = {ax::kWindows, ax::kFocusedWindow};
    const auto application =
        ax.copyMultipleAttributeValues(ax.createApplication(client->pid()), ofTheApplication);
    ASSERT_EQ(application.size(), 2u);
    EXPECT_EQ(application[0], AXValue::elements({element}));
    EXPECT_EQ(application[1], AXValue(element));

    std::vector<std::string> seen;
    auto observer = ax.createObserver(client->pid(), [&](const AXElement& subject, const std::string& name) {
        EXPECT_EQ(subject, element);
        seen.push_back(name);
    });
    ASSERT_TRUE(observer);
    for (const auto name :
         {ax::kWindowMiniaturized, ax::kWindowDeminiaturized, ax::kTitleChanged, ax::kUIElementDestroyed})
        ASSERT_EQ((*observer)->addNotification(element, name), AXError::success);
    EXPECT_EQ((*observer)->addNotification(element, ax::kTitleChanged),
              AXError::notificationAlreadyRegistered);

    ASSERT_EQ(ax.setAttributeValue(element, ax::kMinimized, AXValue(true)), AXError::success);
    ASSERT_TRUE(waitUntil([&] { return boolAttribute(window, ax::kMinimized) == true; }));
    ASSERT_TRUE(
        waitUntil([&] { return std::ranges::count(seen, std::string(ax::kWindowMiniaturized)) == 1; }));

    ASSERT_EQ(ax.performAction(element, ax::kActionRaise), AXError::success);
    ASSERT_TRUE(waitUntil([&] {
        return boolAttribute(window, ax::kMinimized) == false && boolAttribute(window, ax::kMain) == true;
    }));
    ASSERT_TRUE(
        waitUntil([&] { return std::ranges::count(seen, std::string(ax::kWindowDeminiaturized)) == 1; }));
    EXPECT_EQ(desktop->workspace().frontmostApplication().value_or(RunningApplication{}).pid, client->pid());

    client->send("title " + std::to_string(window) + " Renamed");
    ASSERT_TRUE(waitUntil([&] { return std::ranges::count(seen, std::string(ax::kTitleChanged)) == 1; }));
    EXPECT_EQ(ax.copyAttributeValue(element, ax::kTitle), AXValue("Renamed"));

    // Close through its button: the window manager asks the client, which closes it.
    const auto close = ax.copyAttributeValue(element, ax::kCloseButton);
    ASSERT_TRUE(close && close->element());
    ASSERT_EQ(ax.performAction(*close->element(), ax::kActionPress), AXError::success);
    ASSERT_TRUE(
        waitUntil([&] { return std::ranges::count(seen, std::string(ax::kUIElementDestroyed)) == 1; }));
    EXPECT_EQ(ax.copyAttributeValue(element, ax::kTitle), std::unexpected(AXError::invalidUIElement));
    EXPECT_EQ(ax.copyMultipleAttributeValues(element, several),
              Answers(4, std::unexpected(AXError::invalidUIElement)));
    EXPECT_EQ(ax.performAction(element, ax::kActionRaise), AXError::invalidUIElement);
}

TEST_F(X11DesktopTest, AWindowsFrameFollowsEveryMoveWhoeverAsksForIt) {
    const auto window = client->open("Wrentest", "Moved");
    ASSERT_TRUE(waitUntil([&] { return known(window); }));
    auto& ax = desktop->accessibility();
    const auto element = windowElement(window);
    const auto frameRead = [&] { return X11DesktopTest::frameRead(window); };
    // Moved by us, by the client itself, and resized by the client: each time the read catches up with the
    // server.
    ASSERT_EQ(ax.setAttributeValue(element, ax::kPosition, AXValue(Point{130, 90})), AXError::success);
    EXPECT_TRUE(waitUntil([&] { return frameRead().starts_with("frame 130 90 "); })) << frameRead();
    client->send("frame " + std::to_string(window) + " 300 200 500 400");
    EXPECT_TRUE(waitUntil([&] { return frameRead() == "frame 300 200 500 400"; })) << frameRead();
    EXPECT_EQ(client->send("geometry " + std::to_string(window)).value_or(""), frameRead());
}

TEST_F(X11DesktopTest, FullScreenIsReadAndWritten) {
    const auto window = client->open("Wrentest", "Wide");
    ASSERT_TRUE(waitUntil([&] { return record(window).has_value(); }));
    client->send("fullscreen " + std::to_string(window) + " 1");
    ASSERT_TRUE(waitUntil([&] { return boolAttribute(window, ax::kFullScreen) == true; }));
    const auto displays = desktop->displays().displays();
    ASSERT_FALSE(displays.empty());
    EXPECT_EQ(displays[0].frame, Rect(0, 0, 1280, 800));
    EXPECT_TRUE(waitUntil([&] {
        const auto size = desktop->accessibility().copyAttributeValue(windowElement(window), ax::kSize);
        return size && size->getIf<Size>() && *size->getIf<Size>() == Size{1280, 800};
    }));
    ASSERT_EQ(
        desktop->accessibility().setAttributeValue(windowElement(window), ax::kFullScreen, AXValue(false)),
        AXError::success);
    ASSERT_TRUE(waitUntil([&] { return boolAttribute(window, ax::kFullScreen) == false; }));
}

TEST_F(X11DesktopTest, AConnectionFromASeedHasItsWindowsAndFollowsEveryChangeAfterIt) {
    const auto kept = client->open("Wrentest", "Kept");
    const auto closed = client->open("Wrentest", "Closed");
    ASSERT_TRUE(waitUntil([&] { return known(kept) && known(closed); }));
    desktop.reset();

    auto seed = x11::X11Seed::begin(server->display().c_str());
    ASSERT_TRUE(seed) << seed.error();
    // While the seed reads or after it has read: either way the window must end up gone.
    client->send("close " + std::to_string(closed));
    auto connected = X11Desktop::connect(std::move(*seed), {scheduler, processes, log, nullptr});
    ASSERT_TRUE(connected) << connected.error();
    desktop = std::move(*connected);
    EXPECT_TRUE(known(kept));
    // The application was admitted with what its process says of itself.
    const auto app = desktop->workspace().runningApplication(client->pid());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->localizedName, "Wrentest");
    EXPECT_TRUE(app->executableURL && app->executableURL->filename() == "wrenfold_x11_test_client");

    // After the reading: the seed watched the windows it read, so their changes are seen too.
    client->send("title " + std::to_string(kept) + " Retitled");
    const auto opened = client->open("Wrentest", "Opened");
    const auto title = [&] {
        return desktop->accessibility().copyAttributeValue(windowElement(kept), ax::kTitle);
    };
    EXPECT_TRUE(waitUntil([&] { return known(opened) && !known(closed) && title() == AXValue("Retitled"); }));
}

// Connected before the windows' facts are read, the desktop has no windows until they are; then it has them
// as the windows it started with (no launch told), tells who waited, and follows every change from there:
// one made while the facts were held, and a new client's launch after.
TEST_F(X11DesktopTest, AConnectionBeforeTheWindowsFactsTakesThemInAsThereFromTheStart) {
    const auto window = client->open("Wrentest", "Before");
    ASSERT_TRUE(waitUntil([&] { return known(window); }));
    desktop.reset();

    auto seed = x11::X11Seed::begin(server->display().c_str());
    ASSERT_TRUE(seed) << seed.error();
    auto* reading = seed->get();
    auto connected =
        X11Desktop::connectBeforeTheWindows(std::move(*seed), {scheduler, processes, log, nullptr});
    ASSERT_TRUE(connected) << connected.error();
    desktop = std::move(*connected);
    std::vector<Pid> launched;
    const auto observation = desktop->workspace().observe(
        WorkspaceEvent::didLaunchApplication,
        [&](const WorkspaceNotification& note) { launched.push_back(note.application->pid); });
    int listed = 0;
    desktop->whenWindowsListed([&] { ++listed; });
    EXPECT_TRUE(desktop->workspace().runningApplications().empty());
    EXPECT_FALSE(known(window));
    EXPECT_EQ(desktop->displays().displays().size(), 1u) << "the root's screens come before the windows";
    ASSERT_TRUE(client->send("title " + std::to_string(window) + " Meanwhile"));

    reading->proceed();
    ASSERT_TRUE(waitUntil([&] { return listed == 1; }));
    EXPECT_TRUE(known(window));
    EXPECT_EQ(desktop->accessibility().copyAttributeValue(windowElement(window), ax::kTitle),
              AXValue("Meanwhile"));
    desktop->whenWindowsListed([&] { ++listed; });
    EXPECT_EQ(listed, 2) << "once in, a late waiter is answered at once";

    testing::X11TestClient other(server->display());
    other.open("Othertest", "After");
    ASSERT_TRUE(waitUntil([&] { return !launched.empty(); }));
    EXPECT_EQ(launched, std::vector<Pid>{static_cast<Pid>(other.pid())});
}

// The seed reads the windows' own facts only once told the toolkit has connected (or once taken): the
// reading has every window as it is then, and a seed nobody tells still ends when taken.
TEST_F(X11DesktopTest, ASeedHeldBeforeTheWindowsFactsHasEveryWindowAsItIsWhenLetGo) {
    const auto first = client->open("Wrentest", "First");
    const auto second = client->open("Wrentest", "Second");
    ASSERT_TRUE(waitUntil([&] { return known(first) && known(second); }));

    for (const bool toldToGoOn : {true, false}) {
        SCOPED_TRACE(toldToGoOn ? "told to go on" : "only taken");
        const std::string retitled = toldToGoOn ? "Meanwhile" : "Later";
        auto seed = x11::X11Seed::begin(server->display().c_str());
        ASSERT_TRUE(seed) << seed.error();
        ASSERT_TRUE(client->send("title " + std::to_string(first) + " " + retitled));
        if (toldToGoOn)
            (*seed)->proceed();
        const auto [connection, reading] = (*seed)->take();
        std::map<xcb_window_t, std::string> titles;
        for (const auto& facts : reading.facts) {
            if (facts)
                titles[facts->id] = facts->title.value_or("");
        }
        EXPECT_EQ(titles[first], retitled);
        EXPECT_EQ(titles[second], "Second");
    }
}

// The server answers a connection's requests in order, so each round trip the desktop's start makes on the
// connection it is handed would wait behind every fact of every window asked there: the facts go on a
// connection of the seed's own, and the handed one carries about a request a window (its watch).
TEST_F(X11DesktopTest, ASeedAsksTheWindowsFactsOffTheConnectionItHandsOver) {
    std::vector<xcb_window_t> opened;
    for (int i = 0; i < 20; ++i)
        opened.push_back(client->open("Wrentest", "Window " + std::to_string(i)));
    ASSERT_TRUE(waitUntil([&] { return std::ranges::all_of(opened, [&](auto w) { return known(w); }); }));
    desktop.reset();

    auto seed = x11::X11Seed::begin(server->display().c_str());
    ASSERT_TRUE(seed) << seed.error();
    (*seed)->proceed();
    const auto [connection, reading] = (*seed)->take();
    for (const auto window : opened) {
        EXPECT_TRUE(std::ranges::any_of(reading.facts, [&](const auto& f) { return f && f->id == window; }))
            << "the facts of window " << window;
    }
    // Compared with a connection that only made its own set-up.
    auto fresh = x11::X11Connection::open(server->display().c_str());
    ASSERT_TRUE(fresh) << fresh.error();
    const auto sent = [](x11::X11Connection& c) {
        const auto cookie = xcb_get_input_focus(c.xcb());
        xcb_discard_reply(c.xcb(), cookie.sequence);
        return cookie.sequence;
    };
    const auto freshSent = sent(**fresh);
    EXPECT_LE(sent(*connection) - freshSent, 2 * reading.stacking.size() + 16);
    // The facts' connection hears nothing of the root, and selects nothing there: even a first selection of
    // no events has the server walk every window of the desktop while the start waits for its answers.
    auto deaf = x11::X11Connection::open(server->display().c_str(), 0);
    ASSERT_TRUE(deaf) << deaf.error();
    EXPECT_EQ(freshSent - sent(**deaf), 1U);
}

// While held, the seed reads ahead the processes the server names as the windows' clients; the reading still
// has the processes of the windows it read and no other, with what each says of itself.
TEST_F(X11DesktopTest, ASeedHasTheProcessesOfTheWindowsItReadEvenWhenOneClosedWhileHeld) {
    testing::X11TestClient other(server->display());
    const auto kept = client->open("Wrentest", "Kept");
    const auto closed = other.open("Othertest", "Closed");
    ASSERT_TRUE(waitUntil([&] { return known(kept) && record(closed); }));
    const auto keptPid = static_cast<Pid>(client->pid());
    const auto closedPid = static_cast<Pid>(other.pid());

    for (const bool closeWhileHeld : {false, true}) {
        SCOPED_TRACE(closeWhileHeld ? "closed while held" : "both kept");
        auto seed = x11::X11Seed::begin(server->display().c_str());
        ASSERT_TRUE(seed) << seed.error();
        if (closeWhileHeld) {
            ASSERT_TRUE(other.send("close " + std::to_string(closed)));
        }
        const auto [connection, reading] = (*seed)->take();
        ASSERT_TRUE(reading.processes.contains(keptPid));
        const auto& keptProcess = reading.processes.at(keptPid);
        EXPECT_TRUE(keptProcess.executable &&
                    keptProcess.executable->filename() == "wrenfold_x11_test_client");
        EXPECT_FALSE(keptProcess.commandLine.empty());
        EXPECT_EQ(reading.processes.contains(closedPid), !closeWhileHeld);
        // The server names each client once, whichever of its windows it is asked of.
        if (!closeWhileHeld) {
            EXPECT_EQ(connection->clientPidsTogether({kept, closed, kept}),
                      (std::set<Pid>{keptPid, closedPid}));
        }
    }
}

// Told to go on for a few windows only, a seed reads the facts of a listing that short at once, and holds a
// longer one until it is told to go on.
TEST_F(X11DesktopTest, ASeedGoesOnToTheFactsOfAFewWindowsAloneUntilItIsTold) {
    std::vector<xcb_window_t> opened;
    for (int i = 0; i < 3; ++i)
        opened.push_back(client->open("Wrentest", "Window " + std::to_string(i)));
    ASSERT_TRUE(waitUntil([&] { return std::ranges::all_of(opened, [&](auto w) { return known(w); }); }));
    desktop.reset();
    auto counted = x11::X11Seed::begin(server->display().c_str());
    ASSERT_TRUE(counted) << counted.error();
    const std::size_t listed = (*counted)->take().second.stacking.size();
    ASSERT_GE(listed, 3u);

    for (const bool few : {true, false}) {
        SCOPED_TRACE(few ? "as many as listed" : "one fewer than listed");
        auto seed = x11::X11Seed::begin(server->display().c_str());
        ASSERT_TRUE(seed) << seed.error();
        (*seed)->proceedIfFew(few ? listed : listed - 1);
        if (!few) {
            // A reading let go on ends within milliseconds; a held one is still waiting well after.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (!(*seed)->hasEnded() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_FALSE((*seed)->hasEnded());
            (*seed)->proceed();
        }
        EXPECT_TRUE(waitUntil([&] { return (*seed)->hasEnded(); }));
        const auto reading = (*seed)->take().second;
        EXPECT_EQ(std::ranges::count_if(reading.facts, [](const auto& facts) { return facts.has_value(); }),
                  static_cast<std::ptrdiff_t>(listed));
    }
}

// A window the window manager still lists as the desktop starts, though it is gone (its client ended, the
// manager not yet told), is not followed: when a new window is given its id, as a client that starts as
// another ends may be given the ended one's ids, the desktop reads it as the new window it is.
TEST_F(X11DesktopTest, AListedWindowGoneBeforeItIsReadIsReadAsNewWhenAnotherWindowIsGivenItsId) {
    desktop.reset();
    const auto gone = client->send("listgone");
    ASSERT_TRUE(gone && gone->starts_with("window ")) << gone.value_or("no answer");
    auto connected =
        X11Desktop::connect(server->display().c_str(), {scheduler, processes, log, nullptr, &processes});
    ASSERT_TRUE(connected) << connected.error();
    desktop = std::move(*connected);
    const auto window = client->open("Wrentest", "Given a listed id");
    ASSERT_EQ(std::to_string(window), gone->substr(7));
    EXPECT_TRUE(waitUntil([&] { return known(window); }));
}

// Nothing is read until the main loop runs, so all the server told meanwhile comes in one batch: a change of
// the list, then a window destroyed and its id given to the client's next window. The list read after the
// batch names the new window; the destroy, which came before it was made, leaves it be.
TEST_F(X11DesktopTest, AWindowGivenTheIdOfOneDestroyedEarlierInABatchIsKept) {
    const auto first = client->open("Wrentest", "First");
    ASSERT_EQ(client->send("waitclients 1 10000"), "clients 1");
    const auto reused = client->send("reuse Wrentest Given a used id");
    ASSERT_TRUE(reused && reused->starts_with("window ")) << reused.value_or("no answer");
    const auto window = static_cast<WindowNumber>(std::stoul(reused->substr(7)));
    ASSERT_EQ(client->send("waitclients 2 10000"), "clients 2");
    EXPECT_TRUE(waitUntil([&] { return known(first) && known(window); }));
}

// The first reading takes in, beside the windows, what the desktop's start would otherwise ask on the main
// thread: the root's screens, and the start times of the windows' processes, asked on the seed's side of a
// table that keeps them before the desktop admits the applications. Those of the processes the server names
// are asked while the seed is still held, so taking the reading does not wait for them after the facts.
TEST_F(X11DesktopTest, ASeedReadsTheScreensAndTheStartTimesOfItsWindowsProcesses) {
    struct AskedProcesses final : Processes {
        explicit AskedProcesses(const Processes& table) : host(table) {}
        std::optional<ProcessStartTime> startTime(Pid pid) const override {
            std::lock_guard lock(mutex);
            asked.emplace_back(pid, std::this_thread::get_id());
            return host.startTime(pid);
        }
        bool isAlive(Pid pid) const override { return host.isAlive(pid); }
        Pid currentPid() const override { return host.currentPid(); }
        std::optional<std::int64_t> bootTime() const override { return host.bootTime(); }
        const Processes& host;
        mutable std::mutex mutex;
        mutable std::vector<std::pair<Pid, std::thread::id>> asked;
    } asking(processes);
    const auto window = client->open("Wrentest", "Seeded");
    ASSERT_TRUE(waitUntil([&] { return known(window); }));
    desktop.reset();

    auto screens = x11::X11Seed::begin(server->display().c_str());
    ASSERT_TRUE(screens) << screens.error();
    const auto [connection, reading] = (*screens)->take();
    ASSERT_TRUE(reading.hasWindowManager);
    EXPECT_EQ(reading.monitors, x11::readMonitors(*connection));
    ASSERT_EQ(reading.monitors.size(), 1u);
    EXPECT_EQ(reading.monitors[0].frame, Rect(0, 0, 1280, 800));
    EXPECT_EQ(reading.workArea, connection->workArea());
    EXPECT_TRUE(reading.workArea.has_value());
    EXPECT_EQ(reading.desktopCount, connection->desktopCount());

    auto seed = x11::X11Seed::begin(server->display().c_str());
    ASSERT_TRUE(seed) << seed.error();
    (*seed)->askStartTimes(asking);
    const Pid pid = client->pid();
    EXPECT_TRUE(waitUntil([&] {
        std::lock_guard lock(asking.mutex);
        return std::ranges::find(asking.asked, pid, &std::pair<Pid, std::thread::id>::first) !=
               asking.asked.end();
    })) << "not asked while the seed was held";
    auto connected = X11Desktop::connect(std::move(*seed), {scheduler, asking, log, nullptr});
    ASSERT_TRUE(connected) << connected.error();
    desktop = std::move(*connected);
    const auto asked = [&] {
        std::lock_guard lock(asking.mutex);
        return asking.asked;
    }();
    const auto app = desktop->workspace().runningApplication(pid);
    // The desktop goes before the table it was given.
    desktop.reset();
    const auto first = std::ranges::find(asked, pid, &std::pair<Pid, std::thread::id>::first);
    ASSERT_NE(first, asked.end());
    EXPECT_NE(first->second, std::this_thread::get_id()) << "asked first on the main thread";
    ASSERT_TRUE(app);
    const auto started = processes.startTime(pid);
    ASSERT_TRUE(started && app->launchDate);
    EXPECT_DOUBLE_EQ(app->launchDate->secondsSince1970,
                     static_cast<double>(started->seconds) + started->microseconds / 1e6);
}

// A list kept by the window-list generation is never handed back stale: a retitle, a move by the client, an
// iconify and a new window each reach the next list.
TEST_F(X11DesktopTest, AListKeptWhileTheGenerationStaysShowsEveryLaterChange) {
    auto& windows = desktop->windowServer();
    WindowListMemo<std::vector<WindowInfo>> kept;
    const auto list = [&] {
        return kept.get(
            windows,
            [&] {
                return std::make_shared<const std::vector<WindowInfo>>(
                    windows.copyWindowInfo(windowlist::optionAll, 0).value_or(std::vector<WindowInfo>{}));
            },
            [](const std::vector<WindowInfo>&) { return true; });
    };
    const auto recordIn = [&](WindowNumber number) -> std::optional<WindowInfo> {
        for (const auto& info : *list()) {
            if (info.at(std::string(windowlist::kNumber)) == PropertyValue(static_cast<std::int64_t>(number)))
                return info;
        }
        return std::nullopt;
    };
    const auto window = client->open("Wrentest", "Before");
    ASSERT_TRUE(waitUntil([&] { return known(window) && recordIn(window).has_value(); }));
    ASSERT_TRUE(windows.windowListGeneration().has_value());
    const auto generation = *windows.windowListGeneration();

    client->send("title " + std::to_string(window) + " After");
    EXPECT_TRUE(waitUntil([&] {
        const auto info = recordIn(window);
        return info && info->at(std::string(windowlist::kName)) == PropertyValue("After");
    }));
    EXPECT_GT(*windows.windowListGeneration(), generation);

    client->send("frame " + std::to_string(window) + " 300 200 500 400");
    EXPECT_TRUE(waitUntil([&] {
        const auto info = recordIn(window);
        const auto bounds = info
                                ? windowlist::rectFromDictionary(
                                      *info->at(std::string(windowlist::kBounds)).getIf<PropertyDictionary>())
                                : std::nullopt;
        return bounds == Rect(300, 200, 500, 400);
    }));

    client->send("iconify " + std::to_string(window));
    EXPECT_TRUE(waitUntil([&] {
        const auto info = recordIn(window);
        return info && !info->contains(windowlist::kIsOnscreen);
    }));

    const auto second = client->open("Wrentest", "Second");
    EXPECT_TRUE(waitUntil([&] { return recordIn(second).has_value(); }));
}

// A read of an application's windows is kept while the Accessibility's generation stays: once a retitle, a
// move, an iconify, a new window or an activation is answered, the generation has moved past the one before.
TEST_F(X11DesktopTest, TheWindowsGenerationMovesWithEveryChangeAReadAnswers) {
    auto& ax = desktop->accessibility();
    const auto window = client->open("Wrentest", "Before");
    ASSERT_TRUE(waitUntil([&] { return known(window); }));
    const auto pid = static_cast<Pid>(client->pid());
    const auto generation = [&] { return ax.windowsGeneration(pid).value_or(0); };
    ASSERT_TRUE(ax.windowsGeneration(pid).has_value());
    const auto focused = [&] { return ax.copyAttributeValue(ax.createApplication(pid), ax::kFocusedWindow); };
    WindowNumber second = 0;
    WindowNumber activated = 0;
    const std::vector<std::pair<std::function<void()>, std::function<bool()>>> changes{
        {[&] { client->send("title " + std::to_string(window) + " After"); },
         [&] { return ax.copyAttributeValue(windowElement(window), ax::kTitle) == AXValue("After"); }},
        {[&] { client->send("frame " + std::to_string(window) + " 300 200 500 400"); },
         // The frame asked for, not merely another one: the window manager may still be placing the window.
         [&] { return frameRead(window) == "frame 300 200 500 400"; }},
        {[&] { second = client->open("Wrentest", "Second"); }, [&] { return second != 0 && known(second); }},
        // Whichever of the two is not focused now.
        {[&] {
             activated = focused() == AXValue(windowElement(window)) ? second : window;
             client->send("activate " + std::to_string(activated));
         },
         [&] { return focused() == AXValue(windowElement(activated)); }},
        {[&] { client->send("iconify " + std::to_string(window)); },
         [&] { return boolAttribute(window, ax::kMinimized) == true; }},
    };
    for (std::size_t step = 0; step < changes.size(); ++step) {
        SCOPED_TRACE(step);
        const auto before = generation();
        changes[step].first();
        ASSERT_TRUE(waitUntil(changes[step].second));
        EXPECT_GT(generation(), before);
    }
}

// The windows named changed since a generation include every window whose answers moved since: a kept read
// serves the others from the read before, and a kept capture of the process's window list lists them as
// before. A window closed and made again under its id is named, as the new window it is.
TEST_F(X11DesktopTest, TheWindowsChangedSinceAGenerationAreThoseWhoseAnswersMoved) {
    auto& ax = desktop->accessibility();
    auto& windowServer = desktop->windowServer();
    std::vector<WindowNumber> windows;
    for (const auto* title : {"One", "Two", "Three", "Four"})
        windows.push_back(client->open("Wrentest", title));
    const auto pid = static_cast<Pid>(client->pid());
    const auto listed = [&](WindowNumber window) {
        const auto entries =
            windowServer.copyWindowListOfProcess(pid).value_or(std::vector<WindowListEntry>{});
        return std::ranges::find(entries, window, &WindowListEntry::number) != entries.end();
    };
    ASSERT_TRUE(waitUntil(
        [&] { return std::ranges::all_of(windows, [&](auto w) { return known(w) && listed(w); }); }));
    const auto title = [&](WindowNumber window) {
        return ax.copyAttributeValue(windowElement(window), ax::kTitle);
    };
    const auto idOf = [](WindowNumber window) { return std::to_string(window); };
    struct Change {
        std::string what;
        WindowNumber window;
        std::function<void()> make;
        std::function<bool()> done;
    };
    const std::vector<Change> changes{
        {"retitled", windows[0], [&] { client->send("title " + idOf(windows[0]) + " Renamed"); },
         [&] { return title(windows[0]) == AXValue("Renamed"); }},
        {"moved", windows[1], [&] { client->send("frame " + idOf(windows[1]) + " 300 200 500 400"); },
         [&] { return frameRead(windows[1]) == "frame 300 200 500 400"; }},
        {"iconified", windows[2], [&] { client->send("iconify " + idOf(windows[2])); },
         [&] { return boolAttribute(windows[2], ax::kMinimized) == true; }},
        {"closed and its id given to a new window", windows[3],
         [&] {
             client->send("close " + idOf(windows[3]));
             ASSERT_TRUE(waitUntil([&] { return !known(windows[3]); }));
             ASSERT_EQ(client->send("reopen " + idOf(windows[3]) + " Wrentest Reborn"),
                       "window " + idOf(windows[3]));
         },
         [&] { return listed(windows[3]) && title(windows[3]) == AXValue("Reborn"); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const auto since = ax.windowsGeneration(pid);
        const auto listSince = windowServer.windowListGeneration();
        ASSERT_TRUE(since && listSince);
        change.make();
        ASSERT_TRUE(waitUntil(change.done));
        const auto changed = ax.windowsChangedSince(pid, *since);
        const auto listChanges = windowServer.windowListOfProcessChangedSince(pid, *listSince);
        ASSERT_TRUE(changed && listChanges);
        EXPECT_TRUE(std::ranges::find(*changed, windowElement(change.window)) != changed->end());
        EXPECT_TRUE(std::ranges::find(listChanges->changed, change.window) != listChanges->changed.end());
        // The changed window's entry is the one the process's list holds now.
        const auto entries =
            windowServer.copyWindowListOfProcess(pid).value_or(std::vector<WindowListEntry>{});
        const auto now = std::ranges::find(entries, change.window, &WindowListEntry::number);
        const auto entry = std::ranges::find(listChanges->entries, change.window, &WindowListEntry::number);
        ASSERT_NE(now, entries.end());
        ASSERT_NE(entry, listChanges->entries.end());
        EXPECT_EQ(*entry, *now);
    }
    // Another desktop shown may change every window's answers: none is named, all are read.
    client->send("desktops 2");
    const auto since = ax.windowsGeneration(pid);
    client->send("switch 1");
    EXPECT_TRUE(waitUntil([&] {
        return !ax.windowsChangedSince(pid, *since) &&
               !windowServer.windowListOfProcessChangedSince(pid, *since);
    }));
}

// Each application's generation moves with what its own read answers, and stays through another
// application's changes: a burst elsewhere does not have every kept read made again.
TEST_F(X11DesktopTest, AnApplicationsWindowsGenerationStaysThroughAnotherApplicationsChanges) {
    auto& ax = desktop->accessibility();
    testing::X11TestClient other(server->display());
    const auto mine = static_cast<Pid>(client->pid());
    const auto theirs = static_cast<Pid>(other.pid());
    const auto listed = [&](Pid pid, WindowNumber window) {
        const auto windows = ax.copyAttributeValue(ax.createApplication(pid), ax::kWindows);
        const auto list = windows ? windows->elementList() : std::nullopt;
        return list &&
               std::ranges::find(*list, AXElement(pid, AXElement::Kind::window, window)) != list->end();
    };
    // The window itself has the focus (an application's focused window is its front one when it has none).
    const auto focused = [&](Pid pid, WindowNumber window) {
        return ax.copyAttributeValue(AXElement(pid, AXElement::Kind::window, window), ax::kFocused) ==
               AXValue(true);
    };
    const auto first = client->open("Wrentest", "Mine");
    const auto second = client->open("Wrentest", "Mine too");
    const auto theirFirst = other.open("Othertest", "Theirs");
    // The window manager focuses the window it mapped last.
    ASSERT_TRUE(waitUntil([&] {
        return listed(mine, first) && listed(mine, second) && listed(theirs, theirFirst) &&
               desktop->workspace().frontmostPid() == theirs;
    }));
    WindowNumber theirSecond = 0;
    WindowNumber dialog = 0;
    struct Step {
        std::string name;
        std::function<void()> act;
        std::function<bool()> done;
        // Nothing: the window manager's focus decides.
        std::optional<bool> mineMoves;
        std::optional<bool> theirsMoves;
    };
    const std::vector<Step> steps{
        {"their window retitled", [&] { other.send("title " + std::to_string(theirFirst) + " Renamed"); },
         [&] {
             return ax.copyAttributeValue(AXElement(theirs, AXElement::Kind::window, theirFirst),
                                          ax::kTitle) == AXValue("Renamed");
         },
         false, true},
        {"their window moved",
         [&] { other.send("frame " + std::to_string(theirFirst) + " 300 200 500 400"); },
         [&] {
             return ax.copyAttributeValue(AXElement(theirs, AXElement::Kind::window, theirFirst),
                                          ax::kPosition) == AXValue(Point(300, 200));
         },
         false, true},
        {"a window of theirs opened, and focused from theirs",
         [&] { theirSecond = other.open("Othertest", "Theirs too"); },
         [&] { return theirSecond != 0 && focused(theirs, theirSecond); }, false, true},
        // Theirs lost the focus, and names its front window focused as before.
        {"one of mine activated and raised", [&] { client->send("activate " + std::to_string(first)); },
         // Raised too: the stacking list can come in a later batch than the focus.
         [&] {
             const auto windows = ax.copyAttributeValue(ax.createApplication(mine), ax::kWindows);
             const auto list = windows ? windows->elementList() : std::nullopt;
             return focused(mine, first) && list && !list->empty() &&
                    list->front() == AXElement(mine, AXElement::Kind::window, first);
         },
         true, false},
        {"their window iconified", [&] { other.send("iconify " + std::to_string(theirFirst)); },
         [&] {
             return ax.copyAttributeValue(AXElement(theirs, AXElement::Kind::window, theirFirst),
                                          ax::kMinimized) == AXValue(true);
         },
         false, true},
        {"their process's dialog for my window",
         [&] {
             const auto answer = other.send("dialog " + std::to_string(first) + " Othertest Pick");
             if (answer && answer->starts_with("window "))
                 dialog = static_cast<WindowNumber>(std::stoul(answer->substr(7)));
         },
         [&] { return dialog != 0 && listed(mine, dialog); }, true, std::nullopt},
        {"their front window activated", [&] { other.send("activate " + std::to_string(theirSecond)); },
         [&] { return focused(theirs, theirSecond) && desktop->workspace().frontmostPid() == theirs; },
         std::nullopt, false},
    };
    const auto generation = [&](Pid pid) { return ax.windowsGeneration(pid).value_or(0); };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto mineBefore = generation(mine);
        const auto theirsBefore = generation(theirs);
        step.act();
        ASSERT_TRUE(waitUntil(step.done));
        if (step.mineMoves) {
            EXPECT_EQ(generation(mine) != mineBefore, *step.mineMoves);
        }
        if (step.theirsMoves) {
            EXPECT_EQ(generation(theirs) != theirsBefore, *step.theirsMoves);
        }
    }
}

TEST_F(X11DesktopTest, TheFrontmostPidIsTheFrontmostApplicationsThroughEachChangeOfTheActiveWindow) {
    testing::X11TestClient other(server->display());
    const auto mine = client->open("Wrentest", "Mine");
    const auto theirs = other.open("Othertest", "Theirs");
    auto& workspace = desktop->workspace();
    const auto frontmost = [&] {
        const auto application = workspace.frontmostApplication();
        return application ? std::optional(application->pid) : std::nullopt;
    };
    const std::optional<Pid> minePid = static_cast<Pid>(client->pid());
    const std::optional<Pid> theirsPid = static_cast<Pid>(other.pid());
    // The window manager focuses the window it mapped last: once it has, it takes no focus from the steps.
    ASSERT_TRUE(waitUntil([&] { return workspace.frontmostPid() == theirsPid; }));
    struct Step {
        std::string name;
        std::function<void()> act;
        std::optional<Pid> expected;
    };
    const std::vector<Step> steps{
        {"one process's window activated", [&] { client->send("activate " + std::to_string(mine)); },
         minePid},
        {"another's activated", [&] { other.send("activate " + std::to_string(theirs)); }, theirsPid},
        {"the first's again", [&] { client->send("activate " + std::to_string(mine)); }, minePid},
        {"its window iconified", [&] { client->send("iconify " + std::to_string(mine)); }, std::nullopt},
    };
    for (const auto& step : steps) {
        step.act();
        // Iconifying leaves the focus to the window manager: then only the two answers' agreement is asked.
        EXPECT_TRUE(waitUntil([&] {
            const auto pid = workspace.frontmostPid();
            return pid == frontmost() && (!step.expected || pid == step.expected);
        })) << step.name;
    }
}

TEST_F(X11DesktopTest, LastWindowClosedEndsTheApplication) {
    std::vector<RunningApplication> terminated;
    auto observation = desktop->workspace().observe(
        WorkspaceEvent::didTerminateApplication,
        [&](const WorkspaceNotification& n) { terminated.push_back(*n.application); });
    client->open("Wrentest", "Only");
    ASSERT_TRUE(
        waitUntil([&] { return desktop->workspace().runningApplication(client->pid()).has_value(); }));
    const auto app = *desktop->workspace().runningApplication(client->pid());
    ASSERT_TRUE(desktop->workspace().terminate(app));
    EXPECT_TRUE(client->waitForExit());
    ASSERT_TRUE(waitUntil([&] { return terminated.size() == 1; }));
    EXPECT_TRUE(terminated[0].isTerminated);
    EXPECT_FALSE(desktop->workspace().runningApplication(client->pid()));
    EXPECT_FALSE(desktop->workspace().terminate(app));
}

TEST_F(X11DesktopTest, HideIconifiesEveryWindowAndUnhideBringsThemBack) {
    const auto one = client->open("Wrentest", "One");
    const auto two = client->open("Wrentest", "Two");
    ASSERT_TRUE(waitUntil([&] { return known(one) && known(two); }));
    auto& workspace = desktop->workspace();
    std::vector<WorkspaceEvent> events;
    auto hid = workspace.observe(WorkspaceEvent::didHideApplication,
                                 [&](const auto& n) { events.push_back(n.event); });
    auto unhid = workspace.observe(WorkspaceEvent::didUnhideApplication,
                                   [&](const auto& n) { events.push_back(n.event); });
    ASSERT_TRUE(workspace.hide(*workspace.runningApplication(client->pid())));
    ASSERT_TRUE(waitUntil([&] {
        return boolAttribute(one, ax::kMinimized) == true && boolAttribute(two, ax::kMinimized) == true;
    }));
    EXPECT_TRUE(workspace.runningApplication(client->pid())->isHidden);
    ASSERT_TRUE(waitUntil([&] { return !client->isMapped(one) && !client->isMapped(two); }));
    ASSERT_TRUE(workspace.unhide(*workspace.runningApplication(client->pid())));
    ASSERT_TRUE(waitUntil([&] {
        return boolAttribute(one, ax::kMinimized) == false && boolAttribute(two, ax::kMinimized) == false;
    }));
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events,
              (std::vector{WorkspaceEvent::didHideApplication, WorkspaceEvent::didUnhideApplication}));
    EXPECT_FALSE(workspace.runningApplication(client->pid())->isHidden);
}

// However an application is brought forward, the window manager ends with the focus on the window asked for:
// unhiding brings the windows back as they were stacked, the front one last; showing the hidden application
// through one of its windows brings that one last; and an activation of the application right after a raise
// goes to the raised window, whatever the reads, not yet caught up, still name in front. What the window
// manager ends with is read once it has handled everything the desktop asked: a marker window is iconified
// through the desktop after it all, and the window manager takes a client's requests in order.
TEST_F(X11DesktopTest, BringingAnApplicationForwardEndsWithTheWindowAskedForFocused) {
    auto watcher = x11::X11Connection::open(server->display().c_str(), 0);
    ASSERT_TRUE(watcher) << watcher.error();
    struct Windows {
        testing::X11TestClient& app;
        std::uint32_t back;
        std::uint32_t front;
    };
    auto& workspace = desktop->workspace();
    auto& ax = desktop->accessibility();
    const auto element = [](pid_t pid, std::uint32_t window) {
        return AXElement(static_cast<Pid>(pid), AXElement::Kind::window, window);
    };
    const auto hide = [&](const Windows& w) {
        ASSERT_TRUE(workspace.hide(*workspace.runningApplication(w.app.pid())));
        ASSERT_TRUE(waitUntil([&] { return !w.app.isMapped(w.back) && !w.app.isMapped(w.front); }));
    };
    const auto raiseBackThenActivate = [&](const Windows& w) {
        ax.performAction(element(w.app.pid(), w.back), ax::kActionRaise);
        workspace.activate(*workspace.runningApplication(w.app.pid()), kActivateIgnoringOtherApps);
    };
    const struct {
        const char* name;
        std::function<void(const Windows&)> act;
        bool backEndsFocused;
    } cases[] = {
        {"unhide",
         [&](const Windows& w) {
             hide(w);
             ASSERT_TRUE(workspace.unhide(*workspace.runningApplication(w.app.pid())));
         },
         false},
        {"show through the back window",
         [&](const Windows& w) {
             hide(w);
             raiseBackThenActivate(w);
         },
         true},
        {"raise the back window", raiseBackThenActivate, true},
    };
    for (const auto& step : cases) {
        testing::X11TestClient markers(server->display());
        testing::X11TestClient app(server->display());
        const auto marker = markers.open("Wrenmark", "Marker");
        const Windows windows{app, app.open("Wrenfront", "Back"), app.open("Wrenfront", "Front")};
        const auto listed = [&](pid_t pid, std::vector<AXElement> wanted) {
            const auto read =
                ax.copyAttributeValue(ax.createApplication(static_cast<Pid>(pid)), ax::kWindows);
            const auto list = read ? read->elementList() : std::nullopt;
            return list && std::ranges::all_of(wanted, [&](const AXElement& window) {
                       return std::ranges::find(*list, window) != list->end();
                   });
        };
        ASSERT_TRUE(waitUntil([&] {
            return listed(markers.pid(), {element(markers.pid(), marker)}) &&
                   listed(app.pid(), {element(app.pid(), windows.back), element(app.pid(), windows.front)}) &&
                   ax.copyAttributeValue(element(app.pid(), windows.front), ax::kMain) ==
                       std::expected<AXValue, AXError>(AXValue(true));
        })) << step.name;
        step.act(windows);
        ASSERT_EQ(ax.setAttributeValue(element(markers.pid(), marker), ax::kMinimized, AXValue(true)),
                  AXError::success);
        ASSERT_TRUE(waitUntil([&] { return !markers.isMapped(marker); })) << step.name;
        auto* focus =
            xcb_get_input_focus_reply((*watcher)->xcb(), xcb_get_input_focus((*watcher)->xcb()), nullptr);
        ASSERT_TRUE(focus) << step.name;
        EXPECT_EQ(focus->focus, step.backEndsFocused ? windows.back : windows.front) << step.name;
        std::free(focus);
    }
}

} // namespace
} // namespace wrenfold::platform
