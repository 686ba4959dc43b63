#pragma once

#include "model/PlatformActionRequest.h"
#include "model/UserIntent.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class Clock;
} // namespace platform

// The runtime's minimize settle gate: it remembers the minimizes the runtime itself sent and holds an
// activation of such a window until the minimize has settled (its record shows it minimized, or the gate's
// cap passed), then sends it. Main thread only; destroying it cancels every hold.
class MinimizeSettleHolds {
public:
    struct Hooks {
        // Whether the window's record in the published snapshot shows it minimized.
        std::function<bool(const WindowID&)> showsMinimized;
        // Sends an action now (passed through or released).
        std::function<void(const PlatformActionRequest&, const UserIntent&)> send;
        // A stage of the click-latency trace.
        std::function<void(const std::optional<WindowID>&, const std::string& stage,
                           const std::string& detail)>
            mark;
    };

    // An activation within this long of the runtime's own minimize of the window treats it as minimized.
    static constexpr platform::TimeInterval kRecentMinimizeWindow = 2.0;

    MinimizeSettleHolds(const platform::Clock& clock, platform::Scheduler& scheduler, Hooks hooks);

    // Sends a request for a window now, or holds it while the window's own minimize settles.
    void dispatch(const PlatformActionRequest& request, const UserIntent& intent);
    // Drops the window's held action; gives the window of the intent that was held, if one was.
    std::optional<WindowID> cancel(const WindowID& windowID);
    // Sends every held action whose minimize has settled by `now` and forgets minimizes too old to count.
    void flush(platform::TimeInterval now);
    // The runtime minimized the window itself less than `kRecentMinimizeWindow` ago.
    bool wasRecentlyMinimized(const WindowID& windowID, platform::TimeInterval now) const;
    bool isHolding(const WindowID& windowID) const { return held_.contains(windowID); }
    // Forgets everything; pending holds never fire.
    void clear();

private:
    struct HeldAction {
        UserIntent intent;
        PlatformActionRequest request;
        platform::TimeInterval anchor = 0; // when the minimize was sent
        std::uint64_t generation = 0;
        platform::TimerHandle workItem;
    };

    void hold(const WindowID& windowID, HeldAction& held, platform::TimeInterval until);
    void fire(const WindowID& windowID, std::uint64_t generation);
    void release(const WindowID& windowID);

    const platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    Hooks hooks_;
    std::map<WindowID, platform::TimeInterval> recentMinimizeAtByWindowID_;
    std::map<WindowID, HeldAction> held_;
    std::uint64_t generation_ = 0;
};

} // namespace wrenfold
