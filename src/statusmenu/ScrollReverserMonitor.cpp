#include "statusmenu/ScrollReverserMonitor.h"

#include "platform/Clock.h"
#include "platform/SystemLog.h"

#include <limits>
#include <string>

namespace wrenfold {

namespace {

std::int64_t negated(std::int64_t value) {
    return value == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                             : -value;
}

} // namespace

platform::ScrollWheelEvent negatedScrollDeltas(const platform::ScrollWheelEvent& event) {
    auto result = event;
    result.deltaAxis1 = negated(event.deltaAxis1);
    result.deltaAxis2 = negated(event.deltaAxis2);
    result.pointDeltaAxis1 = negated(event.pointDeltaAxis1);
    result.pointDeltaAxis2 = negated(event.pointDeltaAxis2);
    result.fixedDeltaAxis1 = -event.fixedDeltaAxis1;
    result.fixedDeltaAxis2 = -event.fixedDeltaAxis2;
    return result;
}

ScrollReverserMonitor::ScrollReverserMonitor(Services services) : services_(std::move(services)) {}

ScrollReverserMonitor::~ScrollReverserMonitor() {
    stop();
}

void ScrollReverserMonitor::start() {
    if (tap_)
        return;
    tap_ = services_.taps.tapScrollWheel(
        [this](platform::ScrollWheelEvent& event) { reverse(event); },
        [this](platform::TapDisableReason reason) { handleTapDisabled(reason); });
    if (!tap_)
        platform::Logger(services_.log, "scroll-reverser").error("scroll-tap-create-failed");
}

void ScrollReverserMonitor::stop() {
    // Destroying the tap ends its thread and waits for it, so no callback can reach this object afterwards.
    tap_.reset();
}

bool ScrollReverserMonitor::isRunning() const {
    return tap_ && tap_->isEnabled();
}

void ScrollReverserMonitor::reverse(platform::ScrollWheelEvent& event) {
    if (services_.traces && services_.printLine && traceRemaining_.load() > 0) {
        --traceRemaining_;
        services_.printLine("[scrollrev] cont=" + std::string(event.isContinuous ? "1" : "0") +
                            " axis1=" + std::to_string(event.deltaAxis1) +
                            " point1=" + std::to_string(event.pointDeltaAxis1) +
                            " fixed1=" + std::to_string(event.fixedDeltaAxis1));
    }
    if (!event.isContinuous)
        event = negatedScrollDeltas(event);
}

void ScrollReverserMonitor::handleTapDisabled(platform::TapDisableReason reason) {
    bool reenable = false;
    {
        const std::lock_guard lock(recoveryMutex_);
        reenable = recoveryPolicy_.shouldReenable(services_.clock.uptime());
    }
    const auto type = std::to_string(static_cast<std::uint32_t>(reason));
    platform::Logger log(services_.log, "scroll-reverser");
    if (reenable && tap_) {
        tap_->setEnabled(true);
        log.error("scroll-tap-reenabled type={}", {platform::pub(type)});
        return;
    }
    log.fault("scroll-tap-fused type={}", {platform::pub(type)});
}

} // namespace wrenfold
