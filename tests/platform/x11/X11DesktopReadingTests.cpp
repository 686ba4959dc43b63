#include "platform/host/HostProcesses.h"
#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/x11/X11DesktopState.h"
#include "support/X11PropertyWriter.h"
#include "support/XServerTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace wrenfold::platform {
namespace {

// The desktop's state itself, so a test sees every fact it keeps of a window, and a connection of the test's
// own that reads windows whole.
class X11DesktopReadingTest : public testing::XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (!server)
            return;
        auto seed = x11::X11Seed::begin(server->display().c_str());
        ASSERT_TRUE(seed) << seed.error();
        auto [connection, reading] = (*seed)->take();
        state = std::make_shared<X11Desktop::State>(std::move(connection),
                                                    X11Desktop::Services{scheduler, processes, log, nullptr});
        state->start(std::move(reading));
        auto opened = x11::X11Connection::open(server->display().c_str());
        ASSERT_TRUE(opened) << opened.error();
        whole = std::move(*opened);
        client = std::make_unique<testing::X11TestClient>(server->display());
    }
    void TearDown() override {
        client.reset();
        if (state)
            state->stop();
    }

    std::optional<x11::WindowFacts> kept(xcb_window_t window) {
        std::lock_guard lock(state->mutex);
        const auto* facts = state->clients.find(window);
        return facts ? std::optional(*facts) : std::nullopt;
    }

    // The process's application windows as the state answers them, and as a walk of the server's own list
    // finds them.
    std::vector<xcb_window_t> windowsOf(Pid pid) {
        std::vector<xcb_window_t> windows;
        std::lock_guard lock(state->mutex);
        for (const auto* facts : state->windowsOf(pid))
            windows.push_back(facts->id);
        return windows;
    }
    std::vector<xcb_window_t> walkedWindowsOf(Pid pid) {
        const auto listed = whole->stackingFrontToBack().value_or(std::vector<xcb_window_t>{});
        const auto read = whole->readWindows(listed);
        std::vector<xcb_window_t> windows;
        for (const auto& facts : read) {
            if (facts && facts->pid == pid && x11::isApplicationWindow(*facts))
                windows.push_back(facts->id);
        }
        return windows;
    }

    QtScheduler scheduler;
    HostProcesses processes;
    CapturingSystemLog log;
    std::shared_ptr<X11Desktop::State> state;
    std::unique_ptr<x11::X11Connection> whole;
    std::unique_ptr<testing::X11TestClient> client;
};

TEST_F(X11DesktopReadingTest, AfterEachChangeTheKeptFactsEqualAWholeReadingOfTheWindow) {
    const auto window = client->open("Wrentest", "Followed");
    const auto other = client->open("Wrentest", "Other");
    ASSERT_TRUE(waitUntil([&] { return kept(window) && kept(other); }));
    const auto id = std::to_string(window);
    // Each asks the window manager for a change that shows in a whole reading of the window; the desktop,
    // reading only what each event can change, must end with the same facts.
    const std::string changes[] = {
        "activate " + std::to_string(other),
        "activate " + id,
        "maximize " + id + " 1",
        "maximize " + id + " 0",
        "frame " + id + " 300 200 500 400",
        "frame " + id + " 320 210 500 400",
        "desktop " + id + " all",
        "fullscreen " + id + " 1",
        "fullscreen " + id + " 0",
        "title " + id + " Renamed",
        "iconify " + id,
    };
    for (const auto& change : changes) {
        const auto before = whole->readWindow(window);
        ASSERT_TRUE(before) << change;
        ASSERT_EQ(client->send(change), "ok") << change;
        if (!change.starts_with("activate")) {
            ASSERT_TRUE(waitUntil([&] { return whole->readWindow(window) != before; })) << change;
        }
        EXPECT_TRUE(waitUntil([&] { return kept(window) == whole->readWindow(window); })) << change;
        EXPECT_TRUE(waitUntil([&] { return kept(other) == whole->readWindow(other); })) << change;
    }
}

// Sets an 8-bit text property.
void setText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
             const std::string& value) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(value.size()), value.data());
}

