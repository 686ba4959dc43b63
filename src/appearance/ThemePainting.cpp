#include "appearance/ThemePainting.h"

#include "appearance/ViewEnvironment.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wrenfold {

namespace {

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

QLinearGradient verticalGradient(const QRectF& rect, double fromY, double toY, const QColor& from,
                                 const QColor& to) {
    QLinearGradient gradient(QPointF(rect.center().x(), fromY), QPointF(rect.center().x(), toY));
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// Three box passes along each axis approximate a Gaussian of the given radius.
void blur(QImage& image, double radius) {
    const int box = static_cast<int>(std::lround(radius / 1.5));
    if (box < 1) {
        return;
    }
    const int width = image.width();
    const int height = image.height();
    std::vector<QRgb> line;
    const auto pass = [&](int count, int length, auto pixelAt) {
        line.resize(static_cast<std::size_t>(length));
        for (int i = 0; i < count; ++i) {
            for (int repeat = 0; repeat < 3; ++repeat) {
                for (int j = 0; j < length; ++j) {
                    line[static_cast<std::size_t>(j)] = *pixelAt(i, j);
                }
                for (int j = 0; j < length; ++j) {
                    int sum[4] = {0, 0, 0, 0};
                    int n = 0;
                    for (int k = std::max(0, j - box); k <= std::min(length - 1, j + box); ++k, ++n) {
                        const QRgb p = line[static_cast<std::size_t>(k)];
                        sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
                    }
                    *pixelAt(i, j) = qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
                }
            }
        }
    };
    pass(height, width, [&](int y, int x) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
    pass(width, height, [&](int x, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)) + x; });
}

// A layer at the painter's device density, `margin` larger than `rect` on every side, drawn by `draw` in
// the painter's coordinates and then blurred.
template <class Draw>
QImage blurredLayer(QPainter& painter, const QRectF& rect, double margin, double blurRadius, Draw draw) {
    const double scale = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer(((rect.size() + QSizeF(2 * margin, 2 * margin)) * scale).toSize(),
                 QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.translate(margin - rect.x(), margin - rect.y());
        draw(layerPainter);
    }
    blur(layer, blurRadius * scale);
    return layer;
}

void strokeInside(QPainter& painter, const QRectF& rect, double cornerRadius, double lineWidth,
                  double blurRadius, const QLinearGradient& gradient) {
    if (lineWidth <= 0 || rect.isEmpty()) {
        return;
    }
    const double margin = std::ceil(blurRadius * 2) + 1;
    // Drawn at the device's density so the stroke stays sharp on dense screens.
    const QImage layer = blurredLayer(painter, rect, margin, blurRadius, [&](QPainter& layerPainter) {
        const double inset = lineWidth / 2;
        QPen pen(QBrush(gradient), lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        layerPainter.setPen(pen);
        layerPainter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                                     std::max(0.0, cornerRadius - inset),
                                     std::max(0.0, cornerRadius - inset));
    });
    painter.drawImage(QPointF(rect.x() - margin, rect.y() - margin), layer);
}

} // namespace

void paintOutsideHalo(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& colour,
                      double blurRadius, double outset) {
    if (rect.isEmpty() || colour.alpha() == 0) {
        return;
    }
    const double margin = std::ceil(std::max(outset, blurRadius * 2)) + 1;
    const QImage layer = blurredLayer(painter, rect, margin, blurRadius, [&](QPainter& layerPainter) {
        layerPainter.setPen(Qt::NoPen);
        layerPainter.setBrush(colour);
        layerPainter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    });
    // The ring between the outline and `outset` beyond the rectangle, filled even-odd.
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(rect.adjusted(-outset, -outset, outset, outset));
    ring.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.save();
    painter.setClipPath(ring, Qt::IntersectClip);
    painter.drawImage(QPointF(rect.x() - margin, rect.y() - margin), layer);
    painter.restore();
}

