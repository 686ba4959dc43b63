#include "appearance/MaterialFill.h"

#include <algorithm>
#include <array>

namespace wrenfold {

namespace {

struct Tone {
    double lightLevel;
    double darkLevel;
    double opacity;
};

// In material order: popover, hudWindow, menu, underWindowBackground, sidebar, titlebar, selection,
// headerView, fullScreenUI, toolTip, sheet, windowBackground, contentBackground, underPageBackground.
constexpr std::array<Tone, 14> kTones{{
    {0.96, 0.17, 0.80},
    {0.12, 0.12, 0.82},
    {0.95, 0.20, 0.86},
    {0.93, 0.15, 0.70},
    {0.94, 0.18, 0.75},
    {0.92, 0.21, 0.85},
    {0.00, 0.00, 0.70},
    {0.97, 0.16, 0.85},
    {0.90, 0.14, 0.72},
    {0.98, 0.22, 0.92},
    {0.96, 0.19, 0.90},
    {0.93, 0.20, 1.00},
    {1.00, 0.12, 1.00},
    {0.90, 0.20, 0.90},
}};

} // namespace

MaterialFill MaterialFill::of(VuzePanelMaterial material, ColorScheme scheme) {
    if (material == VuzePanelMaterial::selection) {
        return {{0.0, 0.45, 0.90}, kTones[static_cast<std::size_t>(material)].opacity};
    }
    const Tone& tone = kTones[static_cast<std::size_t>(material)];
    const double level = scheme == ColorScheme::dark ? tone.darkLevel : tone.lightLevel;
    return {{level, level, std::min(1.0, level + 0.01)}, tone.opacity};
}

MaterialFill MaterialFill::saturated(double saturation) const {
    const double luminance = 0.2126 * colour.red + 0.7152 * colour.green + 0.0722 * colour.blue;
    const auto scale = [&](double c) {
        return std::clamp(luminance + saturation * (c - luminance), 0.0, 1.0);
    };
    return {{scale(colour.red), scale(colour.green), scale(colour.blue)}, opacity};
}

} // namespace wrenfold
