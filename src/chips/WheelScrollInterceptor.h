#pragma once

#include <functional>
#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class Environment;
}

// A wheel event as the interceptor reads it.
struct WheelEventInfo {
    double deltaX = 0;
    double deltaY = 0;
    bool hasPreciseDeltas = false;
    bool isInverted = false;
};

// The strip's horizontal scroll area: its content's width, the visible width and the visible left edge.
struct ScrollGeometry {
    double documentWidth = 0;
    double clipWidth = 0;
    double originX = 0;
};

// The horizontal step a mostly vertical wheel motion makes: only when the vertical delta is not 0 and larger
// than the horizontal one; precise deltas as they are, line deltas × 56 within −120 … 120; negated when the
// direction is inverted from the device.
std::optional<double> wheelHorizontalScrollDelta(double deltaX, double deltaY, bool hasPreciseDeltas,
                                                 bool isInverted);

// Lets a plain mouse wheel scroll the strip's chips sideways: it claims mostly vertical wheel events while
// there is something to scroll and moves the scroll area; every other event passes through. Main thread.
class WheelScrollInterceptor {
public:
    struct Services {
        // The scroll area as it is now; nothing when the strip has none.
        std::function<std::optional<ScrollGeometry>()> scrollArea;
        std::function<void(double originX)> scrollTo;
        // Standard output.
        std::function<void(const std::string&)> printLine;
    };

    static constexpr double kLineStep = 56;
    static constexpr double kLineStepLimit = 120;

    WheelScrollInterceptor(const platform::Environment& environment, Services services);

    // Whether the event is taken away from the chips below.
    bool claims(const WheelEventInfo& event);
    // The event is consumed (true) whenever it makes a step over a scroll area, even at an end.
    bool scrollWheel(const WheelEventInfo& event);
    // How far the area scrolls: content width less visible width, at least 0; 0 without an area.
    double scrollRange();

private:
    bool traceEnabled_;
    Services services_;
    bool reportedMissingScrollView_ = false;
};

} // namespace wrenfold
