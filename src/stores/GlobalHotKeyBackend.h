#pragma once

#include "platform/HotKeys.h"

#include <cstdint>
#include <functional>

namespace wrenfold {

// A hot-key press or release, with the identity of the hot key it belongs to.
struct HotKeyEvent {
    enum class Kind { pressed, released };
    Kind kind = Kind::pressed;
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    bool operator==(const HotKeyEvent&) const = default;
};

// Holds the one event handler and the one hot key of the taskbar in the hot-key service, and turns the
// service's events into HotKeyEvents. Main thread only; whatever it still holds is released when destroyed.
class GlobalHotKeyBackend {
public:
    // Answers whether the event was handled; unhandled events stay visible to other handlers.
    using EventCallback = std::function<bool(const HotKeyEvent&)>;

    explicit GlobalHotKeyBackend(platform::HotKeys& service) : service_(service) {}
    ~GlobalHotKeyBackend();
    GlobalHotKeyBackend(const GlobalHotKeyBackend&) = delete;
    GlobalHotKeyBackend& operator=(const GlobalHotKeyBackend&) = delete;

    // paramError when a handler is already installed.
    platform::HotKeyStatus installHandler(EventCallback onEvent);
    void removeHandler();
    // Exclusive; paramError when a hot key is already held.
    platform::HotKeyStatus registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                          platform::HotKeyIdentifier identifier);
    void unregisterHotKey();

    bool hasHandler() const { return hasHandler_; }
    bool hasHotKey() const { return hasHotKey_; }

private:
    platform::HotKeyStatus handleServiceEvent(const platform::HotKeyServiceEvent& event);

    platform::HotKeys& service_;
    bool hasHandler_ = false;
    bool hasHotKey_ = false;
    EventCallback onEvent_;
};

} // namespace wrenfold
