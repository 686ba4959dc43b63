#include "platform/x11/X11HotKeys.h"

#include "platform/SystemLog.h"
#include "platform/x11/X11Connection.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace wrenfold::platform::x11 {

namespace {
// The X server sends a repeat's release and press together; a release is held back this long for its press.
constexpr TimeInterval kRepeatPairWindow = 0.05;
constexpr std::uint8_t kBadAccess = 10;
// The modifier bits of a key event's state (the rest are pointer buttons).
constexpr std::uint16_t kModifierBits = 0xFF;
} // namespace

X11HotKeys::X11HotKeys(X11Connection& connection, Scheduler& scheduler, SystemLog& log)
    : connection_(connection), scheduler_(scheduler), log_(log), keyboard_(connection.xcb()) {
    readModifierMasks();
}

X11HotKeys::~X11HotKeys() {
    unregisterHotKey();
}

std::expected<void, HotKeyStatus> X11HotKeys::installHandler(Handler handler) {
    handler_ = std::move(handler);
    return {};
}

void X11HotKeys::removeHandler() {
    handler_ = nullptr;
}

std::expected<void, HotKeyStatus> X11HotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                             HotKeyIdentifier identifier) {
    unregisterHotKey();
    Registration registration{keyCode, modifiers, identifier, {}, 0};
    if (auto grabbed = grab(registration); !grabbed)
        return grabbed;
    registration_ = std::move(registration);
    return {};
}

void X11HotKeys::unregisterHotKey() {
    if (registration_)
        ungrab(*registration_);
    registration_.reset();
    pressed_.reset();
    pendingRelease_.reset();
    pendingReleaseTimer_.cancel();
}

void X11HotKeys::readModifierMasks() {
    masks_ = {};
    xcb_connection_t* c = connection_.xcb();
    const std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr), &std::free);
    if (!reply)
        return;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    std::uint64_t found = 0;
    for (int modifier = 0; modifier < 8; ++modifier) {
        const auto mask = static_cast<std::uint16_t>(1U << modifier);
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode == 0)
                continue;
            const std::uint32_t keysym = keyboard_.keysym(keycode);
            if (keysym == XK_Num_Lock)
                masks_.numLock = mask;
            else if (keysym == XK_Scroll_Lock)
                masks_.scrollLock = mask;
            // The first modifier a key of each kind sits on.
            const std::uint64_t flag = keys::modifierFlag(keysym);
            if (flag == 0 || flag == keys::kShift || (found & flag))
                continue;
            found |= flag;
            if (flag == keys::kCommand)
                masks_.command = mask;
            else if (flag == keys::kControl)
                masks_.control = mask;
            else if (flag == keys::kOption)
                masks_.option = mask;
        }
    }
}

std::uint16_t X11HotKeys::xModifiersOf(std::uint32_t modifiers) const {
    std::uint16_t mask = 0;
    if (modifiers & kHotKeyShift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & kHotKeyCommand)
        mask |= masks_.command;
    if (modifiers & kHotKeyControl)
        mask |= masks_.control;
    if (modifiers & kHotKeyOption)
        mask |= masks_.option;
    return mask;
}

std::vector<std::uint16_t> X11HotKeys::lockVariants() const {
    std::vector<std::uint16_t> locks{XCB_MOD_MASK_LOCK};
    for (const auto lock : {masks_.numLock, masks_.scrollLock}) {
        if (lock != 0 && std::ranges::find(locks, lock) == locks.end())
            locks.push_back(lock);
    }
    std::vector<std::uint16_t> variants;
    for (unsigned subset = 0; subset < (1U << locks.size()); ++subset) {
        std::uint16_t variant = 0;
        for (std::size_t i = 0; i < locks.size(); ++i) {
            if (subset & (1U << i))
                variant |= locks[i];
        }
        variants.push_back(variant);
    }
    return variants;
}

