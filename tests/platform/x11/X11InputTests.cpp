#include "platform/host/HostPointer.h"
#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/SimPointer.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11PointerState.h"
#include "platform/x11/X11RawInput.h"
#include "support/XServerTest.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace wrenfold::platform {
namespace {

using testing::X11TestClient;

struct InputSeen {
    std::uint16_t keyCode;
    std::uint64_t flags;
    bool repeat;
    // Whether the main thread ran the work the tap handed it while the event waited.
    bool handedOff;
    bool operator==(const InputSeen&) const = default;
};

// A listening tap on the private server, recording what it sees; the client presses the keys.
class X11InputTest : public testing::XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (!server)
            return;
        taps = std::make_unique<X11EventTaps>(server->display(), scheduler, log);
        tap = taps->tapInput(
            [this](const InputEvent& event, TapHandOff& handOff) {
                bool ran = false;
                const bool done = handOff.runOnMain([&] { ran = true; }, 5.0);
                const std::lock_guard lock(mutex);
                seen.push_back({event.keyCode, event.flags, event.isAutorepeat, done && ran});
            },
            {});
        ASSERT_NE(tap, nullptr);
        client = std::make_unique<X11TestClient>(server->display());
    }
    std::vector<InputSeen> waitForEvents(std::size_t count) {
        EXPECT_TRUE(waitUntil([&] {
            const std::lock_guard lock(mutex);
            return seen.size() >= count;
        }));
        const std::lock_guard lock(mutex);
        return seen;
    }

    QtScheduler scheduler;
    CapturingSystemLog log;
    // Before the taps: their thread records here until they are destroyed.
    std::mutex mutex;
    std::vector<InputSeen> seen;
    std::unique_ptr<X11EventTaps> taps;
    std::unique_ptr<InputTap> tap;
    std::unique_ptr<X11TestClient> client;
};

TEST_F(X11InputTest, AnInputTapSeesTheSessionsKeyPressesAsVirtualKeysWithTheirModifiers) {
    client->send("keys ffe1 ffc8");         // Shift+F11
    client->send("keys ffe1");              // a modifier alone is no key
    client->send("keys ffe3 ffeb ffe9 66"); // Ctrl+Super+Alt+F: Command, Control, Option
    client->send("keys 5b");                // [ on a US keyboard
    EXPECT_EQ(waitForEvents(3), (std::vector<InputSeen>{{103, 0x20000, false, true},
                                                        {3, 0x40000 | 0x80000 | 0x100000, false, true},
                                                        {33, 0, false, true}}));
}

TEST_F(X11InputTest, ASecondPressOfAKeyStillDownIsARepeat) {
    client->send("keys ffc8 ffc8");
    EXPECT_EQ(waitForEvents(2), (std::vector<InputSeen>{{103, 0, false, true}, {103, 0, true, true}}));
}

TEST_F(X11InputTest, PointerStateCountsTheSessionsLeftClicks) {
    SimPointer pointer({320, 240});
    auto state = X11PointerState::open(server->display(), pointer);
    ASSERT_TRUE(state) << state.error();
    client->send("click 200 150 2");
    EXPECT_TRUE(waitUntil([&] { return (*state)->leftMouseDownCount() == 2; }));
    client->send("click 210 150 1");
    EXPECT_TRUE(waitUntil([&] { return (*state)->leftMouseDownCount() == 3; }));
    EXPECT_EQ((*state)->location(), pointer.location());
    EXPECT_EQ((*state)->doubleClickInterval(), 0.5);
}

// A start asks for the session's presses only after its first frame: a reader opened to select them later
// hears none of those made before it selects (each click here is done at the server before the next step),
// though another reader of the same connection selected them and hears them, and all of those after.
class X11RawInputLaterTest : public testing::XServerTest {};

TEST_F(X11RawInputLaterTest, AReaderOpenedToSelectLaterHearsThePressesFromItsSelectionOn) {
    X11TestClient client(server->display());
    std::mutex mutex;
    std::vector<std::uint32_t> buttons;
    using Event = x11::X11RawInput::Event;
    std::atomic<int> otherPresses = 0;
    auto other =
        x11::X11RawInput::open(server->display().c_str(), [&](const Event& event, const x11::X11Keyboard&) {
            otherPresses += event.kind == Event::Kind::buttonPress ? 1 : 0;
        });
    ASSERT_TRUE(other) << other.error();
    auto raw = x11::X11RawInput::open(
        server->display().c_str(),
        [&](const Event& event, const x11::X11Keyboard&) {
            if (event.kind != Event::Kind::buttonPress)
                return;
            const std::lock_guard lock(mutex);
            buttons.push_back(event.detail);
        },
        x11::X11RawInput::Swipes::ignored, x11::X11RawInput::Selection::later);
    ASSERT_TRUE(raw) << raw.error();
    client.send("click 200 150 2 3");
    ASSERT_TRUE(waitUntil([&] { return otherPresses == 2; }));
    ASSERT_TRUE((*raw)->select());
    EXPECT_TRUE((*raw)->select()); // once selected, nothing more to do
    client.send("click 210 150 1 1");
    // The connection's events come in order: a press of the third button heard would come first.
    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(mutex);
        return !buttons.empty() && buttons.back() == 1;
    }));
    const std::lock_guard lock(mutex);
    EXPECT_EQ(buttons, std::vector<std::uint32_t>{1});
}

