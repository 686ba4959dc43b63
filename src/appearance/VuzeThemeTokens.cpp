#include "appearance/VuzeThemeTokens.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wrenfold {

namespace {

constexpr VuzeTint white(double opacity) {
    return {VuzeTintBase::white, opacity};
}
constexpr VuzeTint black(double opacity) {
    return {VuzeTintBase::black, opacity};
}

struct MaterialEntry {
    std::string_view name;
    int rawValue;
};
constexpr std::array<MaterialEntry, 14> kMaterials{{
    {"popover", 6},
    {"hudWindow", 13},
    {"menu", 5},
    {"underWindowBackground", 21},
    {"sidebar", 7},
    {"titlebar", 3},
    {"selection", 4},
    {"headerView", 10},
    {"fullScreenUI", 15},
    {"toolTip", 17},
    {"sheet", 11},
    {"windowBackground", 12},
    {"contentBackground", 18},
    {"underPageBackground", 22},
}};

constexpr std::array<std::string_view, 4> kShelfTileRawValues{"tray", "graphite", "blue", "light"};

constexpr std::array<VuzeGradientStops, 4> kShelfTileStops{{
    {{0.30, 0.30, 0.30}, {0.19, 0.19, 0.19}},
    {{0.45, 0.47, 0.51}, {0.27, 0.29, 0.33}},
    {{0.36, 0.66, 0.98}, {0.13, 0.45, 0.90}},
    {{0.99, 0.99, 1.00}, {0.88, 0.89, 0.92}},
}};

VuzeRGB lightened(VuzeRGB colour) {
    const auto lift = [](double c) { return c + 0.12 * (1 - c); };
    return {lift(colour.red), lift(colour.green), lift(colour.blue)};
}

VuzeThemeTokens makeLight() {
    VuzeThemeTokens t;
    t.panelRimTop = white(0.6);
    t.panelRimBottom = black(0.1);
    t.panelRimHighlighted = white(0.45);
    t.panelRimLineWidth = 0.5;
    t.panelRimHighlightedLineWidth = 1.0;
    t.panelInnerHighlight = white(0.5);
    t.panelInnerHighlightWidth = 1.5;
    t.panelInnerHighlightBlur = 2.0;
    t.panelInnerShadow = black(0.06);
    t.panelInnerShadowWidth = 2.0;
    t.panelInnerShadowBlur = 3.0;
    t.panelBackdropSaturation = 1.25;
    t.stripShadow = {black(0.14), 8, 3};
    t.popupShadow = {black(0.14), 8, 3};
    t.panelMaterial = VuzePanelMaterial::popover;
    t.chipPillFill = {white(0.24), white(0.336)};
    t.chipPillRimTop = {white(0.55), white(0.7)};
    t.chipPillRimBottom = black(0.1);
    t.chipPillGlass = std::nullopt;
    t.labelActive = black(0.85);
    t.labelInactive = black(0.62);
    t.labelSubtitle = black(0.55);
    t.runningDot = black(0.5);
    t.zoneDivider = black(0.12);
    t.shelfTile = VuzeShelfTileStyle::tray;
    t.shelfDropGlow = black(0.1);
    t.capsuleGlyph = black(0.55);
    t.capsuleStashGlow = black(0.1);
    t.folderDropRing = black(0.45);
    t.folderThumbHairline = black(0.15);
    t.stackPopupText = black(0.86);
    t.stackPopupNote = black(0.5);
    t.stackPopupGlyph = black(0.5);
    t.stackPopupBackFill = black(0.08);
    t.stackPopupHairline = black(0.12);
    t.stackPopupSeparator = black(0.1);
    t.stackPopupShadow = {black(0.3), 18, 6};
    t.tooltipPlate = {0.965, 0.965, 0.968};
    t.tooltipPlateOpacity = 0.7;
    t.tooltipRim = white(0.45);
    t.tooltipText = black(0.85);
    t.tooltipTextSmoothing = true;
    t.tooltipShadow = {black(0.14), 5, 2};
    t.tooltipGlassSurface = VuzeTooltipSurface::plateOverClearGlass;
    return t;
}

VuzeThemeTokens makeDark() {
    VuzeThemeTokens t;
    t.panelRimTop = white(0.15);
    t.panelRimBottom = white(0.15);
    t.panelRimHighlighted = white(0.45);
    t.panelRimLineWidth = 0.5;
    t.panelRimHighlightedLineWidth = 1.0;
    t.panelInnerHighlight = white(0);
    t.panelInnerHighlightWidth = 0;
    t.panelInnerHighlightBlur = 0;
    t.panelInnerShadow = black(0);
    t.panelInnerShadowWidth = 0;
    t.panelInnerShadowBlur = 0;
    t.panelBackdropSaturation = 1.0;
    t.stripShadow = {black(0.35), 12, 5};
    t.popupShadow = {black(0.35), 12, 5};
    t.panelMaterial = VuzePanelMaterial::popover;
    t.chipPillFill = {black(0.25), black(0.33)};
    t.chipPillRimTop = {white(0.22), white(0.34)};
    t.chipPillRimBottom = white(0.04);
    t.chipPillGlass = VuzeChipPillGlass{black(0.3), white(0.07)};
    t.labelActive = white(0.92);
    t.labelInactive = white(0.6);
    t.labelSubtitle = white(0.6);
    t.runningDot = white(0.57);
    t.zoneDivider = white(0.18);
    t.shelfTile = VuzeShelfTileStyle::tray;
    t.shelfDropGlow = white(0.25);
    t.capsuleGlyph = white(0.6);
    t.capsuleStashGlow = white(0.18);
    t.folderDropRing = white(0.9);
    t.folderThumbHairline = white(0.3);
    t.stackPopupText = white(0.95);
    t.stackPopupNote = white(0.6);
    t.stackPopupGlyph = white(124.0 / 255);
    t.stackPopupBackFill = white(60.0 / 255);
    t.stackPopupHairline = white(0.18);
    t.stackPopupSeparator = white(0.1);
    t.stackPopupShadow = {black(0.3), 18, 6};
    t.tooltipPlate = {105.0 / 255, 105.0 / 255, 105.0 / 255};
    t.tooltipPlateOpacity = 0.41;
    t.tooltipRim = white(0.12);
    t.tooltipText = white(0.96);
    t.tooltipTextSmoothing = false;
    t.tooltipShadow = {black(0.25), 5, 2};
    t.tooltipGlassSurface = VuzeTooltipSurface::regularGlassAlone;
    return t;
}

} // namespace

