#pragma once

#include "platform/Geometry.h"

#include <optional>
#include <string>

namespace wrenfold {
namespace platform {
class Environment;
}

// The easing of a landing flight: a cubic timing curve through (0, 0), the two control points and (1, 1).
struct DragLandingCurve {
    double c0x = 0.25;
    double c0y = 0.46;
    double c1x = 0.45;
    double c1y = 0.94;
    // The curve's progress at the fraction f of the time: 0 up to f = 0, 1 from f = 1.
    double value(double f) const;
    bool operator==(const DragLandingCurve&) const = default;
};

// One landing flight of the carried image, in flight space (origin at the top left of the carrier's
// screen, y down).
struct DragLandingFlight {
    platform::Point from;
    platform::Point to;
    double fromScale = 1;
    double toScale = 1;
    double duration = 0;
    DragLandingCurve curve;
    double toOpacity = 1;
    bool operator==(const DragLandingFlight&) const = default;
};

// The shortest and longest return flights; "VUZE_DRAG_FLIGHT_MS" may give both as "short, long" in ms.
struct DragFlightDurations {
    double shortDuration = 0.32;
    double longDuration = 0.5;
    // Both above 0 with the first not above the second, else the defaults.
    static DragFlightDurations fromEnvironment(const platform::Environment& environment);
    bool operator==(const DragFlightDurations&) const = default;
};

// A flight back to a slot: longer flights take longer and ease harder, up to 300 pt.
DragLandingFlight returnFlight(platform::Point from, platform::Point to, double fromScale,
                               const DragFlightDurations& durations);
// No slot to go to: the image only settles back to full size where it is.
DragLandingFlight settleFlight(platform::Point at, double fromScale, const DragFlightDurations& durations);
// Into the drawer capsule: shrinks to 0.3 and fades out.
DragLandingFlight stashFlight(platform::Point from, platform::Point to, double fromScale);

// A screen rectangle's centre in the flight space of a carrier screen.
platform::Point flightPoint(platform::Point screenPoint, const platform::Rect& carrierScreen);

} // namespace wrenfold
