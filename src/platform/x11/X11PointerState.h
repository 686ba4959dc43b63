#pragma once

#include "platform/PointerState.h"

#include <atomic>
#include <expected>
#include <memory>
#include <string>

namespace wrenfold::platform {

class Pointer;
namespace x11 {
class X11RawInput;
}

// The pointer's session state on an X server: the left-button presses of the whole session counted from
// XInput 2 raw events (clicks in every application's windows and on their title bars), and where the
// pointer is.
class X11PointerState final : public PointerState {
public:
    // The window manager's time between the two clicks of a double-click on a title bar (openbox's default).
    static constexpr TimeInterval kDoubleClickInterval = 0.5;

    // Counts on `display` (the environment's DISPLAY when empty); `pointer` says where the pointer is. The
    // error says why the presses cannot be seen.
    static std::expected<std::unique_ptr<X11PointerState>, std::string> open(const std::string& display,
                                                                             const Pointer& pointer);
    ~X11PointerState() override;

    std::uint32_t leftMouseDownCount() const override { return *count_; }
    Point location() const override;
    TimeInterval doubleClickInterval() const override { return kDoubleClickInterval; }

private:
    X11PointerState(const Pointer& pointer, std::shared_ptr<std::atomic<std::uint32_t>> count,
                    std::unique_ptr<x11::X11RawInput> raw);

    const Pointer& pointer_;
    std::shared_ptr<std::atomic<std::uint32_t>> count_;
    std::unique_ptr<x11::X11RawInput> raw_;
};

} // namespace wrenfold::platform
