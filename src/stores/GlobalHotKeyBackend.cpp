#include "stores/GlobalHotKeyBackend.h"

namespace wrenfold {

using platform::HotKeyStatus;

GlobalHotKeyBackend::~GlobalHotKeyBackend() {
    unregisterHotKey();
    removeHandler();
}

HotKeyStatus GlobalHotKeyBackend::installHandler(EventCallback onEvent) {
    if (hasHandler_)
        return HotKeyStatus::paramError;
    onEvent_ = std::move(onEvent);
    const auto installed = service_.installHandler(
        [this](const platform::HotKeyServiceEvent& event) { return handleServiceEvent(event); });
    if (!installed) {
        onEvent_ = nullptr;
        return installed.error();
    }
    hasHandler_ = true;
    return HotKeyStatus::noError;
}

void GlobalHotKeyBackend::removeHandler() {
    if (hasHandler_)
        service_.removeHandler();
    hasHandler_ = false;
    onEvent_ = nullptr;
}

HotKeyStatus GlobalHotKeyBackend::registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                 platform::HotKeyIdentifier identifier) {
    if (hasHotKey_)
        return HotKeyStatus::paramError;
    const auto registered = service_.registerHotKey(keyCode, modifiers, identifier);
    if (!registered)
        return registered.error();
    hasHotKey_ = true;
    return HotKeyStatus::noError;
}

void GlobalHotKeyBackend::unregisterHotKey() {
    if (hasHotKey_)
        service_.unregisterHotKey();
    hasHotKey_ = false;
}

HotKeyStatus GlobalHotKeyBackend::handleServiceEvent(const platform::HotKeyServiceEvent& event) {
    if (!event.identifier)
        return HotKeyStatus::eventNotHandled;
    HotKeyEvent::Kind kind;
    if (event.kind == platform::kHotKeyPressedKind) {
        kind = HotKeyEvent::Kind::pressed;
    } else if (event.kind == platform::kHotKeyReleasedKind) {
        kind = HotKeyEvent::Kind::released;
    } else {
        return HotKeyStatus::eventNotHandled;
    }
    const EventCallback onEvent = onEvent_;
    const bool handled = onEvent && onEvent({kind, event.identifier->signature, event.identifier->id});
    return handled ? HotKeyStatus::noError : HotKeyStatus::eventNotHandled;
}

} // namespace wrenfold
