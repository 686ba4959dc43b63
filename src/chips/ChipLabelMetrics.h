#pragma once

#include "platform/ArenaTable.h"
#include "platform/Time.h"

#include <QFont>
#include <QFontMetricsF>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wrenfold {

// The chip label font: size 12 s but at least 10 points, medium weight.
QFont chipLabelFont(double scale);
// The width of a title in the chip label font, measured as one line, fraction included.
double chipLabelTextWidth(const std::string& title, double scale);

// Label widths already measured at one scale, so a render measures only titles it has not seen. A new
// scale starts over; past `capacity` titles it also starts over, so a stream of changing titles cannot
// grow it without bound.
class ChipLabelWidthCache {
public:
    explicit ChipLabelWidthCache(std::size_t capacity = 16384) : capacity_(capacity) {}

    // The same value as `chipLabelTextWidth(title, scale)`.
    double width(const std::string& title, double scale);
    std::size_t size() const { return widths_->size(); }
    // Forgets every width, to be measured again as it is asked.
    void clear() { widths_.startOver(); }

private:
    std::size_t capacity_;
    std::optional<double> scale_;
    std::optional<QFontMetricsF> metrics_;
    struct TitleHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view title) const noexcept {
            return std::hash<std::string_view>{}(title);
        }
    };
    // In an arena: every title measured stays until the table starts over.
    platform::ArenaTable<std::pmr::unordered_map<std::pmr::string, double, TitleHash, std::equal_to<>>>
        widths_;
};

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
