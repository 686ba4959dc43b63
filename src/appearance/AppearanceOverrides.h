#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "platform/Environment.h"

#include <string>
#include <vector>

namespace wrenfold {

// The "VUZE_" variables that override single theme tokens, read from one copy of the process environment
// taken when the object is made (once per process: later changes of the environment are not seen, and no
// redraw reads the environment). Unusable values fall back to the token silently.
class AppearanceOverrides {
public:
    explicit AppearanceOverrides(const platform::Environment& environment);

    // `labelInactive` with its opacity replaced by VUZE_LABEL_INACTIVE.
    VuzeTint resolvedLabelInactive(const VuzeThemeTokens& theme) const;
    // `chipPillFill` with its opacities replaced by VUZE_CHIP_PILL_FILL (one opacity x gives x and
    // min(1, 1.4 x)); the bases stay.
    VuzeTintPair resolvedChipPillFill(const VuzeThemeTokens& theme) const;
    // VUZE_SHELF_TILE when set (an unknown word gives tray), else the theme's.
    VuzeShelfTileStyle resolvedShelfTile(const VuzeThemeTokens& theme) const;
    // VUZE_PANEL_MATERIAL when it names a material, else `fallback`.
    VuzePanelMaterial resolvedPanelMaterial(VuzePanelMaterial fallback) const;
    // VUZE_PANEL_SATURATION: "candidate" gives `candidate`, a number in (0, 5] itself, anything else 1.
    double resolvedPanelSaturation(double candidate) const;
    bool isPanelThicknessEnabled() const { return thickness_; }

    // The panel report: one line (without its line break) for each panel override variable that is set,
    // showing the raw value beside the value in effect.
    std::vector<std::string> panelOverrideReport(VuzePanelMaterial material, bool thicknessEnabled,
                                                 double saturation) const;

private:
    platform::Environment snapshot_;
    std::optional<double> labelInactive_;
    std::optional<switchvalues::ChipPillFill> chipPillFill_;
    std::optional<VuzeShelfTileStyle> shelfTile_;
    std::optional<VuzePanelMaterial> panelMaterial_;
    bool thickness_ = false;
};

} // namespace wrenfold
