#include "chips/StripPointerTracker.h"

#include "model/EnvironmentSwitch.h"

namespace wrenfold {

StripPointerTracker::StripPointerTracker(const platform::Environment& environment, Services services)
    : pollEnabled_(isEnabled(EnvironmentSwitch::stripHoverPoll, environment)),
      services_(std::move(services)) {}

void StripPointerTracker::report() {
    const auto point = services_.mouseLocation();
    if (lastReported_ != point) {
        lastReported_ = point;
        if (onMove) {
            onMove(point);
        }
    }
    if (pollEnabled_ && !poll_.isActive()) {
        sample();
        poll_ = services_.scheduler.every(kPollInterval, [this] { sample(); });
    }
}

void StripPointerTracker::sample() {
    const auto rect = services_.visibleScreenRect();
    if (!rect) {
        stopAndClear();
        return;
    }
    const auto point = services_.mouseLocation();
    // Min edges inclusive, max edges exclusive: a point on the right or top edge is outside.
    const bool inside = point.x >= rect->origin.x && point.x < rect->origin.x + rect->size.width &&
                        point.y >= rect->origin.y && point.y < rect->origin.y + rect->size.height;
    if (!inside) {
        stopAndClear();
        return;
    }
    if (lastReported_ != point) {
        lastReported_ = point;
        if (onMove) {
            onMove(point);
        }
    }
}

void StripPointerTracker::stopAndClear() {
    poll_.cancel();
    if (lastReported_) {
        lastReported_.reset();
        if (onMove) {
            onMove(std::nullopt);
        }
    }
}

void StripPointerTracker::detach() {
    poll_.cancel();
}

} // namespace wrenfold
