#pragma once

#include "platform/Time.h"

#include <QFont>

#include <optional>
#include <string>

namespace wrenfold {

// The chip label font: size 12 s but at least 10 points, medium weight.
QFont chipLabelFont(double scale);
// The width of a title in the chip label font, measured as one line, fraction included.
double chipLabelTextWidth(const std::string& title, double scale);

// The timing of a label box's width change: a cubic curve over a duration, set by "VUZE_LABEL_ANIM" as
// "milliseconds, x1, y1, x2, y2".
struct LabelAnimationCurve {
    platform::TimeInterval duration = 0.6;
    double x1 = 0.5;
    double y1 = 0;
    double x2 = 0.15;
    double y2 = 1;
    bool operator==(const LabelAnimationCurve&) const = default;

    // None unless exactly five numbers, a positive duration and x values within 0...1.
    static std::optional<LabelAnimationCurve> parse(const std::optional<std::string>& value);
};

} // namespace wrenfold
