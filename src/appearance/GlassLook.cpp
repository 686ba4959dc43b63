#include "appearance/GlassLook.h"

#include "appearance/GlassPlatformBridge.h"
#include "appearance/ReportText.h"
#include "model/EnvironmentSwitch.h"

namespace wrenfold {

GlassLook GlassLook::make(const platform::Environment& environment, const GlassPlatformBridge& bridge) {
    GlassLook look;
    look.configuration = VuzeLiquidGlassConfiguration::fromEnvironment(environment);
    look.resolvedSystemGlassVariant =
        bridge.glassEffectViewSupportsVariant() ? look.configuration.systemVariant : std::nullopt;
    look.isVuzeRefractionEnabled = isEnabled(EnvironmentSwitch::liquidGlassVuzeRefraction, environment);
    look.isDiagonalHighlightEnabled = isEnabled(EnvironmentSwitch::liquidGlassDiagonalHighlight, environment);
    look.isHighlightBoostEnabled = isEnabled(EnvironmentSwitch::liquidGlassHighlightBoost, environment);
    look.systemHasGlassEffect = bridge.hasSystemGlassEffect();
    return look;
}

std::optional<std::string> GlassLook::compositeReport(bool usesGlass) const {
    if (!configuration.isEnabled) {
        return std::nullopt;
    }
    if (!usesGlass) {
        return systemHasGlassEffect ? "[glass] composite unavailable; using NSVisualEffectView"
                                    : "[glass] enabled but macOS < 26; using NSVisualEffectView";
    }
    const auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
    const VuzeLiquidGlassConfiguration& c = configuration;
    return "[glass] taskbar composite active, clearTint=" + reportNumber(c.clearTintOpacity) +
           ", rim(peak=" + reportNumber(c.borderPeakOpacity) + " edge=" + reportNumber(c.borderEdgeLevel) +
           " cut=" + reportNumber(c.borderCornerCut) + " spread=" + reportNumber(c.borderCornerSpread) +
           " w=" + reportNumber(c.borderLineWidth) +
           "), background=" + reportNumber(c.backgroundMaterialOpacity) +
           ", windowBlur=" + reportNumber(c.windowBlurRadius) + ", systemVariant=" +
           (resolvedSystemGlassVariant ? std::to_string(*resolvedSystemGlassVariant) : std::string("off")) +
           ", vuzeRefraction=" + flag(isVuzeRefractionEnabled) +
           ", diagonalHighlight=" + flag(isDiagonalHighlightEnabled) +
           ", highlightBoost=" + flag(isHighlightBoostEnabled);
}

} // namespace wrenfold
