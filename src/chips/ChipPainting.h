#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/ChipSurfaceCache.h"
#include "chips/WindowChipPresentation.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStaticText>
#include <QTransform>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

class QPainter;

namespace wrenfold {

// An application's icon bitmap for a key (bundle identifier, else the application id) at a size in points;
// a null image draws a plain tile instead.
using ChipIconProvider = std::function<QImage(const std::string& key, double points)>;

// Chip labels laid out once (elided when truncated) and drawn again from that layout while their title
// and size stay the same: laying text out is a large part of a chip's paint. Bounded by emptying it.
class ChipLabelCache {
public:
    static constexpr std::size_t kCapacity = 512;
    const QStaticText& label(const std::string& title, bool truncated, double scale);
    // The labels' font at a scale: one font for the chips a paint draws, so the painter finds its glyphs
    // through the same font each time rather than through a new one for every chip.
    const QFont& font(double scale);

private:
    std::optional<std::pair<double, QFont>> font_;
    // Found by a view of the title: a lookup, once per chip a paint draws, copies no text.
    std::map<std::tuple<std::string, bool, double>, QStaticText, std::less<>> labels_;
};

// The colours a chip is drawn with: the theme's, with the overrides the environment sets.
struct ChipPaintStyle {
    const VuzeThemeTokens& theme;
    VuzeTint labelInactive;
    VuzeTintPair pillFill;
    ChipIconProvider icons;
    // Where labels keep their layouts between paints; without one they are laid out on every paint.
    ChipLabelCache* labels = nullptr;
    // Where pills and icons keep their rendered images between paints; without one they are painted anew.
    ChipSurfaceCache* surfaces = nullptr;
};

// How a chip moves now: hover progress 0...1 (the standard style's pill), the whole chip's scale (quiet
// hover growth about its bottom centre, times the press scale about its centre).
struct ChipMotion {
    double hoverProgress = 0;
    double hoverScale = 1;
    double pressScale = 1;
    // The label box's width as it animates.
    std::optional<double> labelBoxWidth;
    // Coming and going: opacity, a scale about the chip's centre, a scale about its landing point (half its
    // width, 0.8 of its height) and a shift from its slot.
    double opacity = 1;
    double transitionScale = 1;
    double landingScale = 1;
    double offsetX = 0;
    double offsetY = 0;
};

// Scales `transform` by `factor` about `anchor`.
void scaleAbout(QTransform& transform, QPointF anchor, double factor);
// A chip's own moves within its slot: quiet hover growth about its bottom centre, then the press about its
// centre.
QTransform chipMotionTransform(const QRectF& slot, const ChipMotion& motion);

// The window chip in its slot (54 s high): the labelled pill with icon and label, or the bare icon, then
// the front-window bar or running dot and the badge.
void paintWindowChip(QPainter& painter, const QRectF& slot, const WindowChipPresentation& chip,
                     const ChipMotion& motion, const ChipPaintStyle& style);
// A launcher chip of the strip: the 40 s icon centred in its slot, the running dot and the badge.
void paintLauncherChip(QPainter& painter, const QRectF& slot, const std::string& bundleID, bool isRunning,
                       const std::optional<std::string>& badgeText, double scale, const ChipMotion& motion,
                       const ChipPaintStyle& style);
// The red badge pill, its top trailing corner at `topTrailing` before the 5 s downward shift.
void paintChipBadge(QPainter& painter, QPointF topTrailing, const std::string& text, double scale);
// The application icon clipped to a rounded square of a quarter of its side.
void paintChipIcon(QPainter& painter, const QRectF& square, const std::string& key,
                   const ChipPaintStyle& style);

} // namespace wrenfold
