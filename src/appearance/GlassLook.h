#pragma once

#include "appearance/VuzeLiquidGlassConfiguration.h"

#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class Environment;
}
class GlassPlatformBridge;

// The process-wide glass values, made once by the composition root from the environment and the platform's
// glass features; they never change afterwards.
struct GlassLook {
    VuzeLiquidGlassConfiguration configuration;
    // The configured variant, when the system's glass view accepts variants at all.
    std::optional<int> resolvedSystemGlassVariant;
    bool isVuzeRefractionEnabled = true;
    bool isDiagonalHighlightEnabled = true;
    bool isHighlightBoostEnabled = true;
    // The running system has the glass effect (without it every backdrop is a material).
    bool systemHasGlassEffect = false;

    static GlassLook make(const platform::Environment& environment, const GlassPlatformBridge& bridge);

    // The "[glass]" line a backdrop prints when it comes on screen; nothing when the composite glass is off.
    std::optional<std::string> compositeReport(bool usesGlass) const;
};

} // namespace wrenfold
