#include "appearance/VuzeGlassRim.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

namespace wrenfold {

namespace {

QColor white(double alpha) {
    QColor colour(Qt::white);
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

void fillCorner(QPainter& painter, const QRectF& area, QPointF corner, double radius, double alpha) {
    if (radius <= 0) {
        return;
    }
    QRadialGradient gradient(corner, radius);
    gradient.setColorAt(0, white(alpha));
    gradient.setColorAt(1, white(0));
    painter.fillRect(area, gradient);
}

} // namespace

VuzeGlassRim::VuzeGlassRim(double cornerRadius, const VuzeLiquidGlassConfiguration& configuration,
                           QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), configuration_(configuration) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

void VuzeGlassRim::setCornerRadius(double cornerRadius) {
    if (cornerRadius == cornerRadius_)
        return;
    cornerRadius_ = cornerRadius;
    rim_ = QImage();
    update();
}

void VuzeGlassRim::paintEvent(QPaintEvent* event) {
    // Only the part asked for is drawn, from the whole rim kept between paints: a chip repainted under the
    // rim copies the rim over that chip instead of stroking the plate's lines and corner gradients again.
    const QRect part = event->rect() & rect();
    if (part.isEmpty())
        return;
    const double scale = devicePixelRatioF();
    if (rim_.isNull() || rimSize_ != size() || rim_.devicePixelRatio() != scale)
        renderRim(scale);
    const QRectF source(QPointF(part.topLeft()) * scale, QSizeF(part.size()) * scale);
    QPainter(this).drawImage(QPointF(part.topLeft()), rim_, source);
}

void VuzeGlassRim::renderRim(double scale) {
    rimSize_ = size();
    rim_ = QImage(rimSize_ * scale, QImage::Format_ARGB32_Premultiplied);
    rim_.setDevicePixelRatio(scale);
    rim_.fill(Qt::transparent);
    const QRectF area = QRectF(rect());
    const double w = configuration_.borderLineWidth;
    QPainter painter(&rim_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto stroke = [&](double inset, double alpha) {
        QPen pen(white(alpha), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        const double radius = std::max(0.0, cornerRadius_ - inset);
        painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    };
    stroke(w / 2, configuration_.borderPeakOpacity);
    stroke(1.5 * w, configuration_.borderInnerOpacity);

    // The mask: the edge level everywhere, full strength at two corners, cut at the other two.
    QImage mask(rim_.size(), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(scale);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        const double reach = cornerGradientRadius(cornerRadius_, configuration_);
        maskPainter.fillRect(area, white(configuration_.borderEdgeLevel));
        fillCorner(maskPainter, area, area.topLeft(), reach, 1);
        fillCorner(maskPainter, area, area.bottomRight(), reach, 1);
        maskPainter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        fillCorner(maskPainter, area, area.topRight(), reach, configuration_.borderCornerCut);
        fillCorner(maskPainter, area, area.bottomLeft(), reach, configuration_.borderCornerCut);
    }
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), mask);
}

} // namespace wrenfold
