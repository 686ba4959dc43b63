#pragma once

#include "model/StripItem.h"
#include "model/VuzeSnapshot.h"
#include "model/WindowDisplayAttribution.h"
#include "platform/Lifetime.h"
#include "platform/Processes.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class DispatchQueue;
} // namespace platform
class AppTracker;
class AXWindowReader;

// Moves a window to another display when its chip is dropped on that display's strip: the tracker notes the
// move at once so the chip follows, the frame is written on the window-action queue, and the outcome goes
// back to the tracker. A windowless chip instead makes the display its application's home until a window
// of it appears. Main thread only; hand-backs outliving this object are dropped.
class WindowDisplayMoves {
public:
    static constexpr platform::TimeInterval kMoveWindowLookupBudget = 0.1;
    static constexpr float kMoveMessagingTimeout = 0.1F;
    static constexpr double kMoveFrameTolerance = 8.0;

    struct Services {
        AppTracker& tracker;
        platform::Accessibility& accessibility;
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::SystemLog& systemLog;
        DisplayTableProvider displayTableProvider;
        // The runtime's published snapshot.
        const VuzeSnapshot& published;
        // The queue the frame writes run on.
        std::function<platform::DispatchQueue&()> windowActionQueue;
    };

    struct Hooks {
        // The "display-trace" lines are written.
        bool traceEnabled = false;
        // `noWindowHomeByBundle()` changed.
        std::function<void()> homesChanged;
    };

    WindowDisplayMoves(Services services, Hooks hooks);

    // The dragged chip: its strip item when it has one, its identifier and its bundle identifier. A window
    // chip moves its window; a windowless chip makes the display its application's home.
    void moveWindow(const std::optional<StripItem>& item, const std::string& chipID,
                    const std::string& bundleID, const std::string& targetDisplayUUID);
    // The display each windowless application's chip was dropped on, until a window of it appears.
    const std::map<std::string, std::string>& noWindowHomeByBundle() const { return noWindowHomeByBundle_; }
    // Forgets the homes of applications that show a window in a snapshot just published.
    void forgetNoWindowHomes(const VuzeSnapshot& snapshot);

private:
    void moveWindowItem(const StripItem& item, const std::string& targetDisplayUUID);

    // Everything a window move needs off the main thread, copied.
    struct WindowMove {
        platform::Pid pid = 0;
        platform::WindowNumber window = 0;
        std::optional<platform::Logger> logger; // only while display tracing is on
        std::string targetUUID;
        std::optional<WindowDisplayAttribution::Display> source;
        WindowDisplayAttribution::Display target;
        WindowDisplayAttribution::Table table;
        std::optional<std::string> sourceUUID;
    };
    using MainThreadStep = std::function<void(AppTracker&)>;
    // On the window-action queue: moves the window and hands the tracker's update to `onMain`, which runs it
    // on the main thread while this object lives.
    static void performWindowMove(const AXWindowReader& reader, WindowMove move,
                                  const std::function<void(MainThreadStep)>& onMain);
    const WindowRecord* groupRecord(const StripItem& item) const;

    Services services_;
    Hooks hooks_;
    platform::Logger traceLogger_;
    std::map<std::string, std::string> noWindowHomeByBundle_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
