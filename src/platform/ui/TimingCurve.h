#pragma once

namespace wrenfold::platform::ui {

// A cubic Bézier timing curve from (0, 0) to (1, 1) through two control points, as animation timing
// functions are given. progress(x) solves the curve's x for the parameter and answers its y.
class TimingCurve {
public:
    constexpr TimingCurve(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

    static constexpr TimingCurve linear() { return {0, 0, 1, 1}; }
    static constexpr TimingCurve easeIn() { return {0.42, 0, 1, 1}; }
    static constexpr TimingCurve easeOut() { return {0, 0, 0.58, 1}; }
    static constexpr TimingCurve easeInOut() { return {0.42, 0, 0.58, 1}; }
    // The system's default curve for implicit animations.
    static constexpr TimingCurve standard() { return {0.25, 0.1, 0.25, 1}; }

    // The eased progress for the linear time fraction `x`; x is clamped to [0, 1], and the ends are exact.
    double progress(double x) const;

    bool operator==(const TimingCurve&) const = default;

private:
    double parameterFor(double x) const;

    double x1_;
    double y1_;
    double x2_;
    double y2_;
};

} // namespace wrenfold::platform::ui
