#include "appearance/VuzeGlassBackdrop.h"

#include "appearance/GlassLook.h"

namespace wrenfold {

VuzeGlassBackdrop::Body VuzeGlassBackdrop::body(const GlassLook& look) const {
    // Only variant 3 is tuned to match the platform's own taskbar refraction and highlight.
    constexpr int kTunedVariant = 3;
    Body body;
    if (usesLiquidGlass && look.systemHasGlassEffect) {
        if (!look.resolvedSystemGlassVariant) {
            body.kind = Body::Kind::liquidGlassPlate;
            return body;
        }
        const int variant = *look.resolvedSystemGlassVariant;
        const bool tuned = matchesVuzeRefraction && variant == kTunedVariant;
        body.kind = Body::Kind::systemVariantPlate;
        body.variant = variant;
        body.matchesVuzeRefraction = tuned && look.isVuzeRefractionEnabled;
        body.usesDiagonalHighlight = tuned && look.isDiagonalHighlightEnabled;
        return body;
    }
    if (saturation != 1) {
        body.saturationEffect = saturation;
    }
    return body;
}

} // namespace wrenfold
