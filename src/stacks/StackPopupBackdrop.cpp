#include "stacks/StackPopupBackdrop.h"

#include "appearance/ThemePainting.h"
#include "stacks/StackPopupChrome.h"

#include <QGraphicsEffect>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wrenfold {

namespace {

// One pass of a box blur of the alpha channel along rows (`horizontal`) or columns.
void boxBlur(QImage& image, int radius, bool horizontal) {
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    std::vector<int> values(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> QRgb& {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(horizontal ? line : i));
            return row[horizontal ? i : line];
        };
        for (int i = 0; i < length; ++i)
            values[static_cast<std::size_t>(i)] = qAlpha(at(i));
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += i >= 0 && i < length ? values[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            const int alpha = sum / (2 * radius + 1);
            at(i) = qRgba(0, 0, 0, alpha);
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            sum -= leaving >= 0 ? values[static_cast<std::size_t>(leaving)] : 0;
            sum += entering < length ? values[static_cast<std::size_t>(entering)] : 0;
        }
    }
}

// Scales a widget's whole drawing, its children's included, about one point.
class GrowthEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;
    double scale = 1;
    QPointF origin;

protected:
    void draw(QPainter* painter) override {
        if (scale >= 1) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(origin);
        painter->scale(scale, scale);
        painter->translate(-origin);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }
};

} // namespace

StackPopupBackdrop::StackPopupBackdrop(QWidget* content, ColorScheme scheme, QWidget* parent)
    : QWidget(parent), scheme_(scheme) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(&arrow_, &StackPopupArrowModel::changed, this, qOverload<>(&QWidget::update));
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

QColor StackPopupBackdrop::materialFill(ColorScheme scheme) {
    return scheme == ColorScheme::dark ? QColor(38, 38, 40, 240) : QColor(244, 244, 246, 245);
}

platform::Size StackPopupBackdrop::panelSize(platform::Size plateSize) {
    return {plateSize.width + 2 * kMargin, plateSize.height + 2 * kMargin + kArrowStrip};
}

std::vector<platform::Rect> StackPopupBackdrop::inputArea() const {
    // Just below the plate's bottom edge, which would otherwise count as part of the arrow's box.
    QPainterPath below;
    below.addRect(QRectF(0, plateSize_.height + 0.5, plateSize_.width, kArrowStrip + 2));
    const QRectF arrow =
        shape(plateSize_, plateSize_.width / 2 + arrow_.offsetFromCenter()).intersected(below).boundingRect();
    std::vector<platform::Rect> area{{kMargin, kMargin, plateSize_.width, plateSize_.height}};
    if (!arrow.isEmpty())
        area.emplace_back(kMargin + arrow.x(), kMargin + plateSize_.height, arrow.width(),
                          arrow.bottom() - plateSize_.height);
    return area;
}

void StackPopupBackdrop::setContent(QWidget* content) {
    if (content_ == content)
        return;
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->show();
        if (auto* chrome = dynamic_cast<StackPopupChrome*>(content_.data()))
            chrome->setArrow(&arrow_);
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
    arrow_.setOffsetFromCenter(offset);
}

void StackPopupBackdrop::setGrowth(double scale, QPointF origin) {
    auto* effect = dynamic_cast<GrowthEffect*>(graphicsEffect());
    if (!effect && scale >= 1)
        return;
    if (!effect) {
        effect = new GrowthEffect;
        setGraphicsEffect(effect);
    }
    growth_ = scale;
    effect->scale = scale;
    effect->origin = origin;
    effect->update();
}

void StackPopupBackdrop::resizeEvent(QResizeEvent*) {
    placeContent();
}

void StackPopupBackdrop::placeContent() {
    if (content_)
        content_->setGeometry(QRectF(kMargin, kMargin, plateSize_.width, plateSize_.height).toRect());
}

void StackPopupBackdrop::setScheme(ColorScheme scheme) {
    if (scheme == scheme_)
        return;
    scheme_ = scheme;
    // The shadow's colour comes with the scheme.
    shadowCache_ = {};
    update();
}

// The plate's drop shadow over the whole panel: the outline moved down, blurred three times by a third of the
// shadow's radius (close to a Gaussian), in the shadow's colour. Kept until the outline or size changes.
const QImage& StackPopupBackdrop::shadow(const QPainterPath& outline, const VuzeShadow& token) {
    if (shadowCache_.size() == size() && shadowOutline_ == outline)
        return shadowCache_;
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(kMargin, kMargin + token.y);
        painter.fillPath(outline, Qt::black);
    }
    const int radius = std::max(1, static_cast<int>(std::lround(token.radius / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, radius, true);
        boxBlur(image, radius, false);
    }
    const QColor color = tintColor(token.tint);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgba(color.red(), color.green(), color.blue(),
                           static_cast<int>(qAlpha(row[x]) * token.tint.opacity));
    }
    shadowCache_ = std::move(image);
    shadowOutline_ = outline;
    return shadowCache_;
}

void StackPopupBackdrop::paintEvent(QPaintEvent*) {
    if (plateSize_.width <= 0 || plateSize_.height <= 0)
        return;
    const auto& theme = VuzeThemeTokens::forColorScheme(scheme_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(kMargin, kMargin);
    const QPainterPath outline = shape(plateSize_, plateSize_.width / 2 + arrow_.offsetFromCenter());

    painter.drawImage(QPointF(-kMargin, -kMargin), shadow(outline, theme.stackPopupShadow));
    painter.fillPath(outline, materialFill(scheme_));
    painter.setPen(QPen(tintColor(theme.stackPopupHairline), 0.5));
    painter.drawPath(outline);
}

} // namespace wrenfold
