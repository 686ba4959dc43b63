#include "platform/HotKeys.h"
#include "platform/host/HostProcesses.h"
#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11HotKeys.h"
#include "support/XServerTest.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace wrenfold::platform {
namespace {

using testing::X11TestClient;
using testing::XServerTest;

constexpr std::uint32_t kKeyD = 2;
constexpr std::uint32_t kShortcut = kHotKeyCommand | kHotKeyOption | kHotKeyShift;
constexpr HotKeyIdentifier kIdentifier{0x43764866, 1};
// The shortcut as the X server's default keyboard has it: Command is Ctrl, Option is Alt (Mod1); Num Lock is
// Mod2.
constexpr unsigned kShortcutMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT;
constexpr unsigned kNumLockMask = XCB_MOD_MASK_2;
constexpr int kBadAccess = 10;

std::string number(unsigned long value) {
    return std::to_string(value);
}

// Presses and releases D with the shortcut's modifier keys held, through XTEST.
const std::string kTapShortcut =
    "tap " + number(XK_d) + " " + number(XK_Control_L) + " " + number(XK_Alt_L) + " " + number(XK_Shift_L);

std::string grabD(unsigned mask) {
    return "grabkey " + number(XK_d) + " " + number(mask);
}
std::string ungrabD(unsigned mask) {
    return "ungrabkey " + number(XK_d) + " " + number(mask);
}

struct Seen {
    std::uint32_t kind;
    std::optional<HotKeyIdentifier> identifier;
    bool operator==(const Seen&) const = default;
};
const Seen kPressed{kHotKeyPressedKind, kIdentifier};
const Seen kReleased{kHotKeyReleasedKind, kIdentifier};

// A handler that notes each event in `seen`.
HotKeys::Handler noting(std::vector<Seen>& seen) {
    return [&seen](const HotKeyServiceEvent& event) {
        seen.push_back({event.kind, event.identifier});
        return HotKeyStatus::noError;
    };
}

// The desktop's hot keys against a private X server; another client holds combinations and types keys.
class X11HotKeysTest : public XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (!server)
            return;
        auto connected = X11Desktop::connect(server->display().c_str(), {scheduler, processes, log, nullptr});
        ASSERT_TRUE(connected) << connected.error();
        desktop = std::move(*connected);
        client = std::make_unique<X11TestClient>(server->display());
        ASSERT_TRUE(desktop->hotKeys().installHandler(noting(seen)));
    }
    void TearDown() override {
        client.reset();
        desktop.reset();
    }

    std::expected<void, HotKeyStatus> registerShortcut() {
        return desktop->hotKeys().registerHotKey(kKeyD, kShortcut, kIdentifier);
    }

    QtScheduler scheduler;
    HostProcesses processes;
    CapturingSystemLog log;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<X11TestClient> client;
    std::vector<Seen> seen;
};

TEST_F(X11HotKeysTest, TheShortcutIsPressedAndReleasedWhateverLockIsOn) {
    ASSERT_TRUE(registerShortcut());
    const struct {
        const char* name;
        std::vector<unsigned long> locks;
    } cases[] = {
        {"no lock", {}},
        {"Num Lock", {XK_Num_Lock}},
        {"Caps Lock", {XK_Caps_Lock}},
        {"Num Lock and Caps Lock", {XK_Num_Lock, XK_Caps_Lock}},
    };
    for (const auto& lockCase : cases) {
        SCOPED_TRACE(lockCase.name);
        seen.clear();
        // Tapping a lock key turns it on, tapping it again off.
        for (const auto lock : lockCase.locks)
            ASSERT_EQ(client->send("tap " + number(lock)), "ok");
        // D with only some of the modifiers is not the shortcut.
        ASSERT_EQ(client->send("tap " + number(XK_d) + " " + number(XK_Control_L) + " " + number(XK_Alt_L)),
                  "ok");
        ASSERT_EQ(client->send(kTapShortcut), "ok");
        EXPECT_TRUE(waitUntil([&] { return seen.size() >= 2; }));
        EXPECT_EQ(seen, (std::vector<Seen>{kPressed, kReleased}));
        for (const auto lock : lockCase.locks)
            ASSERT_EQ(client->send("tap " + number(lock)), "ok");
    }
}