void paintDropShadow(QPainter& painter, const QPainterPath& outline, const VuzeShadow& shadow) {
    const QColor colour = tintColor(shadow.tint);
    if (outline.isEmpty() || colour.alpha() == 0)
        return;
    const QPainterPath cast = outline.translated(0, shadow.y);
    const QRectF bounds = cast.boundingRect();
    const double margin = std::ceil(shadow.radius * 2) + 1;
    const QImage layer = blurredLayer(painter, bounds, margin, shadow.radius,
                                      [&](QPainter& layerPainter) { layerPainter.fillPath(cast, colour); });
    painter.drawImage(QPointF(bounds.x() - margin, bounds.y() - margin), layer);
}

QColor tintColor(const VuzeTint& tint) {
    return withAlpha(tint.base == VuzeTintBase::white ? QColor(Qt::white) : QColor(Qt::black), tint.opacity);
}

QColor rgbColor(const VuzeRGB& rgb, double opacity) {
    return withAlpha(QColor::fromRgbF(static_cast<float>(rgb.red), static_cast<float>(rgb.green),
                                      static_cast<float>(rgb.blue)),
                     opacity);
}

QPainterPath popupPlateOutline(const QRectF& plate, double arrowOffset) {
    constexpr double kCornerRadius = 16;
    constexpr double kArrowWidth = 18;
    constexpr double kArrowHeight = 8;
    QPainterPath outline;
    outline.addRoundedRect(plate, kCornerRadius, kCornerRadius);
    const double limit = std::max(plate.width() / 2 - kCornerRadius - kArrowWidth / 2, 0.0);
    const double x = plate.center().x() + std::clamp(arrowOffset, -limit, limit);
    QPainterPath arrow;
    arrow.moveTo(x - kArrowWidth / 2, plate.bottom() - 1);
    arrow.lineTo(x, plate.bottom() + kArrowHeight);
    arrow.lineTo(x + kArrowWidth / 2, plate.bottom() - 1);
    arrow.closeSubpath();
    return outline.united(arrow);
}

QLinearGradient panelRimGradient(const VuzeThemeTokens& theme, const QRectF& rect) {
    return verticalGradient(rect, rect.top(), rect.bottom(), tintColor(theme.panelRimTop),
                            tintColor(theme.panelRimBottom));
}

QLinearGradient chipPillRimGradient(const VuzeThemeTokens& theme, const QRectF& rect, double emphasis) {
    return verticalGradient(rect, rect.top(), rect.bottom(), tintColor(theme.chipPillRimTopTint(emphasis)),
                            tintColor(theme.chipPillRimBottom));
}

QLinearGradient shelfTileGradient(VuzeShelfTileStyle style, bool highlighted, const QRectF& rect) {
    const VuzeGradientStops stops = tileGradient(style, highlighted);
    return verticalGradient(rect, rect.top(), rect.bottom(), rgbColor(stops.top), rgbColor(stops.bottom));
}

void paintPanelInnerEdgeOverlay(QPainter& painter, const VuzeThemeTokens& theme, const QRectF& rect,
                                double cornerRadius) {
    const VuzeTint highlight = theme.panelInnerHighlight;
    const VuzeTint shadow = theme.panelInnerShadow;
    strokeInside(painter, rect, cornerRadius, theme.panelInnerHighlightWidth, theme.panelInnerHighlightBlur,
                 verticalGradient(rect, rect.top(), rect.center().y(), tintColor(highlight),
                                  tintColor({highlight.base, 0})));
    strokeInside(painter, rect, cornerRadius, theme.panelInnerShadowWidth, theme.panelInnerShadowBlur,
                 verticalGradient(rect, rect.center().y(), rect.bottom(), tintColor({shadow.base, 0}),
                                  tintColor(shadow)));
}

VuzeShadowEffect::VuzeShadowEffect(const VuzeShadow& shadow, QWidget& target) : target_(&target) {
    setColor(tintColor(shadow.tint));
    setBlurRadius(shadow.radius);
    setOffset(0, shadow.y);
}

void VuzeShadowEffect::draw(QPainter* painter) {
    if (viewEnvironment(target_.data(), ViewEnvironmentKey::dragCarrierSnapshot)) {
        drawSource(painter);
        return;
    }
    QGraphicsDropShadowEffect::draw(painter);
}

} // namespace wrenfold