std::expected<void, HotKeyStatus> X11HotKeys::grab(Registration& registration) {
    registration.keycodes = keyboard_.keycodesOf(registration.keyCode);
    // A key with the symbol in several columns is listed once for each.
    std::ranges::sort(registration.keycodes);
    const auto repeated = std::ranges::unique(registration.keycodes);
    registration.keycodes.erase(repeated.begin(), repeated.end());
    if (registration.keycodes.empty()) {
        Logger(log_, "hotkey")
            .error("[grab] no key of the keyboard has the key code {}",
                   {pub(std::to_string(registration.keyCode))});
        return std::unexpected(HotKeyStatus::paramError);
    }
    registration.xModifiers = xModifiersOf(registration.modifiers);

    xcb_connection_t* c = connection_.xcb();
    struct Attempt {
        xcb_keycode_t keycode;
        std::uint16_t modifiers;
        xcb_void_cookie_t cookie;
    };
    std::vector<Attempt> attempts;
    for (const auto keycode : registration.keycodes) {
        for (const auto locks : lockVariants()) {
            const auto modifiers = static_cast<std::uint16_t>(registration.xModifiers | locks);
            attempts.push_back({keycode, modifiers,
                                xcb_grab_key_checked(c, 1, connection_.root(), modifiers, keycode,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    }
    std::optional<HotKeyStatus> failure;
    std::vector<const Attempt*> held;
    for (const auto& attempt : attempts) {
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(c, attempt.cookie), &std::free);
        if (!error) {
            held.push_back(&attempt);
        } else if (!failure || error->error_code == kBadAccess) {
            failure = error->error_code == kBadAccess ? HotKeyStatus::hotKeyExists : HotKeyStatus::paramError;
        }
    }
    if (!failure)
        return {};
    // All or nothing: the lock states that were had go back.
    for (const Attempt* attempt : held)
        xcb_ungrab_key(c, attempt->keycode, connection_.root(), attempt->modifiers);
    // Free for another client once we say so, not when the server gets round to our requests.
    connection_.sync();
    return std::unexpected(*failure);
}

void X11HotKeys::ungrab(const Registration& registration) {
    for (const auto keycode : registration.keycodes) {
        for (const auto locks : lockVariants()) {
            xcb_ungrab_key(connection_.xcb(), keycode, connection_.root(),
                           static_cast<std::uint16_t>(registration.xModifiers | locks));
        }
    }
    connection_.sync();
}

void X11HotKeys::handle(const X11Event& event) {
    switch (event->response_type & 0x7F) {
    case XCB_KEY_PRESS:
        onPress(*reinterpret_cast<const xcb_key_press_event_t*>(event.get()));
        break;
    case XCB_KEY_RELEASE:
        onRelease(*reinterpret_cast<const xcb_key_release_event_t*>(event.get()));
        break;
    case XCB_MAPPING_NOTIFY: {
        auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event.get());
        if (mapping->request == XCB_MAPPING_POINTER)
            break;
        keyboard_.mappingChanged(mapping);
        // The grab stays on the old key and masks until the key is grabbed again where it now is.
        if (registration_)
            ungrab(*registration_);
        readModifierMasks();
        if (registration_ && !grab(*registration_)) {
            Logger(log_, "hotkey").error("[grab] the hot key cannot be grabbed after a keyboard change", {});
            registration_->keycodes.clear();
        }
        break;
    }
    default:
        break;
    }
}

void X11HotKeys::onPress(const xcb_key_press_event_t& event) {
    if (!registration_ || event.root != connection_.root() ||
        std::ranges::find(registration_->keycodes, event.detail) == registration_->keycodes.end()) {
        return;
    }
    const auto locks = static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | masks_.numLock | masks_.scrollLock);
    if ((event.state & kModifierBits & ~locks) != registration_->xModifiers)
        return;
    if (pendingRelease_) {
        if (*pendingRelease_ == event.time && pressed_ == event.detail) {
            // An auto-repeat: the key never went up.
            pendingRelease_.reset();
            pendingReleaseTimer_.cancel();
            return;
        }
        deliverPendingRelease();
    }
    pressed_ = event.detail;
    send(kHotKeyPressedKind);
}

void X11HotKeys::onRelease(const xcb_key_release_event_t& event) {
    // Matched by key alone: the modifiers may go up first.
    if (!registration_ || pressed_ != event.detail || pendingRelease_)
        return;
    pendingRelease_ = event.time;
    pendingReleaseTimer_ = scheduler_.after(kRepeatPairWindow, [this] { deliverPendingRelease(); });
}

void X11HotKeys::deliverPendingRelease() {
    if (!pendingRelease_)
        return;
    pendingRelease_.reset();
    pendingReleaseTimer_.cancel();
    pressed_.reset();
    send(kHotKeyReleasedKind);
}

void X11HotKeys::send(std::uint32_t kind) {
    if (!registration_)
        return;
    // A copy, so a handler that removes itself does not destroy the function it runs in.
    const Handler handler = handler_;
    if (handler)
        handler({kind, registration_->identifier});
}

} // namespace wrenfold::platform::x11