int visualEffectMaterial(VuzePanelMaterial material) {
    return kMaterials[static_cast<std::size_t>(material)].rawValue;
}

std::string_view caseName(VuzePanelMaterial material) {
    return kMaterials[static_cast<std::size_t>(material)].name;
}

std::string_view rawValue(VuzeShelfTileStyle style) {
    return kShelfTileRawValues[static_cast<std::size_t>(style)];
}

VuzeGradientStops tileGradient(VuzeShelfTileStyle style, bool highlighted) {
    const VuzeGradientStops stops = kShelfTileStops[static_cast<std::size_t>(style)];
    return highlighted ? VuzeGradientStops{lightened(stops.top), lightened(stops.bottom)} : stops;
}

const VuzeThemeTokens& VuzeThemeTokens::light() {
    static const VuzeThemeTokens tokens = makeLight();
    return tokens;
}

const VuzeThemeTokens& VuzeThemeTokens::dark() {
    static const VuzeThemeTokens tokens = makeDark();
    return tokens;
}

const VuzeThemeTokens& VuzeThemeTokens::forColorScheme(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? dark() : light();
}

VuzeTint VuzeThemeTokens::chipPillRimTopTint(double emphasis) const {
    const double e = std::isnan(emphasis) ? 0.0 : std::clamp(emphasis, 0.0, 1.0);
    const double normal = chipPillRimTop.normal.opacity;
    return {chipPillRimTop.normal.base, normal + (chipPillRimTop.emphasized.opacity - normal) * e};
}

bool VuzeThemeTokens::hasPanelInnerEdge() const {
    return (panelInnerHighlight.opacity > 0 && panelInnerHighlightWidth > 0) ||
           (panelInnerShadow.opacity > 0 && panelInnerShadowWidth > 0);
}

} // namespace wrenfold
