#pragma once

#include "appearance/VuzeThemeTokens.h"

namespace wrenfold {

// How a visual-effect material looks where the platform cannot blur what lies behind a window: a flat
// colour at an opacity close to the material's own tone in each scheme.
struct MaterialFill {
    VuzeRGB colour;
    double opacity = 1;
    bool operator==(const MaterialFill&) const = default;

    static MaterialFill of(VuzePanelMaterial material, ColorScheme scheme);
    // The colour with its saturation scaled around its luminance (1 leaves it unchanged).
    MaterialFill saturated(double saturation) const;
};

} // namespace wrenfold
