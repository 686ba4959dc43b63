#include "dragdrop/DragLandingFlight.h"

#include "model/SwitchValues.h"
#include "platform/ui/TimingCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace wrenfold {

namespace {
constexpr DragLandingCurve kShortCurve{0.25, 0.46, 0.45, 0.94};
constexpr double kStashDuration = 0.35;
constexpr double kStashScale = 0.3;
constexpr double kFullCurveDistance = 300;

} // namespace

double DragLandingCurve::value(double f) const {
    if (f <= 0)
        return 0;
    if (f >= 1)
        return 1;
    return platform::ui::TimingCurve(c0x, c0y, c1x, c1y).progress(f);
}

DragFlightDurations DragFlightDurations::fromEnvironment(const platform::Environment& environment) {
    if (const auto range = switchvalues::dragFlightRange(environment))
        return {range->minimum, range->maximum};
    return {};
}

DragLandingFlight returnFlight(platform::Point from, platform::Point to, double fromScale,
                               const DragFlightDurations& durations) {
    const double d = std::hypot(to.x - from.x, to.y - from.y);
    const double z = std::sqrt(std::min(d / kFullCurveDistance, 1.0));
    return {.from = from,
            .to = to,
            .fromScale = fromScale,
            .toScale = 1,
            .duration = durations.shortDuration + (durations.longDuration - durations.shortDuration) * z,
            .curve = {0.25 - 0.05 * z, 0.46 + 0.44 * z, 0.45 - 0.15 * z, 0.94 + 0.06 * z},
            .toOpacity = 1};
}

DragLandingFlight settleFlight(platform::Point at, double fromScale, const DragFlightDurations& durations) {
    return {.from = at,
            .to = at,
            .fromScale = fromScale,
            .toScale = 1,
            .duration = durations.shortDuration,
            .curve = kShortCurve,
            .toOpacity = 1};
}

DragLandingFlight stashFlight(platform::Point from, platform::Point to, double fromScale) {
    return {.from = from,
            .to = to,
            .fromScale = fromScale,
            .toScale = kStashScale,
            .duration = kStashDuration,
            .curve = kShortCurve,
            .toOpacity = 0};
}

platform::Point flightPoint(platform::Point screenPoint, const platform::Rect& carrierScreen) {
    return {screenPoint.x - carrierScreen.minX(), carrierScreen.maxY() - screenPoint.y};
}

} // namespace wrenfold
