#include "diagnostics/MainLoopStallProbe.h"

#include "diagnostics/HoverTrace.h"
#include "platform/Clock.h"

namespace wrenfold {

MainLoopStallProbe::MainLoopStallProbe(platform::Scheduler& scheduler, platform::Clock& clock,
                                       HoverTrace& trace)
    : clock_(clock), trace_(trace) {
    if (!trace_.isEnabled()) {
        return;
    }
    expected_ = clock_.mediaTime() + kInterval;
    timer_ = scheduler.every(kInterval, [this] { tick(); });
}

void MainLoopStallProbe::tick() {
    const platform::TimeInterval now = clock_.mediaTime();
    trace_.stall((now - expected_) * 1000.0);
    expected_ = now + kInterval;
}

} // namespace wrenfold
