#include "appearance/AppearanceOverrides.h"
#include "appearance/VuzeThemeTokens.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Variables = platform::Environment::Variables;

AppearanceOverrides overridesWith(Variables variables) {
    return AppearanceOverrides(platform::Environment(std::move(variables)));
}

TEST(VuzeThemeTokens, DarkSchemeGetsTheDarkSetAndEveryOtherTheLightSet) {
    const VuzeThemeTokens& dark = VuzeThemeTokens::forColorScheme(ColorScheme::dark);
    const VuzeThemeTokens& light = VuzeThemeTokens::forColorScheme(ColorScheme::light);
    EXPECT_EQ(&dark, &VuzeThemeTokens::dark());
    EXPECT_NE(dark, light);
    EXPECT_EQ(light.labelInactive, (VuzeTint{VuzeTintBase::black, 0.62}));
    EXPECT_EQ(dark.labelInactive, (VuzeTint{VuzeTintBase::white, 0.6}));
    EXPECT_EQ(light.stripShadow, (VuzeShadow{{VuzeTintBase::black, 0.14}, 8, 3}));
    EXPECT_EQ(dark.stripShadow, (VuzeShadow{{VuzeTintBase::black, 0.35}, 12, 5}));
    EXPECT_EQ(dark.stackPopupGlyph.opacity, 124.0 / 255);
    EXPECT_EQ(dark.tooltipPlate, (VuzeRGB{105.0 / 255, 105.0 / 255, 105.0 / 255}));
    EXPECT_FALSE(light.chipPillGlass.has_value());
    EXPECT_EQ(dark.chipPillGlass,
              (VuzeChipPillGlass{{VuzeTintBase::black, 0.3}, {VuzeTintBase::white, 0.07}}));
    EXPECT_EQ(light.tooltipGlassSurface, VuzeTooltipSurface::plateOverClearGlass);
    EXPECT_EQ(dark.tooltipGlassSurface, VuzeTooltipSurface::regularGlassAlone);
    EXPECT_TRUE(light.hasPanelInnerEdge());
    EXPECT_FALSE(dark.hasPanelInnerEdge());

    // Fields sharing a value stay separate fields.
    VuzeThemeTokens changed = dark;
    changed.chipPillGlass.reset();
    EXPECT_NE(changed, dark);
}

TEST(VuzeThemeTokens, ChipPillRimMovesTheNormalOpacityTowardsTheEmphasizedOne) {
    const VuzeThemeTokens& light = VuzeThemeTokens::light();
    EXPECT_DOUBLE_EQ(light.chipPillRimTopTint(0).opacity, 0.55);
    EXPECT_DOUBLE_EQ(light.chipPillRimTopTint(0.5).opacity, 0.625);
    EXPECT_DOUBLE_EQ(light.chipPillRimTopTint(3).opacity, 0.7);
    EXPECT_DOUBLE_EQ(light.chipPillRimTopTint(-1).opacity, 0.55);
    EXPECT_EQ(light.chipPillRimTopTint(1).base, VuzeTintBase::white);
}

TEST(VuzeThemeTokens, MaterialsAndShelfTiles) {
    EXPECT_EQ(visualEffectMaterial(VuzePanelMaterial::popover), 6);
    EXPECT_EQ(visualEffectMaterial(VuzePanelMaterial::hudWindow), 13);
    EXPECT_EQ(visualEffectMaterial(VuzePanelMaterial::underPageBackground), 22);
    EXPECT_EQ(caseName(VuzePanelMaterial::fullScreenUI), "fullScreenUI");

    const VuzeGradientStops blue = tileGradient(VuzeShelfTileStyle::blue, false);
    EXPECT_EQ(blue.top, (VuzeRGB{0.36, 0.66, 0.98}));
    const VuzeGradientStops lit = tileGradient(VuzeShelfTileStyle::tray, true);
    EXPECT_DOUBLE_EQ(lit.top.red, 0.30 + 0.12 * 0.70);
    EXPECT_DOUBLE_EQ(lit.bottom.blue, 0.19 + 0.12 * 0.81);
}

TEST(AppearanceOverrides, WithoutVariablesTheTokensStandExceptSaturation) {
    const AppearanceOverrides none = overridesWith({});
    for (const VuzeThemeTokens* theme : {&VuzeThemeTokens::light(), &VuzeThemeTokens::dark()}) {
        EXPECT_EQ(none.resolvedLabelInactive(*theme), theme->labelInactive);
        EXPECT_EQ(none.resolvedChipPillFill(*theme), theme->chipPillFill);
        EXPECT_EQ(none.resolvedShelfTile(*theme), theme->shelfTile);
        EXPECT_EQ(none.resolvedPanelMaterial(theme->panelMaterial), VuzePanelMaterial::popover);
        // Unset means 1, not the light set's 1.25.
        EXPECT_EQ(none.resolvedPanelSaturation(theme->panelBackdropSaturation), 1.0);
    }
    EXPECT_FALSE(none.isPanelThicknessEnabled());
    EXPECT_TRUE(none.panelOverrideReport(VuzePanelMaterial::popover, false, 1).empty());
}

