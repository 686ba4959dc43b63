#pragma once

#include "platform/EventTaps.h"

#include <filesystem>
#include <string>

namespace wrenfold::platform {

class Scheduler;
class SystemLog;

// Input taps on an X server. A listening tap sees the key presses of the whole session (XInput 2 raw
// events, whatever window has the focus), as the platform's virtual key codes and modifier bits, with a
// press of a key already down marked as a repeat. The events reach their windows whatever the tap does: an
// X client can only watch them, so the hand-off to the main thread holds nothing up, and no tap is ever
// switched off by the system. Three-finger swipes on a trackpad come as gesture samples where the server has
// XInput 2.4 and no window under the pointer takes them. Clicks are not reported: no title bar here has a
// full-screen button, and a click on a title bar is the window manager's. Scroll events cannot be rewritten:
// the scroll tap reverses the wheel through each device's own libinput setting instead (`X11ScrollReversal`).
class X11EventTaps final : public EventTaps {
public:
    // `display` names the X server (the environment's DISPLAY when empty); hand-offs reach the main thread
    // through `scheduler`. The wheel reversal keeps its devices' own values in `reversalRecord` (none kept
    // without one), and what a reversal left there is put back at once.
    X11EventTaps(std::string display, Scheduler& scheduler, SystemLog& log,
                 std::filesystem::path reversalRecord = {});

    std::unique_ptr<InputTap> tapInput(std::function<void(const InputEvent&, TapHandOff&)> onEvent,
                                       std::function<void(TapDisableReason)> onDisabled) override;
    std::unique_ptr<ScrollTap> tapScrollWheel(std::function<void(ScrollWheelEvent&)> onScroll,
                                              std::function<void(TapDisableReason)> onDisabled) override;
    // Applications of this desktop go full screen on F11, beside the system combination (Super+Ctrl+F here).
    std::vector<KeyCombination> fullScreenKeys() const override;

private:
    class Input;
    const char* displayName() const;

    std::string display_;
    Scheduler& scheduler_;
    SystemLog& log_;
    std::filesystem::path reversalRecord_;
};

} // namespace wrenfold::platform
