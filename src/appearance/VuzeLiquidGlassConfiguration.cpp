#include "appearance/VuzeLiquidGlassConfiguration.h"

#include "model/SwitchValues.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

VuzeLiquidGlassConfiguration
VuzeLiquidGlassConfiguration::fromEnvironment(const platform::Environment& environment) {
    const switchvalues::GlassConfiguration glass = switchvalues::glassConfiguration(environment);
    VuzeLiquidGlassConfiguration configuration;
    configuration.isEnabled = switchvalues::liquidGlass(environment);
    configuration.clearTintOpacity = glass.clearTint;
    configuration.whiteOverlayOpacity = glass.whiteOverlay;
    configuration.dimmingOpacity = glass.dimming;
    configuration.borderPeakOpacity = glass.border;
    configuration.borderEdgeLevel = glass.borderEdge;
    configuration.borderCornerCut = glass.borderCut;
    configuration.borderCornerSpread = glass.borderSpread;
    configuration.borderLineWidth = glass.borderWidth;
    configuration.borderInnerOpacity = glass.borderInner;
    configuration.backgroundMaterialOpacity = glass.backgroundOpacity;
    configuration.windowBlurRadius = glass.windowBlur;
    configuration.contentInset = glass.contentInset;
    configuration.backgroundPlateOpacity = glass.backgroundPlateOpacity;
    configuration.systemVariant = switchvalues::systemGlassVariant(environment);
    return configuration;
}

std::optional<std::uint32_t> VuzeLiquidGlassConfiguration::clampedWindowBlurRadius() const {
    if (!(windowBlurRadius > 0)) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::min(std::round(windowBlurRadius), 64.0));
}

} // namespace wrenfold
