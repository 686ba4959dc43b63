#include "runtime/AppRuntime.h"

#include "platform/Clock.h"

#include <cmath>

namespace wrenfold {

void AppRuntime::activateWhenWindowAppears(AppearanceFinder finder, platform::TimeInterval timeout) {
    const auto generation = ++appearanceGeneration_;
    pendingAppearanceFind_ = nullptr;
    if (const auto windowID = finder(snapshot_)) {
        if (switches_.chipProbeEnabled)
            chipProbeLogger_.info("appear-activate immediate windowID={}",
                                  {platform::pub(windowID->rawValue)});
        performIntent(UserIntentAction::activate, *windowID);
        return;
    }
    pendingAppearanceFind_ = std::move(finder);
    pendingAppearanceStartedAt_ = clock_.uptime();
    // A time-out that is not a finite number leaves the wait to a snapshot, a new request or shutdown.
    if (!std::isfinite(timeout))
        return;
    appearanceTimeout_ = scheduler_.after(
        timeout, weakly([this, generation, timeout] { expirePendingAppearance(generation, timeout); }));
}

void AppRuntime::resolvePendingAppearance() {
    if (!pendingAppearanceFind_)
        return;
    const auto windowID = pendingAppearanceFind_(snapshot_);
    if (!windowID)
        return;
    pendingAppearanceFind_ = nullptr;
    if (switches_.chipProbeEnabled) {
        chipProbeLogger_.info(
            "appear-activate found windowID={} afterMs={}",
            {platform::pub(windowID->rawValue),
             platform::pub(wholeMilliseconds(clock_.uptime() - pendingAppearanceStartedAt_))});
    }
    performIntent(UserIntentAction::activate, *windowID);
}

void AppRuntime::expirePendingAppearance(std::uint64_t generation, platform::TimeInterval timeout) {
    if (generation != appearanceGeneration_ || !pendingAppearanceFind_)
        return;
    pendingAppearanceFind_ = nullptr;
    if (switches_.chipProbeEnabled)
        chipProbeLogger_.info("appear-activate dropped after {}ms",
                              {platform::pub(wholeMilliseconds(timeout))});
}

} // namespace wrenfold
