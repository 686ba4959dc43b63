#include "chips/ChipLabelMetrics.h"

#include "platform/ui/UiFont.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <vector>

namespace wrenfold {

QFont chipLabelFont(double scale) {
    const double size = std::isnan(12 * scale) ? 10 : std::max(12 * scale, 10.0);
    return platform::ui::UiFont::font(size, QFont::Medium);
}

double chipLabelTextWidth(const std::string& title, double scale) {
    return QFontMetricsF(chipLabelFont(scale)).horizontalAdvance(QString::fromStdString(title));
}

double ChipLabelWidthCache::width(const std::string& title, double scale) {
    // Every NaN scale gives the same font, and NaN never equals itself.
    if (!scale_ || !(*scale_ == scale || (std::isnan(*scale_) && std::isnan(scale)))) {
        scale_ = scale;
        metrics_.emplace(chipLabelFont(scale));
        widths_.startOver();
    }
    if (const auto it = widths_->find(std::string_view(title)); it != widths_->end()) {
        return it->second;
    }
    if (widths_->size() >= capacity_) {
        widths_.startOver();
    }
    const double measured = metrics_->horizontalAdvance(QString::fromStdString(title));
    widths_->emplace(title, measured);
    return measured;
}

std::optional<LabelAnimationCurve> LabelAnimationCurve::parse(const std::optional<std::string>& value) {
    if (!value) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    std::size_t start = 0;
    while (start <= value->size()) {
        const auto comma = value->find(',', start);
        const auto end = comma == std::string::npos ? value->size() : comma;
        auto first = value->find_first_not_of(" \t", start);
        first = first == std::string::npos || first > end ? end : first;
        auto last = end;
        while (last > first && ((*value)[last - 1] == ' ' || (*value)[last - 1] == '\t')) {
            --last;
        }
        if (end > start) { // empty parts add nothing
            double number = 0;
            const auto [ptr, error] = std::from_chars(value->data() + first, value->data() + last, number);
            if (error != std::errc() || ptr != value->data() + last || first == last) {
                return std::nullopt;
            }
            numbers.push_back(number);
        }
        start = end + 1;
    }
    if (numbers.size() != 5 || !(numbers[0] > 0) || numbers[1] < 0 || numbers[1] > 1 || numbers[3] < 0 ||
        numbers[3] > 1) {
        return std::nullopt;
    }
    return LabelAnimationCurve{numbers[0] / 1000, numbers[1], numbers[2], numbers[3], numbers[4]};
}

} // namespace wrenfold
