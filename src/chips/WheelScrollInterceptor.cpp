#include "chips/WheelScrollInterceptor.h"

#include "diagnostics/TraceLine.h"
#include "model/EnvironmentSwitch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace wrenfold {

std::optional<double> wheelHorizontalScrollDelta(double deltaX, double deltaY, bool hasPreciseDeltas,
                                                 bool isInverted) {
    if (deltaY == 0 || std::abs(deltaY) <= std::abs(deltaX)) {
        return std::nullopt;
    }
    double step = hasPreciseDeltas ? deltaY
                                   : std::clamp(deltaY * WheelScrollInterceptor::kLineStep,
                                                -WheelScrollInterceptor::kLineStepLimit,
                                                WheelScrollInterceptor::kLineStepLimit);
    return isInverted ? -step : step;
}

WheelScrollInterceptor::WheelScrollInterceptor(const platform::Environment& environment, Services services)
    : traceEnabled_(isEnabled(EnvironmentSwitch::stripWheelTrace, environment)),
      services_(std::move(services)) {}

double WheelScrollInterceptor::scrollRange() {
    if (const auto area = services_.scrollArea ? services_.scrollArea() : std::nullopt) {
        return std::max(0.0, area->documentWidth - area->clipWidth);
    }
    if (!std::exchange(reportedMissingScrollView_, true) && services_.printLine) {
        services_.printLine("[stripwheel] 找不到 NSScrollView —— 任务条横向滚动已失效"
                            "（视图框架的滚动视图可能已不再由 NSScrollView 支撑）");
    }
    return 0;
}

bool WheelScrollInterceptor::claims(const WheelEventInfo& event) {
    return wheelHorizontalScrollDelta(event.deltaX, event.deltaY, event.hasPreciseDeltas, event.isInverted) &&
           scrollRange() > 0;
}

bool WheelScrollInterceptor::scrollWheel(const WheelEventInfo& event) {
    const auto step =
        wheelHorizontalScrollDelta(event.deltaX, event.deltaY, event.hasPreciseDeltas, event.isInverted);
    const auto area = services_.scrollArea ? services_.scrollArea() : std::nullopt;
    if (!step || !area) {
        return false;
    }
    const double max = std::max(0.0, area->documentWidth - area->clipWidth);
    const double current = area->originX;
    const double target = std::min(max, std::max(0.0, current + *step));
    if (traceEnabled_ && services_.printLine) {
        const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
        services_.printLine("[stripwheel] precise=" + flag(event.hasPreciseDeltas) +
                            " dx=" + traceDecimal(event.deltaX) + " dy=" + traceDecimal(event.deltaY) +
                            " inverted=" + flag(event.isInverted) + " step=" + traceDecimal(*step) +
                            " x=" + traceDecimal(current) + "->" + traceDecimal(target) +
                            " maxX=" + traceDecimal(max));
    }
    if (max > 0 && target != current && services_.scrollTo) {
        services_.scrollTo(target);
    }
    return true;
}

} // namespace wrenfold
