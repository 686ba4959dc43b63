#include "diagnostics/MainLoopStallProbe.h"

#include "diagnostics/HoverTrace.h"
#include "platform/Clock.h"

namespace wrenfold {

MainLoopStallProbe::MainLoopStallProbe(platform::Scheduler& scheduler, platform::Clock& clock,
                                       HoverTrace& trace, platform::ThreadSchedule* schedule)
    : clock_(clock), trace_(trace), schedule_(schedule) {
    if (!trace_.isEnabled()) {
        return;
    }
    expected_ = clock_.mediaTime() + kInterval;
    if (schedule_)
        lastTimes_ = schedule_->times();
    timer_ = scheduler.every(kInterval, [this] { tick(); });
}

void MainLoopStallProbe::tick() {
    const platform::TimeInterval now = clock_.mediaTime();
    std::optional<HoverTrace::StallSchedule> share;
    if (schedule_) {
        // Since the last tick: the stall and the interval before it, in which an idle main thread sleeps.
        const auto times = schedule_->times();
        if (times && lastTimes_) {
            share = HoverTrace::StallSchedule{.waitingForCpuMs =
                                                  (times->waitingForCpu - lastTimes_->waitingForCpu) * 1000.0,
                                              .onCpuMs = (times->onCpu - lastTimes_->onCpu) * 1000.0};
        }
        lastTimes_ = times;
    }
    trace_.stall((now - expected_) * 1000.0, share);
    expected_ = now + kInterval;
}

} // namespace wrenfold
