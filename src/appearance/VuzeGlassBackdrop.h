#pragma once

#include "appearance/VuzeThemeTokens.h"

#include <optional>

namespace wrenfold {

struct GlassLook;

// The choice of a panel backdrop: the system glass where the running system has it and the panel uses the
// glass look, a visual-effect material everywhere else.
struct VuzeGlassBackdrop {
    VuzePanelMaterial material = VuzePanelMaterial::popover;
    bool usesLiquidGlass = false;
    double cornerRadius = 0;
    double saturation = 1;
    bool thicknessEnabled = false;
    bool matchesVuzeRefraction = false;

    // What the backdrop shows.
    struct Body {
        enum class Kind { material, liquidGlassPlate, systemVariantPlate };
        Kind kind = Kind::material;
        // For the variant plate: its variant and whether the refraction and highlight are adjusted.
        std::optional<int> variant;
        bool matchesVuzeRefraction = false;
        bool usesDiagonalHighlight = false;
        // For the material: a saturation effect, added only when the saturation is not exactly 1.
        std::optional<double> saturationEffect;
        bool operator==(const Body&) const = default;
    };
    Body body(const GlassLook& look) const;
    bool operator==(const VuzeGlassBackdrop&) const = default;
};

} // namespace wrenfold