TEST_F(X11HotKeysTest, ACombinationAnotherClientHoldsInOneLockStateIsRefusedAndNoneOfItIsKept) {
    ASSERT_EQ(client->send(grabD(kShortcutMask | kNumLockMask)), "ok");
    EXPECT_EQ(registerShortcut(), std::unexpected(HotKeyStatus::hotKeyExists));
    // The lock states that were free were let go again: the other client can have them.
    EXPECT_EQ(client->send(grabD(kShortcutMask)), "ok");
    EXPECT_EQ(client->send(grabD(kShortcutMask | XCB_MOD_MASK_LOCK)), "ok");

    ASSERT_EQ(client->send(ungrabD(kShortcutMask)), "ok");
    ASSERT_EQ(client->send(ungrabD(kShortcutMask | XCB_MOD_MASK_LOCK)), "ok");
    ASSERT_EQ(client->send(ungrabD(kShortcutMask | kNumLockMask)), "ok");
    EXPECT_TRUE(registerShortcut());

    // A key code no key of the keyboard types (Caps Lock's own) cannot be a hot key.
    EXPECT_EQ(desktop->hotKeys().registerHotKey(57, kShortcut, kIdentifier),
              std::unexpected(HotKeyStatus::paramError));
}

TEST_F(X11HotKeysTest, UnregisteringAndQuittingLetTheCombinationGo) {
    ASSERT_TRUE(registerShortcut());
    EXPECT_EQ(client->send(grabD(kShortcutMask)), "error " + std::to_string(kBadAccess));
    desktop->hotKeys().unregisterHotKey();
    EXPECT_EQ(client->send(grabD(kShortcutMask)), "ok");
    ASSERT_EQ(client->send(ungrabD(kShortcutMask)), "ok");

    ASSERT_TRUE(registerShortcut());
    EXPECT_EQ(client->send(grabD(kShortcutMask | kNumLockMask)), "error " + std::to_string(kBadAccess));
    desktop.reset();
    EXPECT_EQ(client->send(grabD(kShortcutMask | kNumLockMask)), "ok");
}

// Key events made up by the test and handed over on virtual time: the X server's auto-repeat (a release and
// a press with the same time) is told apart from the user letting go and pressing again.
class X11HotKeyRepeatTest : public XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        if (!server)
            return;
        auto opened = x11::X11Connection::open(server->display().c_str());
        ASSERT_TRUE(opened) << opened.error();
        connection = std::move(*opened);
        hotKeys = std::make_unique<x11::X11HotKeys>(*connection, scheduler, log);
        ASSERT_TRUE(hotKeys->installHandler(noting(seen)));
        ASSERT_TRUE(hotKeys->registerHotKey(kKeyD, kShortcut, kIdentifier));
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection->xcb());
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, XK_d);
        keycode = codes[0];
        std::free(codes);
        xcb_key_symbols_free(symbols);
    }

    void key(std::uint8_t type, xcb_timestamp_t time) {
        auto* event = static_cast<xcb_key_press_event_t*>(std::calloc(1, 32));
        event->response_type = type;
        event->detail = keycode;
        event->time = time;
        event->root = connection->root();
        event->event = connection->root();
        event->state = kShortcutMask;
        hotKeys->handle(x11::X11Event(reinterpret_cast<xcb_generic_event_t*>(event), &std::free));
    }

    VirtualClock clock;
    VirtualScheduler scheduler{clock};
    CapturingSystemLog log;
    std::unique_ptr<x11::X11Connection> connection;
    std::unique_ptr<x11::X11HotKeys> hotKeys;
    xcb_keycode_t keycode = 0;
    std::vector<Seen> seen;
};

TEST_F(X11HotKeyRepeatTest, HoldingTheKeyIsOnePressAndPressingAgainAfterTheReleaseIsAnother) {
    key(XCB_KEY_PRESS, 1000);
    // Auto-repeat while held: each release comes with a press of the same time.
    for (const xcb_timestamp_t time : {1500, 1533, 1566}) {
        key(XCB_KEY_RELEASE, time);
        key(XCB_KEY_PRESS, time);
    }
    scheduler.advance(1);
    EXPECT_EQ(seen, std::vector<Seen>{kPressed});

    // Let go: the release arrives once nothing follows it.
    key(XCB_KEY_RELEASE, 1700);
    EXPECT_EQ(seen, std::vector<Seen>{kPressed});
    scheduler.advance(0.1);
    EXPECT_EQ(seen, (std::vector<Seen>{kPressed, kReleased}));

    // A quick second press, with a time of its own, is a press: the held-back release goes first.
    key(XCB_KEY_PRESS, 1800);
    key(XCB_KEY_RELEASE, 1850);
    key(XCB_KEY_PRESS, 1851);
    EXPECT_EQ(seen, (std::vector<Seen>{kPressed, kReleased, kPressed, kReleased, kPressed}));
}

} // namespace
} // namespace wrenfold::platform
