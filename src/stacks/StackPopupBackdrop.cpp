#include "stacks/StackPopupBackdrop.h"

#include "appearance/ThemePainting.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>

namespace wrenfold {

namespace {

// The frosted materials this platform stands in with: the light pop-over and the dark heads-up plate.
QColor plateFill(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? QColor(38, 38, 40, 240) : QColor(244, 244, 246, 245);
}

} // namespace

StackPopupBackdrop::StackPopupBackdrop(QWidget* content, ColorScheme scheme, QWidget* parent)
    : QWidget(parent), scheme_(scheme) {
    setAttribute(Qt::WA_TranslucentBackground);
    setContent(content);
}

QPainterPath StackPopupBackdrop::shape(platform::Size plateSize, double arrowCenterX) {
    const double w = plateSize.width;
    const double h = plateSize.height;
    const double r = std::min(kCornerRadius, std::min(w, h) / 2);
    // The tip keeps the arrow reach from both sides; a narrow plate has it in the middle.
    const double x = w > 84 ? std::min(std::max(42.0, arrowCenterX), w - 42) : w / 2;
    QPainterPath path;
    path.moveTo(r, 0);
    path.arcTo(w - 2 * r, 0, 2 * r, 2 * r, 90, -90);
    path.arcTo(w - 2 * r, h - 2 * r, 2 * r, 2 * r, 0, -90);
    // The arrow's sides run at 45 degrees from a 19.5-point base, with fillets onto the bottom edge and a
    // rounded tip about 8 points down.
    path.lineTo(x + 9.75 + 5, h);
    path.quadTo(x + 9.75, h, x + 9.75 - 3.5, h + 3.5);
    path.lineTo(x + 2.5, h + 7.25);
    path.quadTo(x, h + 9.75, x - 2.5, h + 7.25);
    path.lineTo(x - 9.75 + 3.5, h + 3.5);
    path.quadTo(x - 9.75, h, x - 9.75 - 5, h);
    path.arcTo(0, h - 2 * r, 2 * r, 2 * r, 270, -90);
    path.arcTo(0, 0, 2 * r, 2 * r, 180, -90);
    path.closeSubpath();
    return path;
}

platform::Size StackPopupBackdrop::panelSize(platform::Size plateSize) {
    return {plateSize.width + 2 * kMargin, plateSize.height + 2 * kMargin + kArrowStrip};
}

void StackPopupBackdrop::setContent(QWidget* content) {
    if (content_ == content)
        return;
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->show();
    }
    placeContent();
}

void StackPopupBackdrop::setPlateSize(platform::Size plateSize) {
    if (plateSize == plateSize_)
        return;
    plateSize_ = plateSize;
    placeContent();
    update();
}

void StackPopupBackdrop::setArrowOffset(double offset) {
    if (offset == arrowOffset_)
        return;
    arrowOffset_ = offset;
    update();
}

void StackPopupBackdrop::resizeEvent(QResizeEvent*) {
    placeContent();
}

void StackPopupBackdrop::placeContent() {
    if (content_)
        content_->setGeometry(QRectF(kMargin, kMargin, plateSize_.width, plateSize_.height).toRect());
}

void StackPopupBackdrop::paintEvent(QPaintEvent*) {
    if (plateSize_.width <= 0 || plateSize_.height <= 0)
        return;
    const auto& theme = VuzeThemeTokens::forColorScheme(scheme_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kMargin, kMargin);
    const QPainterPath outline = shape(plateSize_, plateSize_.width / 2 + arrowOffset_);

    // A soft shadow under the plate: rings of the outline, fainter as they spread.
    const VuzeShadow& shadow = theme.stackPopupShadow;
    constexpr int kRings = 6;
    painter.save();
    painter.translate(0, shadow.y);
    for (int ring = kRings; ring >= 1; --ring) {
        QPainterPathStroker stroker;
        stroker.setWidth(shadow.radius * ring / kRings);
        QColor color = tintColor(shadow.tint);
        color.setAlphaF(static_cast<float>(shadow.tint.opacity / kRings / 1.5));
        painter.fillPath(stroker.createStroke(outline).united(outline), color);
    }
    painter.restore();

    painter.fillPath(outline, plateFill(scheme_));
    painter.setPen(QPen(tintColor(theme.stackPopupHairline), 0.5));
    painter.drawPath(outline);
}

} // namespace wrenfold
