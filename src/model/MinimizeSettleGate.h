#pragma once

#include "model/PlatformActionRequest.h"
#include "platform/Time.h"

#include <optional>

namespace wrenfold {

// Holds an activation of a window that the program itself minimized moments ago until the minimize has
// settled, so that the window is not raised while the system is still animating it away.
namespace MinimizeSettleGate {

inline constexpr platform::TimeInterval kSettleInterval = 1.0;

struct Verdict {
    std::optional<platform::TimeInterval> holdUntil; // absent: dispatch now

    static Verdict dispatchNow() { return {}; }
    static Verdict hold(platform::TimeInterval until) { return {until}; }
    bool isDispatchNow() const { return !holdUntil; }
    bool operator==(const Verdict&) const = default;
};

// `recentMinimizeAt`: when the program last dispatched a minimize of the request's window;
// `windowIsMinimized`: the window's record in the current snapshot says minimized. Times are uptime seconds.
Verdict decide(ActionKind kind, std::optional<platform::TimeInterval> recentMinimizeAt,
               bool windowIsMinimized, platform::TimeInterval now);

// Whether dispatching `request` is a minimize to remember for its window. A fallback chip stands for an
// application, not a window that the system animates, so it is never remembered.
bool recordsMinimize(const PlatformActionRequest& request);

} // namespace MinimizeSettleGate

} // namespace wrenfold
