#pragma once

#include <cstdint>
#include <optional>

namespace wrenfold {

namespace platform {
class Environment;
}

// The settings of the composite glass background, each overridable by its "VUZE_LIQUID_GLASS_" variable.
// A value that is no finite number in its range keeps the default; nothing is clamped.
struct VuzeLiquidGlassConfiguration {
    bool isEnabled = true;
    double clearTintOpacity = 0.4;
    double whiteOverlayOpacity = 0;
    double dimmingOpacity = 0;
    double borderPeakOpacity = 0.75;
    double borderEdgeLevel = 0.5;
    double borderCornerCut = 0.92;
    double borderCornerSpread = 2.2;
    double borderLineWidth = 0.5;
    double borderInnerOpacity = 0.21;
    double backgroundMaterialOpacity = 0;
    double windowBlurRadius = 0;
    double contentInset = 4;
    double backgroundPlateOpacity = 0.001;
    std::optional<int> systemVariant = 3;

    bool operator==(const VuzeLiquidGlassConfiguration&) const = default;

    static VuzeLiquidGlassConfiguration fromEnvironment(const platform::Environment& environment);

    // The window-server blur to ask for: nothing unless the radius is above 0; else rounded (halves away
    // from zero) and capped at 64.
    std::optional<std::uint32_t> clampedWindowBlurRadius() const;
};

// Which of the two glass panels a role list orders in or out.
enum class VuzeLiquidGlassPanelRole { background, content };

} // namespace wrenfold
