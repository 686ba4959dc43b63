#include "platform/ui/Interpolation.h"

#include <algorithm>

namespace wrenfold::platform::ui {

QColor interpolate(const QColor& from, const QColor& to, double fraction) {
    const auto channel = [fraction](float a, float b) {
        return std::clamp(static_cast<float>(interpolate(a, b, fraction)), 0.0f, 1.0f);
    };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

} // namespace wrenfold::platform::ui
