#pragma once

#include "model/SwitchValues.h"

#include <optional>
#include <string_view>

namespace wrenfold {

enum class ColorScheme { light, dark };

enum class VuzeTintBase { white, black };

// Pure white or pure black at an opacity; no other colour is derived from a tint.
struct VuzeTint {
    VuzeTintBase base = VuzeTintBase::white;
    double opacity = 0;
    bool operator==(const VuzeTint&) const = default;
};

// A tint for the normal and for the hovered or emphasised state.
struct VuzeTintPair {
    VuzeTint normal;
    VuzeTint emphasized;
    bool operator==(const VuzeTintPair&) const = default;
};

// A drop shadow; `y` is positive downwards and the horizontal offset is always 0.
struct VuzeShadow {
    VuzeTint tint;
    double radius = 0;
    double y = 0;
    bool operator==(const VuzeShadow&) const = default;
};

// An opaque sRGB colour.
struct VuzeRGB {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const VuzeRGB&) const = default;
};

struct VuzeChipPillGlass {
    VuzeTint tint;
    VuzeTint hoverLift;
    bool operator==(const VuzeChipPillGlass&) const = default;
};

// The shelf tile styles and panel materials are the ones the environment switches name.
using VuzeShelfTileStyle = switchvalues::ShelfTile;
using VuzePanelMaterial = switchvalues::PanelMaterial;

enum class VuzeTooltipSurface { plateOverClearGlass, regularGlassAlone };

// The raw value of the platform's visual-effect material a case stands for.
int visualEffectMaterial(VuzePanelMaterial material);
// The case name, as the panel report prints it ("popover", "hudWindow" …).
std::string_view caseName(VuzePanelMaterial material);
std::string_view rawValue(VuzeShelfTileStyle style);

// The two colours of a shelf tile's top-to-bottom gradient; highlighting lightens every component.
struct VuzeGradientStops {
    VuzeRGB top;
    VuzeRGB bottom;
    bool operator==(const VuzeGradientStops&) const = default;
};
VuzeGradientStops tileGradient(VuzeShelfTileStyle style, bool highlighted);

// Every colour, hairline, shadow and material the taskbar's surfaces draw with. There are exactly two sets.
struct VuzeThemeTokens {
    VuzeTint panelRimTop;
    VuzeTint panelRimBottom;
    VuzeTint panelRimHighlighted;
    double panelRimLineWidth = 0;
    double panelRimHighlightedLineWidth = 0;
    VuzeTint panelInnerHighlight;
    double panelInnerHighlightWidth = 0;
    double panelInnerHighlightBlur = 0;
    VuzeTint panelInnerShadow;
    double panelInnerShadowWidth = 0;
    double panelInnerShadowBlur = 0;
    double panelBackdropSaturation = 1;
    VuzeShadow stripShadow;
    VuzeShadow popupShadow;
    VuzePanelMaterial panelMaterial = VuzePanelMaterial::popover;
    VuzeTintPair chipPillFill;
    VuzeTintPair chipPillRimTop;
    VuzeTint chipPillRimBottom;
    std::optional<VuzeChipPillGlass> chipPillGlass;
    VuzeTint labelActive;
    VuzeTint labelInactive;
    VuzeTint labelSubtitle;
    VuzeTint runningDot;
    VuzeTint zoneDivider;
    VuzeShelfTileStyle shelfTile = VuzeShelfTileStyle::tray;
    VuzeTint shelfDropGlow;
    VuzeTint capsuleGlyph;
    VuzeTint capsuleStashGlow;
    VuzeTint folderDropRing;
    VuzeTint folderThumbHairline;
    VuzeTint stackPopupText;
    VuzeTint stackPopupNote;
    VuzeTint stackPopupGlyph;
    VuzeTint stackPopupBackFill;
    VuzeTint stackPopupHairline;
    VuzeTint stackPopupSeparator;
    VuzeShadow stackPopupShadow;
    VuzeRGB tooltipPlate;
    double tooltipPlateOpacity = 0;
    VuzeTint tooltipRim;
    VuzeTint tooltipText;
    bool tooltipTextSmoothing = false;
    VuzeShadow tooltipShadow;
    VuzeTooltipSurface tooltipGlassSurface = VuzeTooltipSurface::plateOverClearGlass;

    bool operator==(const VuzeThemeTokens&) const = default;

    static const VuzeThemeTokens& light();
    static const VuzeThemeTokens& dark();
    // The dark set for the dark scheme, the light set for every other.
    static const VuzeThemeTokens& forColorScheme(ColorScheme scheme);

    // The rim gradient's top colour for an emphasis (clamped to 0...1): the normal tint's base with its
    // opacity moved towards the emphasized one. The gradient ends in `chipPillRimBottom`.
    VuzeTint chipPillRimTopTint(double emphasis) const;
    // Whether the panel has an inner highlight or inner shadow to draw.
    bool hasPanelInnerEdge() const;
};

} // namespace wrenfold
