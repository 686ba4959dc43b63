#include "appearance/VuzeGlassRim.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {

QColor rimWhite(double alpha) {
    QColor colour(Qt::white);
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

void fillCorner(QPainter& painter, const QRectF& area, QPointF corner, double radius, double alpha) {
    if (radius <= 0) {
        return;
    }
    QRadialGradient gradient(corner, radius);
    gradient.setColorAt(0, rimWhite(alpha));
    gradient.setColorAt(1, rimWhite(0));
    painter.fillRect(area, gradient);
}

// The grain the drawn rim is cut into: a run of these cells holding a lit pixel is kept, the rest is dropped.
constexpr int kCellWidth = 16;
constexpr int kCellHeight = 4;

bool anyLit(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(row + area.left(), row + area.right() + 1, [](QRgb pixel) { return pixel != 0; }))
            return true;
    }
    return false;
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
    rim_.clear();
    rimKept_ = false;
    update();
}

std::size_t VuzeGlassRim::keptBytes() const {
    std::size_t bytes = 0;
    for (const Piece& piece : rim_)
        bytes += static_cast<std::size_t>(piece.pixels.sizeInBytes());
    return bytes;
}

void VuzeGlassRim::paintEvent(QPaintEvent* event) {
    // Only the part asked for is drawn, from the rim kept between paints: a chip repainted under the
    // rim copies the rim over that chip instead of stroking the plate's lines and corner gradients again.
    const QRect part = event->rect() & rect();
    if (part.isEmpty())
        return;
    const double scale = devicePixelRatioF();
    if (!rimKept_ || rimSize_ != size() || rimScale_ != scale)
        renderRim(scale, keptColumns(scale));
    const QRectF source(QPointF(part.topLeft()) * scale, QSizeF(part.size()) * scale);
    QPainter painter(this);
    for (const Piece& piece : rim_) {
        const QRectF shown = source & QRectF(piece.area);
        if (!shown.isEmpty())
            painter.drawImage(shown.topLeft() / scale, piece.pixels, shown.translated(-piece.area.topLeft()));
    }
}

int VuzeGlassRim::keptColumns(double scale) const {
    // At a whole scale the part drawn again starts on a pixel edge of both the points and the cells.
    if (!rimKept_ || rimScale_ != scale || scale < 1 || scale != std::floor(scale) ||
        rimSize_.height() != height())
        return 0;
    const int cornerReach =
        static_cast<int>(
            std::ceil(std::max(cornerRadius_, cornerGradientRadius(cornerRadius_, configuration_)) * scale)) +
        2;
    const int step = kCellWidth * static_cast<int>(scale);
    const int narrower = static_cast<int>(std::min(rimSize_.width(), width()) * scale);
    const int kept = (narrower - cornerReach) / step * step;
    // The leading corners lie wholly in the kept part, so the part drawn again needs only the trailing ones.
    return kept >= cornerReach ? kept : 0;
}

void VuzeGlassRim::renderRim(double scale, int from) {
    if (from == 0)
        ++wholeDrawings_;
    std::vector<Piece> kept;
    for (const Piece& piece : rim_) {
        const QRect part = piece.area & QRect(0, piece.area.y(), from, piece.area.height());
        if (!part.isEmpty())
            kept.push_back({part, part == piece.area
                                      ? piece.pixels
                                      : piece.pixels.copy(part.translated(-piece.area.topLeft()))});
    }
    rim_ = std::move(kept);
    rimSize_ = size();
    rimScale_ = scale;
    rimKept_ = true;
    QImage whole(rimSize_ * scale, QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(scale);
    whole.fill(Qt::transparent);
    const QRectF area = QRectF(rect());
    // In points (`from` is kept only at a whole scale); the whole rim when drawn whole.
    const int keptPoints = from > 0 ? from / static_cast<int>(scale) : 0;
    const QRect redrawn(keptPoints, 0, width() - keptPoints, height());
    const double w = configuration_.borderLineWidth;
    QPainter painter(&whole);
    painter.setRenderHint(QPainter::Antialiasing);
    if (from > 0)
        painter.setClipRect(redrawn);
    painter.setBrush(Qt::NoBrush);
    const auto stroke = [&](double inset, double alpha) {
        QPen pen(rimWhite(alpha), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        const double radius = std::max(0.0, cornerRadius_ - inset);
        painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    };
    stroke(w / 2, configuration_.borderPeakOpacity);
    stroke(1.5 * w, configuration_.borderInnerOpacity);

    // The mask: the edge level everywhere, full strength at two corners, cut at the other two.
    QImage mask(whole.size(), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(scale);
    mask.fill(Qt::transparent);
    {
        QPainter maskPainter(&mask);
        const double reach = cornerGradientRadius(cornerRadius_, configuration_);
        // The gradients fill whole rows, whose pixels the toolkit works out from the row's start: the
        // trailing corners' pixels come out as in a whole drawing only that way. The leading corners'
        // gradients end before the part drawn again.
        maskPainter.fillRect(from > 0 ? QRectF(redrawn) : area, rimWhite(configuration_.borderEdgeLevel));
        if (from == 0)
            fillCorner(maskPainter, area, area.topLeft(), reach, 1);
        fillCorner(maskPainter, area, area.bottomRight(), reach, 1);
        maskPainter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        fillCorner(maskPainter, area, area.topRight(), reach, configuration_.borderCornerCut);
        if (from == 0)
            fillCorner(maskPainter, area, area.bottomLeft(), reach, configuration_.borderCornerCut);
    }
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), mask);
    painter.end();

    // Kept in runs of lit cells along each band of rows: the bands along the top and bottom edges whole, the
    // bands between them only at the corners' arcs and the sides.
    const int width = whole.width();
    for (int top = 0; top < whole.height(); top += kCellHeight) {
        const int rows = std::min(kCellHeight, whole.height() - top);
        int runStart = -1;
        // One step past the last cell closes a run that reaches the right edge.
        for (int left = from; left < width + kCellWidth; left += kCellWidth) {
            const bool lit =
                left < width && anyLit(whole, QRect(left, top, std::min(kCellWidth, width - left), rows));
            if (lit && runStart < 0)
                runStart = left;
            if (!lit && runStart >= 0) {
                const QRect run(runStart, top, std::min(left, width) - runStart, rows);
                QImage pixels = whole.copy(run);
                pixels.setDevicePixelRatio(scale);
                rim_.push_back({run, std::move(pixels)});
                runStart = -1;
            }
        }
    }
}

} // namespace wrenfold
