#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>

namespace wrenfold::platform {

// A status of the hot-key service. Any service code can be carried; the named ones are those callers test.
enum class HotKeyStatus : std::int32_t {
    noError = 0,
    paramError = -50,
    eventNotHandled = -9874,
    hotKeyExists = -9878,
};

// Modifier bits of a hot key, as the service defines them.
inline constexpr std::uint32_t kHotKeyCommand = 0x0100;
inline constexpr std::uint32_t kHotKeyShift = 0x0200;
inline constexpr std::uint32_t kHotKeyOption = 0x0800;
inline constexpr std::uint32_t kHotKeyControl = 0x1000;

// Event kinds of the keyboard class that the handler receives.
inline constexpr std::uint32_t kHotKeyPressedKind = 5;
inline constexpr std::uint32_t kHotKeyReleasedKind = 6;

// A hot key's identity: a four-character signature and a number.
struct HotKeyIdentifier {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    bool operator==(const HotKeyIdentifier&) const = default;
};

// One keyboard-class event as the service hands it over. The identifier is missing when the event's
// hot-key parameter cannot be read.
struct HotKeyServiceEvent {
    std::uint32_t kind = 0;
    std::optional<HotKeyIdentifier> identifier;
};

// System-wide hot keys: one application event handler that receives hot-key pressed and released events on
// the main thread, and one hot key registered exclusively (no other application gets its presses).
// There is no host implementation on this machine; the simulated desktop provides one (SimHotKeys).
class HotKeys {
public:
    // Answers noError when it handled the event, eventNotHandled to let other handlers see it.
    using Handler = std::function<HotKeyStatus(const HotKeyServiceEvent&)>;

    virtual ~HotKeys() = default;
    virtual std::expected<void, HotKeyStatus> installHandler(Handler handler) = 0;
    virtual void removeHandler() = 0;
    virtual std::expected<void, HotKeyStatus> registerHotKey(std::uint32_t keyCode, std::uint32_t modifiers,
                                                             HotKeyIdentifier identifier) = 0;
    virtual void unregisterHotKey() = 0;
};

} // namespace wrenfold::platform
