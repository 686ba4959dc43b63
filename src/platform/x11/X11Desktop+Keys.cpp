#include "platform/x11/X11DesktopState.h"
#include "platform/x11/X11Keys.h"

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

namespace wrenfold::platform {

namespace {
// How long a key waits for the application's window to take the focus after it was activated: a window
// manager on a busy machine takes a moment, an application that never comes forward gets nothing typed.
constexpr auto kFocusWait = std::chrono::milliseconds(500);
constexpr auto kFocusStep = std::chrono::milliseconds(5);

// The modifier keys the event's flags hold down, in the order they are pressed. Command is Ctrl on this
// desktop, Control is Super and Option is Alt, as the toolkit maps them.
std::vector<xcb_keysym_t> modifierKeys(std::uint64_t flags) {
    constexpr std::array<std::pair<std::uint64_t, xcb_keysym_t>, 4> kModifiers{{
        {x11::keys::kCommand, XK_Control_L},
        {x11::keys::kShift, XK_Shift_L},
        {x11::keys::kOption, XK_Alt_L},
        {x11::keys::kControl, XK_Super_L},
    }};
    std::vector<xcb_keysym_t> held;
    for (const auto& [flag, keysym] : kModifiers) {
        if (flags & flag)
            held.push_back(keysym);
    }
    return held;
}
} // namespace

struct X11Desktop::State::PostedKeys {
    explicit PostedKeys(xcb_connection_t* connection)
        : symbols(xcb_key_symbols_alloc(connection)),
          hasXTest(xcb_get_extension_data(connection, &xcb_test_id) != nullptr &&
                   xcb_get_extension_data(connection, &xcb_test_id)->present) {}
    ~PostedKeys() { xcb_key_symbols_free(symbols); }
    PostedKeys(const PostedKeys&) = delete;
    PostedKeys& operator=(const PostedKeys&) = delete;

    std::optional<xcb_keycode_t> keycode(xcb_keysym_t keysym) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        if (!codes)
            return std::nullopt;
        const xcb_keycode_t first = codes[0];
        std::free(codes);
        return first == XCB_NO_SYMBOL ? std::nullopt : std::optional(first);
    }

    xcb_key_symbols_t* symbols;
    bool hasXTest;
    // The keys pressed and not yet let go, so a key up follows only its own key down.
    std::set<std::uint16_t> down;
};

X11Desktop::State::PostedKeys& X11Desktop::State::postedKeys() {
    if (!keys)
        keys = std::make_shared<PostedKeys>(connection->xcb());
    return *keys;
}

bool X11Desktop::State::focusedOn(Pid pid) {
    const auto deadline = std::chrono::steady_clock::now() + kFocusWait;
    for (;;) {
        // The server's answer, not the events': the activation was asked a moment ago.
        if (const auto window = connection->activeWindow()) {
            std::optional<Pid> owner;
            {
                std::lock_guard lock(mutex);
                if (const auto* facts = clients.find(*window))
                    owner = facts->pid;
            }
            if (!owner) {
                if (const auto facts = connection->readWindow(*window))
                    owner = facts->pid;
            }
            if (owner == pid)
                return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kFocusStep);
    }
}

std::optional<KeyboardEvent> X11Desktop::WindowServerService::createKeyboardEvent(std::uint16_t virtualKey,
                                                                                  bool keyDown) {
    std::lock_guard lock(state_.keysMutex);
    auto& keys = state_.postedKeys();
    const auto keysym = x11::keys::keysymOf(virtualKey);
    if (!keys.hasXTest || !keysym || !keys.keycode(*keysym))
        return std::nullopt;
    return KeyboardEvent{.virtualKey = virtualKey, .keyDown = keyDown, .flags = 0};
}

void X11Desktop::WindowServerService::postKeyboardEvent(Pid pid, const KeyboardEvent& event) {
    std::lock_guard lock(state_.keysMutex);
    auto& keys = state_.postedKeys();
    const auto keysym = x11::keys::keysymOf(event.virtualKey);
    const auto keycode = keysym ? keys.keycode(*keysym) : std::nullopt;
    if (!keys.hasXTest || !keycode)
        return;
    Logger log(state_.services.log, "x11");
    // Typed into whatever window has the focus: only when that is one of the application's windows, so a
    // key meant for it never lands in another program.
    if (event.keyDown) {
        if (!state_.focusedOn(pid)) {
            log.error("[keys] not typed: no window of pid {} took the focus", {pub(std::to_string(pid))});
            return;
        }
        keys.down.insert(event.virtualKey);
    } else if (!keys.down.erase(event.virtualKey)) {
        return;
    }
    auto* c = state_.connection->xcb();
    const auto fake = [&](std::uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    std::vector<xcb_keycode_t> modifiers;
    for (const auto modifier : modifierKeys(event.flags)) {
        if (const auto code = keys.keycode(modifier))
            modifiers.push_back(*code);
    }
    if (event.keyDown) {
        for (const auto code : modifiers)
            fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_PRESS, *keycode);
    } else {
        fake(XCB_KEY_RELEASE, *keycode);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            fake(XCB_KEY_RELEASE, *it);
    }
    state_.connection->sync();
    log.info("[keys] typed {} of key {} for pid {}",
             {pub(event.keyDown ? "down" : "up"), pub(std::to_string(event.virtualKey)),
              pub(std::to_string(pid))});
}

} // namespace wrenfold::platform
