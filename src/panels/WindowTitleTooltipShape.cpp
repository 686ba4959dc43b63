#include "panels/WindowTitleTooltipShape.h"

#include "platform/ui/UiFont.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace wrenfold {

const WindowTitleTooltipStyle& WindowTitleTooltipStyle::standard() {
    static const WindowTitleTooltipStyle style;
    return style;
}

QPainterPath windowTitleTooltipPath(const QRectF& rect, const WindowTitleTooltipStyle& style, double inset) {
    const QRectF area = rect.adjusted(inset, inset, -inset, -inset);
    const QRectF body(area.left(), area.top(), area.width(), std::max(area.height() - style.tailHeight, 0.0));
    const double r = std::min(body.height() * 0.5, style.cornerRadius);
    const double h = std::min(body.width(), style.tailWidth) * 0.5;
    const double m = body.center().x();
    const double b = body.bottom();
    const double middle = body.center().y();
    QPainterPath path;
    path.moveTo(body.right() - r, b);
    // Angles in degrees, counter-clockwise on screen: the right end from its bottom through its rightmost
    // point to its top, then the left end from its top through its leftmost point to its bottom.
    path.arcTo(QRectF(body.right() - 2 * r, middle - r, 2 * r, 2 * r), -90, 180);
    path.lineTo(body.left() + r, body.top());
    path.arcTo(QRectF(body.left(), middle - r, 2 * r, 2 * r), 90, 180);
    path.lineTo(m - h, b);
    path.quadTo(QPointF(m - 0.83 * h, b + 0.05 * style.tailHeight),
                QPointF(m - style.tailShoulderHalfWidth, b + style.tailShoulderDepth));
    path.lineTo(m - style.tailTipHalfWidth, b + style.tailTipDepth);
    // The control point mirrors the tip's start about the tail's bottom, so the curve's lowest point is
    // exactly on it.
    path.quadTo(QPointF(m, 2 * (b + style.tailHeight) - (b + style.tailTipDepth)),
                QPointF(m + style.tailTipHalfWidth, b + style.tailTipDepth));
    path.lineTo(m + style.tailShoulderHalfWidth, b + style.tailShoulderDepth);
    path.quadTo(QPointF(m + 0.83 * h, b + 0.05 * style.tailHeight), QPointF(m + h, b));
    path.closeSubpath();
    return path;
}

QSizeF measureTooltipTitle(const QString& title, double fontSize, double maximumWidth) {
    const QFontMetricsF metrics(platform::ui::UiFont::font(fontSize, QFont::Normal));
    return {std::min(maximumWidth, std::ceil(metrics.horizontalAdvance(title))), std::ceil(metrics.height())};
}

} // namespace wrenfold
