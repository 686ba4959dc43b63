#pragma once

#include "platform/HotKeys.h"
#include "platform/Scheduler.h"
#include "platform/x11/X11EventReader.h"
#include "platform/x11/X11Keys.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace wrenfold::platform {
class SystemLog;
}

namespace wrenfold::platform::x11 {

class X11Connection;

// The hot-key service of an X11 session: the registered combination is grabbed on the root window (a passive
// key grab, which the X server gives one client only), once for every state of Caps Lock, Num Lock and
// Scroll Lock so the key works whatever lock is on. The modifiers are those of the desktop's keys (Command is
// Ctrl, Control is Super, Option is Alt, as a recorded shortcut has them), each found in the server's
// modifier mapping. The key code names a key by what it types (D is the key that types d in the current
// layout); a keyboard mapping change grabs the key again where it now is.
//
// The desktop hands it every event of its connection on the main thread; a press and a release of the
// grabbed key reach the handler there. The X server repeats a held key as a release and a press with the same
// time: such a pair is dropped, so holding the key is one press. Everything else is main thread too.
class X11HotKeys final : public HotKeys {
public:
    X11HotKeys(X11Connection& connection, Scheduler& scheduler, SystemLog& log);
    // Releases the grab.
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    std::expected<void, HotKeyStatus> installHandler(Handler handler) override;
    void removeHandler() override;
    // hotKeyExists when another client holds the combination (in any lock state); paramError for a key code
    // no key of the keyboard types.
    std::expected<void, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                     HotKeyIdentifier identifier) override;
    void unregisterHotKey() override;

    // Looks at one event of the connection; acts on those of the grabbed key and on keyboard mapping changes.
    void handle(const X11Event& event);

private:
    struct Registration {
        std::uint32_t keyCode;
        std::uint32_t modifiers;
        HotKeyIdentifier identifier;
        std::vector<xcb_keycode_t> keycodes;
        std::uint16_t xModifiers;
    };
    // The masks the modifier mapping gives the hot key's modifiers and the locks.
    struct ModifierMasks {
        std::uint16_t command = XCB_MOD_MASK_CONTROL;
        std::uint16_t control = XCB_MOD_MASK_4;
        std::uint16_t option = XCB_MOD_MASK_1;
        std::uint16_t numLock = 0;
        std::uint16_t scrollLock = 0;
    };

    void readModifierMasks();
    std::uint16_t xModifiersOf(std::uint32_t modifiers) const;
    // Every combination of the locks the key is grabbed with.
    std::vector<std::uint16_t> lockVariants() const;
    std::expected<void, HotKeyStatus> grab(Registration& registration);
    void ungrab(const Registration& registration);
    void onPress(const xcb_key_press_event_t& event);
    void onRelease(const xcb_key_release_event_t& event);
    void deliverPendingRelease();
    void send(std::uint32_t kind);

    X11Connection& connection_;
    Scheduler& scheduler_;
    SystemLog& log_;
    X11Keyboard keyboard_;
    ModifierMasks masks_;
    Handler handler_;
    std::optional<Registration> registration_;
    // The key of the press last delivered, until its release.
    std::optional<xcb_keycode_t> pressed_;
    // A release held back briefly: a press with its time makes it a repeat.
    std::optional<xcb_timestamp_t> pendingRelease_;
    TimerHandle pendingReleaseTimer_;
};

} // namespace wrenfold::platform::x11
