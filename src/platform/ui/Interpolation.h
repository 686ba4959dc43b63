#pragma once

#include "platform/Geometry.h"

#include <QColor>

namespace wrenfold::platform::ui {

// The value `fraction` of the way from `from` to `to`; fractions outside [0, 1] extrapolate, as a spring's
// overshoot needs.
inline double interpolate(double from, double to, double fraction) {
    return from + (to - from) * fraction;
}
inline Point interpolate(Point from, Point to, double fraction) {
    return {interpolate(from.x, to.x, fraction), interpolate(from.y, to.y, fraction)};
}
inline Size interpolate(Size from, Size to, double fraction) {
    return {interpolate(from.width, to.width, fraction), interpolate(from.height, to.height, fraction)};
}
inline Rect interpolate(const Rect& from, const Rect& to, double fraction) {
    return {interpolate(from.origin, to.origin, fraction), interpolate(from.size, to.size, fraction)};
}
// Colours mix in premultiplied-free RGBA, each channel clamped.
QColor interpolate(const QColor& from, const QColor& to, double fraction);

} // namespace wrenfold::platform::ui