// A whole reading asks for WM_NAME only where _NET_WM_NAME is missing: each window still ends with the title
// (and the server's pid) a reading of every property at once gives, and a window gone has no facts.
TEST_F(X11DesktopReadingTest, AWindowLackingItsNetTitleGetsItsOlderTitle) {
    testing::X11PropertyWriter writer(server->display());
    const auto utf8 = writer.atom("UTF8_STRING");
    const auto netName = writer.atom("_NET_WM_NAME");
    const auto compoundText = writer.atom("COMPOUND_TEXT");
    const struct {
        const char* what;
        std::optional<std::string> netName, wmName;
        std::optional<std::string> title;
        xcb_atom_t wmNameType = XCB_ATOM_STRING;
    } cases[] = {
        {"both titles", "Net title", "Old title", "Net title"},
        {"WM_NAME alone, Latin-1", {}, "Caf\xe9", "Caf\xc3\xa9"},
        // xterm's title when it holds a character Latin-1 lacks: the character in a UTF-8 segment.
        {"WM_NAME alone, compound text",
         {},
         "Report \x1b%G\xe2\x80\x94\x1b%@ Caf\xe9",
         "Report \xe2\x80\x94 Caf\xc3\xa9",
         compoundText},
        {"an empty _NET_WM_NAME", "", "Old title", ""},
        {"no title", {}, {}, {}},
    };
    std::vector<xcb_window_t> windows;
    for (const auto& c : cases) {
        const auto window = writer.createUnmappedWindow();
        if (c.netName)
            setText(writer.xcb(), window, netName, utf8, *c.netName);
        if (c.wmName)
            setText(writer.xcb(), window, XCB_ATOM_WM_NAME, c.wmNameType, *c.wmName);
        windows.push_back(window);
    }
    const auto gone = writer.createUnmappedWindow();
    xcb_destroy_window(writer.xcb(), gone);
    writer.sync();
    windows.push_back(gone);

    const auto read = whole->readWindows(windows);
    ASSERT_EQ(read.size(), windows.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        ASSERT_TRUE(read[i]) << c.what;
        EXPECT_EQ(read[i]->title, c.title) << c.what;
        EXPECT_EQ(read[i]->pid, ::getpid()) << c.what;
        EXPECT_TRUE(read[i]->pidFromServer) << c.what;
        x11::ChangeReads asked;
        asked.windows.push_back({windows[i], x11::FactGroups::all()});
        EXPECT_EQ(read[i], whole->readChanges(asked).windows.front()) << c.what;
    }
    EXPECT_FALSE(read.back());
}

// Without the X server's pids (a server without the X-Resource extension) a whole reading reads each window's
// _NET_WM_PID, except of a window of another host, whose pid names no process here.
TEST(X11ReadingWithoutServerPids, AWindowsClaimedPidIsReadWhereTheServerNamesNone) {
    std::string whyNot;
    const auto server = testing::XServer::start(whyNot, {"1280x800"}, {"-extension", "X-Resource"});
    if (!server)
        GTEST_SKIP() << whyNot;
    auto opened = x11::X11Connection::open(server->display().c_str());
    ASSERT_TRUE(opened) << opened.error();
    auto& connection = **opened;
    testing::X11PropertyWriter writer(server->display());
    const struct {
        const char* what;
        std::uint32_t claimed;
        std::optional<std::string> host;
        std::optional<Pid> pid;
    } cases[] = {
        {"a claim", 4242, {}, 4242},
        {"no claim", 0, {}, {}},
        {"a claim of this host", 4243, "localhost", 4243},
        {"a claim of another host", 4244, "elsewhere.invalid", {}},
    };
    std::vector<xcb_window_t> windows;
    for (const auto& c : cases) {
        const auto window = writer.createUnmappedWindow();
        if (c.claimed)
            writer.setCardinals(window, "_NET_WM_PID", {c.claimed});
        if (c.host)
            setText(writer.xcb(), window, writer.atom("WM_CLIENT_MACHINE"), XCB_ATOM_STRING, *c.host);
        windows.push_back(window);
    }
    writer.sync();
    const auto read = connection.readWindows(windows);
    ASSERT_EQ(read.size(), windows.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        ASSERT_TRUE(read[i]) << c.what;
        EXPECT_EQ(read[i]->pid, c.pid) << c.what;
        EXPECT_FALSE(read[i]->pidFromServer) << c.what;
        x11::ChangeReads asked;
        asked.windows.push_back({windows[i], x11::FactGroups::all()});
        EXPECT_EQ(read[i], connection.readChanges(asked).windows.front()) << c.what;
    }
}

