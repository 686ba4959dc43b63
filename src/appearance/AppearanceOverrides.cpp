#include "appearance/AppearanceOverrides.h"

#include "appearance/ReportText.h"
#include "model/EnvironmentSwitch.h"

#include <algorithm>

namespace wrenfold {

namespace {

std::string rawLine(std::string_view variable, const std::string& raw) {
    std::string line = "[panel] ";
    line += variable;
    line += "=\"";
    line += raw;
    line += '"';
    return line;
}

} // namespace

AppearanceOverrides::AppearanceOverrides(const platform::Environment& environment)
    : snapshot_(environment.variables()), labelInactive_(switchvalues::labelInactiveOpacity(snapshot_)),
      chipPillFill_(switchvalues::chipPillFill(snapshot_)), shelfTile_(switchvalues::shelfTile(snapshot_)),
      panelMaterial_(switchvalues::panelMaterial(snapshot_)),
      thickness_(switchvalues::panelThickness(snapshot_)) {}

VuzeTint AppearanceOverrides::resolvedLabelInactive(const VuzeThemeTokens& theme) const {
    return {theme.labelInactive.base, labelInactive_.value_or(theme.labelInactive.opacity)};
}

VuzeTintPair AppearanceOverrides::resolvedChipPillFill(const VuzeThemeTokens& theme) const {
    VuzeTintPair fill = theme.chipPillFill;
    if (chipPillFill_) {
        fill.normal.opacity = chipPillFill_->normal;
        fill.emphasized.opacity =
            chipPillFill_->emphasized.value_or(std::min(1.0, 1.4 * chipPillFill_->normal));
    }
    return fill;
}

VuzeShelfTileStyle AppearanceOverrides::resolvedShelfTile(const VuzeThemeTokens& theme) const {
    return shelfTile_.value_or(theme.shelfTile);
}

VuzePanelMaterial AppearanceOverrides::resolvedPanelMaterial(VuzePanelMaterial fallback) const {
    return panelMaterial_.value_or(fallback);
}

double AppearanceOverrides::resolvedPanelSaturation(double candidate) const {
    // Parsed from the snapshot, not the process environment: the answer depends on the caller's candidate.
    return switchvalues::panelSaturation(snapshot_, candidate);
}

std::vector<std::string> AppearanceOverrides::panelOverrideReport(VuzePanelMaterial material,
                                                                  bool thicknessEnabled,
                                                                  double saturation) const {
    std::vector<std::string> lines;
    const auto raw = [this](EnvironmentSwitch environmentSwitch) {
        return stringValue(environmentSwitch, snapshot_);
    };
    if (const auto value = raw(EnvironmentSwitch::panelMaterial)) {
        lines.push_back(rawLine("VUZE_PANEL_MATERIAL", *value) + " → 实际生效 " +
                        std::string(caseName(material)));
    }
    if (const auto value = raw(EnvironmentSwitch::panelSaturation)) {
        lines.push_back(rawLine("VUZE_PANEL_SATURATION", *value) + " → 实际生效 " + reportNumber(saturation));
    }
    if (const auto value = raw(EnvironmentSwitch::panelThickness)) {
        lines.push_back(rawLine("VUZE_PANEL_THICKNESS", *value) + " → 厚度层" +
                        (thicknessEnabled ? "开" : "关"));
    }
    if (const auto value = raw(EnvironmentSwitch::chipPillFill)) {
        const VuzeTintPair fill = resolvedChipPillFill(VuzeThemeTokens::light());
        lines.push_back(rawLine("VUZE_CHIP_PILL_FILL", *value) + " → 实际生效 常态 " +
                        reportNumber(fill.normal.opacity) + " / 悬停 " +
                        reportNumber(fill.emphasized.opacity));
    }
    if (const auto value = raw(EnvironmentSwitch::labelInactive)) {
        lines.push_back(rawLine("VUZE_LABEL_INACTIVE", *value) + " → 实际生效 " +
                        reportNumber(resolvedLabelInactive(VuzeThemeTokens::light()).opacity));
    }
    return lines;
}

} // namespace wrenfold
