#include "platform/ui/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace wrenfold::platform::ui {
namespace {

// One coordinate of the curve with end points 0 and 1, in the polynomial form a·t³ + b·t² + c·t.
struct Cubic {
    double a;
    double b;
    double c;
    explicit Cubic(double p1, double p2) : a(1 - 3 * p2 + 3 * p1), b(3 * p2 - 6 * p1), c(3 * p1) {}
    double at(double t) const { return ((a * t + b) * t + c) * t; }
    double slope(double t) const { return (3 * a * t + 2 * b) * t + c; }
};

constexpr double kEpsilon = 1e-7;

} // namespace

double TimingCurve::parameterFor(double x) const {
    const Cubic cx(x1_, x2_);
    // Newton's method converges in a few steps on every curve whose slope does not vanish...
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = cx.at(t) - x;
        if (std::abs(error) < kEpsilon)
            return t;
        const double slope = cx.slope(t);
        if (std::abs(slope) < 1e-6)
            break;
        t -= error / slope;
    }
    // ...and bisection, which always converges because x(t) is monotonic on [0, 1], covers the rest.
    double lo = 0;
    double hi = 1;
    t = x;
    while (lo < hi) {
        const double value = cx.at(t);
        if (std::abs(value - x) < kEpsilon)
            return t;
        if (x > value)
            lo = t;
        else
            hi = t;
        if (hi - lo < kEpsilon)
            break;
        t = (lo + hi) / 2;
    }
    return t;
}

double TimingCurve::progress(double x) const {
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    return Cubic(y1_, y2_).at(parameterFor(x));
}

} // namespace wrenfold::platform::ui
