#include "runtime/AppearanceActivation.h"

#include "platform/Clock.h"
#include "runtime/WholeMilliseconds.h"

#include <cmath>
#include <utility>

namespace wrenfold {

AppearanceActivation::AppearanceActivation(Services services, Hooks hooks)
    : services_(services), hooks_(std::move(hooks)), chipProbeLogger_(services.systemLog, "ChipProbe"),
      startedAt_(services.clock.uptime()) {}

void AppearanceActivation::request(Finder finder, platform::TimeInterval timeout) {
    const auto generation = ++generation_;
    finder_ = nullptr;
    if (const auto windowID = finder(services_.published)) {
        if (hooks_.chipProbeEnabled)
            chipProbeLogger_.info("appear-activate immediate windowID={}",
                                  {platform::pub(windowID->rawValue)});
        hooks_.activate(*windowID);
        return;
    }
    finder_ = std::move(finder);
    startedAt_ = services_.clock.uptime();
    // A time-out that is not a finite number leaves the wait to a snapshot, a new request or shutdown.
    if (!std::isfinite(timeout))
        return;
    timeout_ = services_.scheduler.after(
        timeout, lifetime_.token().guard([this, generation, timeout] { expire(generation, timeout); }));
}

void AppearanceActivation::resolve() {
    if (!finder_)
        return;
    const auto windowID = finder_(services_.published);
    if (!windowID)
        return;
    finder_ = nullptr;
    if (hooks_.chipProbeEnabled) {
        chipProbeLogger_.info("appear-activate found windowID={} afterMs={}",
                              {platform::pub(windowID->rawValue),
                               platform::pub(wholeMilliseconds(services_.clock.uptime() - startedAt_))});
    }
    hooks_.activate(*windowID);
}

void AppearanceActivation::cancel() {
    finder_ = nullptr;
    ++generation_;
}

void AppearanceActivation::expire(std::uint64_t generation, platform::TimeInterval timeout) {
    if (generation != generation_ || !finder_)
        return;
    finder_ = nullptr;
    if (hooks_.chipProbeEnabled)
        chipProbeLogger_.info("appear-activate dropped after {}ms",
                              {platform::pub(wholeMilliseconds(timeout))});
}

} // namespace wrenfold
