#include "platform/sim/SimHotKeys.h"

namespace wrenfold::platform {

std::expected<void, HotKeyStatus> SimHotKeys::installHandler(Handler handler) {
    if (installFailure_) {
        const auto status = *installFailure_;
        installFailure_.reset();
        return std::unexpected(status);
    }
    handler_ = std::move(handler);
    return {};
}

void SimHotKeys::removeHandler() {
    handler_ = nullptr;
}

std::expected<void, HotKeyStatus> SimHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                             HotKeyIdentifier identifier) {
    ++registrationCount_;
    if (occupied_.contains({keyCode, modifiers}))
        return std::unexpected(HotKeyStatus::hotKeyExists);
    registration_ = Registration{keyCode, modifiers, identifier};
    return {};
}

void SimHotKeys::unregisterHotKey() {
    registration_.reset();
}

bool SimHotKeys::isRegistered(std::uint32_t keyCode, std::uint32_t modifiers) const {
    return registration_ && registration_->keyCode == keyCode && registration_->modifiers == modifiers;
}

HotKeyStatus SimHotKeys::press(std::uint32_t keyCode, std::uint32_t modifiers) {
    return send(kHotKeyPressedKind, keyCode, modifiers);
}

HotKeyStatus SimHotKeys::release(std::uint32_t keyCode, std::uint32_t modifiers) {
    return send(kHotKeyReleasedKind, keyCode, modifiers);
}

HotKeyStatus SimHotKeys::send(std::uint32_t kind, std::uint32_t keyCode, std::uint32_t modifiers) {
    if (!isRegistered(keyCode, modifiers))
        return HotKeyStatus::eventNotHandled;
    return deliver({kind, registration_->identifier});
}

HotKeyStatus SimHotKeys::deliver(const HotKeyServiceEvent& event) {
    // A copy, so a handler that removes itself does not destroy the function it runs in.
    const Handler handler = handler_;
    return handler ? handler(event) : HotKeyStatus::eventNotHandled;
}

} // namespace wrenfold::platform
