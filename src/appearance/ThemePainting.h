#pragma once

#include "appearance/VuzeThemeTokens.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPointer>
#include <QWidget>

class QPainter;
class QPainterPath;
class QRectF;

namespace wrenfold {

// The one place tokens become Qt colours and gradients.
QColor tintColor(const VuzeTint& tint);
QColor rgbColor(const VuzeRGB& rgb, double opacity = 1);

// Top edge to bottom edge of `rect`: `panelRimTop` to `panelRimBottom`.
QLinearGradient panelRimGradient(const VuzeThemeTokens& theme, const QRectF& rect);
// Top to bottom: the rim's top tint for `emphasis`, then `chipPillRimBottom`.
QLinearGradient chipPillRimGradient(const VuzeThemeTokens& theme, const QRectF& rect, double emphasis);
QLinearGradient shelfTileGradient(VuzeShelfTileStyle style, bool highlighted, const QRectF& rect);

// The strip panel's inner highlight (top edge to centre, fading out) and inner shadow (centre to bottom
// edge, fading in), each stroked just inside the rounded rectangle and blurred by its token.
void paintPanelInnerEdgeOverlay(QPainter& painter, const VuzeThemeTokens& theme, const QRectF& rect,
                                double cornerRadius);

// A soft halo around a rounded rectangle: the rectangle filled with `colour`, blurred by `blurRadius`, and
// shown only where the blur spills outside the outline, up to `outset` beyond the rectangle.
void paintOutsideHalo(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& colour,
                      double blurRadius, double outset);

// The drop shadow of `shadow` cast by a shape of `outline`: the outline filled with the shadow's tint, moved
// down by its `y` and blurred by its radius. Painted before the shape itself.
void paintDropShadow(QPainter& painter, const QPainterPath& outline, const VuzeShadow& shadow);

// A pop-up plate's outline: the rounded plate with its arrow hanging from the bottom edge, offset from the
// plate's centre towards what it points at and kept clear of the corners.
QPainterPath popupPlateOutline(const QRectF& plate, double arrowOffset);

// A drop shadow of a token that leaves itself out while its widget renders into a drag carrier snapshot.
class VuzeShadowEffect final : public QGraphicsDropShadowEffect {
public:
    VuzeShadowEffect(const VuzeShadow& shadow, QWidget& target);

protected:
    void draw(QPainter* painter) override;

private:
    QPointer<QWidget> target_;
};

} // namespace wrenfold
