#pragma once

#include "model/OptimisticWindowState.h"
#include "model/PlatformActionRequest.h"
#include "model/UserIntent.h"
#include "model/VuzeSnapshot.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace wrenfold::platform {
class Environment;
class Workspace;
} // namespace wrenfold::platform

namespace wrenfold {

// Turns a user intent into the platform action the executor carries out. Every intent but toggle maps one to
// one; toggle minimizes the frontmost application's active window and brings any other window forward, and
// on a fallback chip hides or activates the application.
class LifecycleActionPlanner {
public:
    using FrontmostTest = std::function<bool(std::int32_t pid)>;

    // `environment` supplies VUZE_STALE_ACTIVE_GUARD, read the first time a plan needs it and then kept.
    LifecycleActionPlanner(const platform::Environment& environment, FrontmostTest isAppFrontmost);

    // The frontmost test callers use by default: the running application with that pid exists and is active.
    static FrontmostTest askingWorkspace(const platform::Workspace& workspace);

    // Never fails; the request always carries the intent's window.
    PlatformActionRequest plan(const UserIntent& intent, const VuzeSnapshot::Windows& windows,
                               const OptimisticStates& predictions);

    // True when `record`'s active status no longer describes the screen because focus was just handed to a
    // sibling: another window of the same process that the snapshot does not show active carries an active
    // prediction no older than the window's own active prediction (if it has one).
    static bool isActiveStatusStale(const WindowRecord& record, const VuzeSnapshot::Windows& windows,
                                    const OptimisticStates& predictions);

private:
    ActionKind planToggle(const WindowID& windowID, const VuzeSnapshot::Windows& windows,
                          const OptimisticStates& predictions);
    bool staleActiveGuard();

    const platform::Environment& environment_;
    FrontmostTest isAppFrontmost_;
    std::optional<bool> staleActiveGuard_;
};

} // namespace wrenfold