// Each selection on the root has the server walk every window of the desktop: a reader that adds nothing to
// what the connection's readers select already asks the server nothing (one request, the marker's, between
// the two markers).
TEST_F(X11RawInputLaterTest, AReaderAddingNothingToTheConnectionsSelectionSendsNoRequest) {
    using x11::X11RawInput;
    const auto ignore = [](const X11RawInput::Event&, const x11::X11Keyboard&) {};
    auto swipes = X11RawInput::open(server->display().c_str(), ignore, X11RawInput::Swipes::read);
    ASSERT_TRUE(swipes) << swipes.error();
    auto keys = X11RawInput::open(server->display().c_str(), ignore, X11RawInput::Swipes::ignored,
                                  X11RawInput::Selection::later);
    ASSERT_TRUE(keys) << keys.error();
    auto session = x11::X11SessionEvents::shared(server->display().c_str());
    ASSERT_TRUE(session);
    auto* c = (*session)->xcb();
    const auto before = xcb_no_operation(c).sequence;
    ASSERT_TRUE((*keys)->select());
    EXPECT_EQ(xcb_no_operation(c).sequence, before + 1);
}

// Xvfb makes no trackpad swipes: the server's events are built here as it sends them (16.16 fixed-point
// deltas, the unaccelerated ones read) and decoded as the reading thread does.
TEST(X11RawInputDecoding, SwipesKeysAndButtonsFromTheServersStructs) {
    using Event = x11::X11RawInput::Event;
    using Kind = Event::Kind;
    constexpr std::uint8_t kOpcode = 131;
    const auto swipe = [](std::uint16_t type, std::uint32_t fingers, double dx, double dy,
                          std::uint32_t flags) {
        xcb_input_gesture_swipe_begin_event_t event{};
        event.response_type = XCB_GE_GENERIC;
        event.extension = kOpcode;
        event.event_type = type;
        event.detail = fingers;
        event.delta_x = static_cast<xcb_input_fp1616_t>(dx * 2 * 65536); // accelerated: not what is read
        event.delta_unaccel_x = static_cast<xcb_input_fp1616_t>(dx * 65536);
        event.delta_unaccel_y = static_cast<xcb_input_fp1616_t>(dy * 65536);
        event.flags = flags;
        return event;
    };
    const auto decode = [](const auto& event, std::uint8_t opcode = 131) {
        return x11::X11RawInput::decode(reinterpret_cast<const xcb_generic_event_t&>(event), opcode);
    };
    EXPECT_EQ(decode(swipe(XCB_INPUT_GESTURE_SWIPE_BEGIN, 3, 1.5, -2.25, 0)),
              (Event{.kind = Kind::swipeBegin, .detail = 3, .deltaX = 1.5, .deltaY = -2.25}));
    EXPECT_EQ(decode(swipe(XCB_INPUT_GESTURE_SWIPE_UPDATE, 4, -120.5, 0, 0)),
              (Event{.kind = Kind::swipeUpdate, .detail = 4, .deltaX = -120.5}));
    EXPECT_EQ(decode(swipe(XCB_INPUT_GESTURE_SWIPE_END, 3, 0, 0,
                           XCB_INPUT_GESTURE_SWIPE_EVENT_FLAGS_GESTURE_SWIPE_CANCELLED)),
              (Event{.kind = Kind::swipeEnd, .detail = 3, .cancelled = true}));
    // Another extension's event of the same number, and events of no interest, are nothing.
    EXPECT_FALSE(decode(swipe(XCB_INPUT_GESTURE_SWIPE_BEGIN, 3, 1, 1, 0), kOpcode + 1));
    EXPECT_FALSE(decode(swipe(XCB_INPUT_GESTURE_PINCH_BEGIN, 3, 1, 1, 0)));
    xcb_input_raw_button_press_event_t button{};
    button.response_type = XCB_GE_GENERIC;
    button.extension = kOpcode;
    button.event_type = XCB_INPUT_RAW_BUTTON_PRESS;
    button.detail = 3;
    button.time = 4000000123;
    EXPECT_EQ(decode(button), (Event{.kind = Kind::buttonPress, .detail = 3, .time = 4000000123}));
}