// WM_STATE is read only where the window manager does not say minimized through _NET_WM_STATE_HIDDEN: a
// window in the Iconic state is minimized under a manager without the hidden state, and under one with it
// only when hidden (such a manager also puts the other desktops' windows in the Iconic state).
TEST_F(X11DesktopReadingTest, AnIconicWindowIsMinimizedOnlyWhereTheManagerHasNoHiddenState) {
    testing::X11PropertyWriter writer(server->display());
    auto* c = writer.xcb();
    const auto root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto supportedAtom = writer.atom("_NET_SUPPORTED");
    const auto hiddenAtom = writer.atom("_NET_WM_STATE_HIDDEN");
    const auto reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supportedAtom, XCB_ATOM_ATOM, 0, 4096), nullptr);
    ASSERT_TRUE(reply);
    const auto* atoms = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    const std::vector<std::uint32_t> supported(atoms, atoms + xcb_get_property_value_length(reply) / 4);
    std::free(reply);
    ASSERT_TRUE(std::ranges::find(supported, hiddenAtom) != supported.end()) << "the window manager's list";
    std::vector<std::uint32_t> withoutHidden;
    std::ranges::remove_copy(supported, std::back_inserter(withoutHidden), hiddenAtom);
    // A connection made while the root lists no hidden state, as under such a window manager.
    writer.setCardinals(root, "_NET_SUPPORTED", withoutHidden, XCB_ATOM_ATOM);
    auto opened = x11::X11Connection::open(server->display().c_str());
    writer.setCardinals(root, "_NET_SUPPORTED", supported, XCB_ATOM_ATOM);
    ASSERT_TRUE(opened) << opened.error();
    auto& noHiddenState = **opened;

    const struct {
        const char* what;
        bool iconic, hidden;
        bool minimizedWithoutHiddenState, minimizedWithHiddenState;
    } cases[] = {
        {"iconic", true, false, true, false},
        {"iconic and hidden", true, true, true, true},
        {"normal", false, false, false, false},
    };
    for (const auto& k : cases) {
        const auto window = writer.createUnmappedWindow();
        writer.setCardinals(window, "WM_STATE", {k.iconic ? 3U : 1U, 0}, writer.atom("WM_STATE"));
        writer.setCardinals(window, "_NET_WM_STATE",
                            k.hidden ? std::vector{hiddenAtom} : std::vector<xcb_atom_t>{}, XCB_ATOM_ATOM);
        x11::ChangeReads asked;
        asked.windows.push_back({window, x11::FactGroups::all()});
        for (auto* connection : {&noHiddenState, whole.get()}) {
            const bool hiddenState = connection == whole.get();
            const auto read = connection->readWindow(window);
            ASSERT_TRUE(read) << k.what;
            EXPECT_EQ(x11::isMinimized(*read),
                      hiddenState ? k.minimizedWithHiddenState : k.minimizedWithoutHiddenState)
                << k.what << (hiddenState ? ", with the hidden state" : ", without it");
            EXPECT_EQ(read, connection->readChanges(asked).windows.front()) << k.what;
        }
    }
}

TEST_F(X11DesktopReadingTest, AProcessesWindowsAreThoseAWalkOfTheServersListFinds) {
    const auto own = static_cast<Pid>(client->pid());
    const Pid other = 1; // a process a window of the client's claims to be, which the server says it is not
    const auto first = client->open("Wrentest", "First");
    const auto second = client->open("Wrentest", "Second");
    const auto third = client->open("Wrentest", "Third");
    const auto answer = client->send("openpid " + std::to_string(other) + " Wrenother Other");
    ASSERT_TRUE(answer && answer->starts_with("window ")) << answer.value_or("none");
    const auto claimed = static_cast<xcb_window_t>(std::stoul(answer->substr(7)));
    using Windows = std::vector<xcb_window_t>;
    const auto id = [](xcb_window_t window) { return std::to_string(window); };
    // Each changes the list's order, its windows or what a window claims of its owner; then the processes'
    // windows front to back, as the state and the walk must both have them: the server names the owner.
    const struct {
        std::string change;
        Windows own;
    } steps[] = {
        {"", {claimed, third, second, first}},
        {"activate " + id(first), {first, claimed, third, second}},
        {"activate " + id(third), {third, first, claimed, second}},
        {"close " + id(second), {third, first, claimed}},
        {"pid " + id(claimed) + " " + std::to_string(own), {third, first, claimed}},
        {"pid " + id(first) + " " + std::to_string(other), {third, first, claimed}},
        {"activate " + id(claimed), {claimed, third, first}},
    };
    for (const auto& step : steps) {
        if (!step.change.empty()) {
            ASSERT_EQ(client->send(step.change), "ok") << step.change;
        }
        EXPECT_TRUE(waitUntil([&] {
            return walkedWindowsOf(own) == step.own && walkedWindowsOf(other).empty() &&
                   windowsOf(own) == step.own && windowsOf(other).empty();
        })) << step.change;
    }
}

} // namespace
} // namespace wrenfold::platform
