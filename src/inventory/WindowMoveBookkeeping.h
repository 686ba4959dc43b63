#pragma once

#include "inventory/AppEntry.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "platform/SystemLog.h"
#include "platform/Time.h"
#include "platform/WindowServer.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
} // namespace platform

// Lets the runtime's window move tell the tracker at once which display a window (or a windowless
// application's fallback chip) belongs to after a move, and for how long that outranks the display taken from
// window geometry. The tracker owns one, passes its applications in, and gives it the republish step (a
// rebuild with the last on-screen numbers), which runs whenever a display key changed. Main thread only.
//
// While a seat's hold is active (isDisplayKeyHeld), geometry leaves its displayUUID alone and the reconcile
// neither re-keys it nor re-matches it by its key; the reconcile ends an untilVisible hold once the window is
// read not minimized, its application not hidden and its frame on a display.
class WindowMoveBookkeeping {
public:
    enum class DisplayKeyHold { none, brief, untilVisible };
    enum class FailedMoveVerdict { rolledBack, pinnedToTarget, seatGone };

    static constexpr platform::TimeInterval kBriefHold = 1.5;
    // The hold of untilVisible: later than any date the tracker will see.
    static constexpr platform::Date kDistantFuture{64092211200.0};

    // "VUZE_DISPLAY_TRACE" is read on first use.
    WindowMoveBookkeeping(const platform::Clock& clock, const platform::Environment& environment,
                          platform::SystemLog& log, std::function<void()> republish);

    static bool isDisplayKeyHeld(const WindowEntry& seat, platform::Date now);

    // The tracked application of a pid, or null.
    using AppLookup = std::function<AppEntry*(platform::Pid)>;

    // Every tracked application with the bundle identifier (in `appOrder`) now shows its fallback chip on the
    // display. An empty bundle identifier does nothing.
    void noteNoWindowHome(std::string_view bundleIdentifier, const std::string& displayUUID,
                          const std::vector<platform::Pid>& appOrder, const AppLookup& apps);
    // False, changing nothing, when the tracker has no such seat. The hold is always replaced, even when the
    // display stays the same.
    bool noteWindowMoved(platform::Pid pid, platform::WindowNumber window,
                         const std::optional<std::string>& displayUUID, DisplayKeyHold hold,
                         const AppLookup& apps);
    // A window still on screen was put back (or never moved): it returns to its origin without a hold. One
    // that is not on screen stays on the target until it is seen visible.
    FailedMoveVerdict noteMoveFailed(platform::Pid pid, platform::WindowNumber window,
                                     const std::optional<std::string>& targetDisplayUUID,
                                     const std::optional<std::string>& originDisplayUUID,
                                     const WindowNumberSet& lastOnScreenWindowNumbers, const AppLookup& apps);

private:
    bool displayTraceEnabled();

    const platform::Clock& clock_;
    const platform::Environment& environment_;
    platform::Logger trace_;
    std::function<void()> republish_;
    std::optional<bool> displayTraceEnabled_;
};

std::string_view displayKeyHoldName(WindowMoveBookkeeping::DisplayKeyHold hold);

} // namespace wrenfold