// A menu item chosen with a quick click has closed its menu before the session tells of the click's press:
// that press, told by its server time, is the one a window of ours received, never one outside what the
// item opened. Any later press is, however soon, and so is Escape.
TEST(HostPointerPresses, ThePressAWindowOfOursReceivedIsNotHeardAgainFromTheSession) {
    VirtualClock clock;
    VirtualScheduler scheduler(clock);
    HostPointer pointer;
    std::vector<PointerEventKind> heard;
    const auto monitor = pointer.addMonitor(PointerMonitorScope::global, [&](const PointerEvent& event) {
        if (event.kind != PointerEventKind::moved)
            heard.push_back(event.kind);
    });
    const auto session = pointer.sessionEvents(scheduler);
    // Never shown: no window of ours is under the pointer when the session tells of the press.
    QWindow menu;
    const auto pressOnOurs = [&](std::uint32_t time) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(15, 15), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(time);
        QCoreApplication::sendEvent(&menu, &press);
    };
    const auto told = [&](PointerEventKind kind, std::uint32_t time) {
        heard.clear();
        session(kind, time);
        scheduler.runDue();
        return heard;
    };
    using Kind = PointerEventKind;
    const std::vector<Kind> none;
    pressOnOurs(5000);
    EXPECT_EQ(told(Kind::leftDown, 5000), none);
    EXPECT_EQ(told(Kind::rightDown, 4990), none);
    EXPECT_EQ(told(Kind::leftDown, 5001), std::vector{Kind::leftDown});
    EXPECT_EQ(told(Kind::escapeKey, 5000), std::vector{Kind::escapeKey});
    // The server's clock wraps after 2^32 ms: a press just after the wrap is later still.
    pressOnOurs(0xFFFFFFF0);
    EXPECT_EQ(told(Kind::leftDown, 0xFFFFFFF0), none);
    EXPECT_EQ(told(Kind::leftDown, 5), std::vector{Kind::leftDown});
}

// What a click elsewhere closes hears the presses on other applications' windows and the desktop, and
// Escape, from the session; the wheel's steps and other keys are not presses.
TEST_F(X11InputTest, TheSessionsPressesAndEscapeReachThePointersGlobalMonitors) {
    HostPointer pointer;
    std::vector<PointerEventKind> heard;
    const auto monitor = pointer.addMonitor(PointerMonitorScope::global, [&](const PointerEvent& event) {
        if (event.kind != PointerEventKind::moved)
            heard.push_back(event.kind);
    });
    auto state = X11PointerState::open(server->display(), pointer, pointer.sessionEvents(scheduler));
    ASSERT_TRUE(state) << state.error();
    // On another client's window: on the desktop the window manager answers other buttons with its menus.
    const auto window = client->open("Wrenview", "Clicks");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitUntil([&] { return client->isMapped(window); }));
    std::istringstream frame(client->send("geometry " + std::to_string(window)).value_or(""));
    std::string word;
    int x = 0;
    int y = 0;
    frame >> word >> x >> y;
    const auto at = std::to_string(x + 30) + " " + std::to_string(y + 40);
    client->send("click " + at + " 1");
    client->send("click " + at + " 1 3");
    client->send("click " + at + " 1 4");
    client->send("click " + at + " 1 2");
    // Keys reach the monitor by another path than presses, so they go once the presses are heard.
    ASSERT_TRUE(waitUntil([&] { return heard.size() >= 3; }));
    client->send("keys 61");
    client->send("keys ff1b");
    EXPECT_TRUE(waitUntil([&] { return heard.size() >= 4; }));
    EXPECT_EQ(heard, (std::vector{PointerEventKind::leftDown, PointerEventKind::rightDown,
                                  PointerEventKind::otherDown, PointerEventKind::escapeKey}));
}

// The drag's release poll asks the server, which knows of a release whatever window it went to.
TEST_F(X11InputTest, TheServerSaysWhetherAButtonIsDown) {
    xcb_connection_t* connection = xcb_connect(server->display().c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    EXPECT_EQ(isButtonDownOn(connection), false);
    client->send("press 1");
    EXPECT_EQ(isButtonDownOn(connection), true);
    client->send("release 1");
    EXPECT_EQ(isButtonDownOn(connection), false);
    xcb_disconnect(connection);
}

} // namespace
} // namespace wrenfold::platform