TEST(AppearanceOverrides, ChipPillFill) {
    struct Case {
        std::string value;
        double normal;
        double emphasized;
    };
    const Case cases[] = {
        {"0.5", 0.5, 0.7},     {"0.8", 0.8, 1.0},    {" 0.2 , 0.9 ", 0.2, 0.9}, {"0.1,0.2,0.3", 0.24, 0.336},
        {"0.5,", 0.24, 0.336}, {"1.5", 0.24, 0.336}, {"abc", 0.24, 0.336},
    };
    for (const Case& c : cases) {
        const VuzeTintPair fill =
            overridesWith({{"VUZE_CHIP_PILL_FILL", c.value}}).resolvedChipPillFill(VuzeThemeTokens::light());
        EXPECT_DOUBLE_EQ(fill.normal.opacity, c.normal) << c.value;
        EXPECT_DOUBLE_EQ(fill.emphasized.opacity, c.emphasized) << c.value;
        EXPECT_EQ(fill.normal.base, VuzeTintBase::white) << c.value;
    }
    // The dark set keeps its black bases.
    const VuzeTintPair dark =
        overridesWith({{"VUZE_CHIP_PILL_FILL", "0.5"}}).resolvedChipPillFill(VuzeThemeTokens::dark());
    EXPECT_EQ(dark.emphasized, (VuzeTint{VuzeTintBase::black, 0.7}));
}

TEST(AppearanceOverrides, LabelInactiveShelfTileMaterialAndThickness) {
    const auto inactive = [](std::string value, const VuzeThemeTokens& theme) {
        return overridesWith({{"VUZE_LABEL_INACTIVE", std::move(value)}})
            .resolvedLabelInactive(theme)
            .opacity;
    };
    EXPECT_EQ(inactive("1.2", VuzeThemeTokens::light()), 0.62);
    EXPECT_EQ(inactive("dim", VuzeThemeTokens::dark()), 0.6);
    EXPECT_EQ(inactive("0", VuzeThemeTokens::light()), 0.0);

    const auto tile = [](std::string value) {
        return overridesWith({{"VUZE_SHELF_TILE", std::move(value)}})
            .resolvedShelfTile(VuzeThemeTokens::light());
    };
    EXPECT_EQ(tile("  BLue "), VuzeShelfTileStyle::blue);
    EXPECT_EQ(tile("purple"), VuzeShelfTileStyle::tray);
    EXPECT_EQ(tile(""), VuzeShelfTileStyle::tray);
    VuzeThemeTokens graphite = VuzeThemeTokens::light();
    graphite.shelfTile = VuzeShelfTileStyle::graphite;
    EXPECT_EQ(overridesWith({}).resolvedShelfTile(graphite), VuzeShelfTileStyle::graphite);
    EXPECT_EQ(overridesWith({{"VUZE_SHELF_TILE", "nope"}}).resolvedShelfTile(graphite),
              VuzeShelfTileStyle::tray);

    const auto material = [](std::string value) {
        return overridesWith({{"VUZE_PANEL_MATERIAL", std::move(value)}})
            .resolvedPanelMaterial(VuzePanelMaterial::popover);
    };
    EXPECT_EQ(material("HUDwindow"), VuzePanelMaterial::hudWindow);
    EXPECT_EQ(material("glass"), VuzePanelMaterial::popover);

    EXPECT_TRUE(overridesWith({{"VUZE_PANEL_THICKNESS", " 1 "}}).isPanelThicknessEnabled());
    EXPECT_FALSE(overridesWith({{"VUZE_PANEL_THICKNESS", "yes"}}).isPanelThicknessEnabled());
}

TEST(AppearanceOverrides, PanelSaturation) {
    struct Case {
        std::string value;
        double light;
        double dark;
    };
    const Case cases[] = {{"CANDIDATE", 1.25, 1.0}, {"5", 5, 5}, {"0", 1, 1}, {"5.5", 1, 1}, {"", 1, 1},
                          {"0.5", 0.5, 0.5}};
    for (const Case& c : cases) {
        const AppearanceOverrides overrides = overridesWith({{"VUZE_PANEL_SATURATION", c.value}});
        EXPECT_EQ(overrides.resolvedPanelSaturation(VuzeThemeTokens::light().panelBackdropSaturation),
                  c.light)
            << c.value;
        EXPECT_EQ(overrides.resolvedPanelSaturation(VuzeThemeTokens::dark().panelBackdropSaturation), c.dark)
            << c.value;
    }
}

TEST(AppearanceOverrides, PanelReportShowsRawValuesBesideTheValuesInEffect) {
    const AppearanceOverrides overrides = overridesWith({{"VUZE_PANEL_MATERIAL", " Menu"},
                                                         {"VUZE_PANEL_SATURATION", "candidate"},
                                                         {"VUZE_PANEL_THICKNESS", "0"},
                                                         {"VUZE_CHIP_PILL_FILL", "0.5"},
                                                         {"VUZE_LABEL_INACTIVE", "x"},
                                                         {"VUZE_SHELF_TILE", "blue"}});
    const std::vector<std::string> expected{
        "[panel] VUZE_PANEL_MATERIAL=\" Menu\" → 实际生效 menu",
        "[panel] VUZE_PANEL_SATURATION=\"candidate\" → 实际生效 1.25",
        "[panel] VUZE_PANEL_THICKNESS=\"0\" → 厚度层关",
        "[panel] VUZE_CHIP_PILL_FILL=\"0.5\" → 实际生效 常态 0.5 / 悬停 0.7",
        "[panel] VUZE_LABEL_INACTIVE=\"x\" → 实际生效 0.62",
    };
    EXPECT_EQ(overrides.panelOverrideReport(VuzePanelMaterial::menu, false, 1.25), expected);
}

} // namespace
} // namespace wrenfold
