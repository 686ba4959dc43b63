#include "appearance/VuzePanelBackdrop.h"

#include "appearance/AppearanceOverrides.h"
#include "appearance/GlassLook.h"
#include "appearance/MaterialFill.h"
#include "appearance/ThemePainting.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace wrenfold {

namespace {

constexpr double kPadding = 2;
// The glass tint of the framework-drawn plate: opaque white of level 127/255.
constexpr double kGlassTintLevel = 127.0 / 255;

} // namespace

VuzePanelBackdrop::VuzePanelBackdrop(Context context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

VuzeGlassBackdrop VuzePanelBackdrop::makeBackdrop(const VuzeThemeTokens& theme,
                                                  const AppearanceOverrides& overrides, double cornerRadius,
                                                  bool usesLiquidGlass, bool matchesVuzeRefraction) {
    return VuzeGlassBackdrop{overrides.resolvedPanelMaterial(theme.panelMaterial),
                             usesLiquidGlass,
                             cornerRadius,
                             overrides.resolvedPanelSaturation(theme.panelBackdropSaturation),
                             overrides.isPanelThicknessEnabled() && theme.hasPanelInnerEdge(),
                             matchesVuzeRefraction};
}

void VuzePanelBackdrop::configure(const VuzeThemeTokens& theme, ColorScheme scheme, double cornerRadius,
                                  bool usesLiquidGlass, bool matchesVuzeRefraction) {
    VuzeGlassBackdrop backdrop =
        makeBackdrop(theme, context_.overrides, cornerRadius, usesLiquidGlass, matchesVuzeRefraction);
    // The same backdrop paints the same pixels: only a change draws it again, and the strip over it.
    if (backdrop == backdrop_ && scheme == scheme_) {
        return;
    }
    backdrop_ = backdrop;
    scheme_ = scheme;
    update();
}

VuzeGlassBackdrop::Body VuzePanelBackdrop::body() const {
    return backdrop_.body(context_.look);
}

bool VuzePanelBackdrop::isPaddedAndClipped() const {
    return !(backdrop_.usesLiquidGlass && context_.look.resolvedSystemGlassVariant);
}

QColor VuzePanelBackdrop::materialColour(const VuzeGlassBackdrop::Body& shown) const {
    const MaterialFill fill =
        MaterialFill::of(backdrop_.material, scheme_).saturated(shown.saturationEffect.value_or(1));
    return rgbColor(fill.colour, fill.opacity);
}

bool VuzePanelBackdrop::isBetweenTheCorners(const QRect& area) const {
    // The corners' arcs, and a pixel for their antialiased edge.
    const int corner = static_cast<int>(std::ceil(backdrop_.cornerRadius)) + 1;
    return rect().adjusted(corner, 0, -corner, 0).contains(area);
}

void VuzePanelBackdrop::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The report says what shows: a panel that asks for glass on a system without it shows a material.
    const bool showsGlass = body().kind != VuzeGlassBackdrop::Body::Kind::material;
    if (std::optional<std::string> line = context_.look.compositeReport(showsGlass)) {
        context_.printLine(*line);
    }
    for (const std::string& line : context_.overrides.panelOverrideReport(
             backdrop_.material, backdrop_.thicknessEnabled, backdrop_.saturation)) {
        context_.printLine(line);
    }
}

void VuzePanelBackdrop::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());
    const double radius = backdrop_.cornerRadius;
    const VuzeGlassBackdrop::Body shown = body();
    if (shown.kind == VuzeGlassBackdrop::Body::Kind::material && isBetweenTheCorners(event->rect())) {
        // The rounded clip takes every pixel between the corners whole, and making it costs more than the
        // fill for the chip-wide repaints of a change.
        painter.fillRect(frame, materialColour(shown));
        return;
    }
    QPainterPath clip;
    clip.addRoundedRect(frame, radius, radius);
    if (isPaddedAndClipped()) {
        painter.setClipPath(clip);
    }
    const QRectF area =
        isPaddedAndClipped() ? frame.adjusted(-kPadding, -kPadding, kPadding, kPadding) : frame;
    if (shown.kind == VuzeGlassBackdrop::Body::Kind::material) {
        painter.fillRect(area, materialColour(shown));
        return;
    }
    // Glass where the platform draws none itself: the plate's clear tint and white overlay.
    const auto& configuration = context_.look.configuration;
    painter.fillPath(clip, rgbColor({1, 1, 1}, configuration.whiteOverlayOpacity));
    painter.fillPath(
        clip, rgbColor({kGlassTintLevel, kGlassTintLevel, kGlassTintLevel}, configuration.clearTintOpacity));
}

} // namespace wrenfold
