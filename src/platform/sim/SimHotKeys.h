#pragma once

#include "platform/HotKeys.h"

#include <set>
#include <utility>

namespace wrenfold::platform {

// The hot-key service of the simulated desktop. Tests and the demo press keys; other applications can hold
// a combination exclusively; installation and registration can be made to fail with a given status.
// Events are delivered at once, on the caller's thread, which is the main thread in tests and the demo.
class SimHotKeys final : public HotKeys {
public:
    std::expected<void, HotKeyStatus> installHandler(Handler handler) override;
    void removeHandler() override;
    std::expected<void, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                     HotKeyIdentifier identifier) override;
    void unregisterHotKey() override;

    // Another application holds this combination: registering it answers hotKeyExists.
    void occupy(std::uint32_t keyCode, std::uint32_t modifiers) { occupied_.insert({keyCode, modifiers}); }
    // The other application let the combination go.
    void vacate(std::uint32_t keyCode, std::uint32_t modifiers) { occupied_.erase({keyCode, modifiers}); }
    void failNextInstall(HotKeyStatus status) { installFailure_ = status; }

    // The user presses or releases a combination. Delivered only when it is the registered hot key and a
    // handler is installed; answers the handler's status, or eventNotHandled.
    HotKeyStatus press(std::uint32_t keyCode, std::uint32_t modifiers);
    HotKeyStatus release(std::uint32_t keyCode, std::uint32_t modifiers);
    // Hands any event to the installed handler, as the service would.
    HotKeyStatus deliver(const HotKeyServiceEvent& event);

    bool hasHandler() const { return static_cast<bool>(handler_); }
    bool isRegistered(std::uint32_t keyCode, std::uint32_t modifiers) const;
    int registrationCount() const { return registrationCount_; }

private:
    struct Registration {
        std::uint32_t keyCode;
        std::uint32_t modifiers;
        HotKeyIdentifier identifier;
    };
    HotKeyStatus send(std::uint32_t kind, std::uint32_t keyCode, std::uint32_t modifiers);

    Handler handler_;
    std::optional<Registration> registration_;
    std::set<std::pair<std::uint32_t, std::uint32_t>> occupied_;
    std::optional<HotKeyStatus> installFailure_;
    int registrationCount_ = 0;
};

} // namespace wrenfold::platform
