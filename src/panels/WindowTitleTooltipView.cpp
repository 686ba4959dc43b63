#include "panels/WindowTitleTooltipView.h"

#include "appearance/ThemePainting.h"
#include "platform/ui/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace wrenfold {
namespace {

const WindowTitleTooltipStyle& bubbleStyle() {
    return WindowTitleTooltipStyle::standard();
}

} // namespace

WindowTitleTooltipView::WindowTitleTooltipView(ColorScheme scheme, QWidget* parent)
    : QWidget(parent), scheme_(scheme) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!theme().tooltipTextSmoothing)
        unsmoothed_.emplace();
}

const VuzeThemeTokens& WindowTitleTooltipView::theme() const {
    return VuzeThemeTokens::forColorScheme(scheme_);
}

void WindowTitleTooltipView::setTitle(const QString& title) {
    title_ = title;
    titleSize_ = measureTooltipTitle(title_, bubbleStyle().fontSize, bubbleStyle().maximumWidth);
    if (unsmoothed_)
        unsmoothed_->apply(title_, bubbleStyle().fontSize, theme().tooltipText);
    updateGeometry();
    update();
}

void WindowTitleTooltipView::setColorScheme(ColorScheme scheme) {
    if (scheme == scheme_)
        return;
    scheme_ = scheme;
    if (theme().tooltipTextSmoothing) {
        unsmoothed_.reset();
    } else {
        if (!unsmoothed_)
            unsmoothed_.emplace();
        unsmoothed_->apply(title_, bubbleStyle().fontSize, theme().tooltipText);
    }
    update();
}

QRectF WindowTitleTooltipView::bubbleRect() const {
    const double width = titleSize_.width() + 2 * bubbleStyle().horizontalPadding;
    const double height = bubbleStyle().height + bubbleStyle().tailHeight;
    return {kMargin, QRectF(rect()).bottom() - kMargin - height, width, height};
}

QSize WindowTitleTooltipView::sizeHint() const {
    return QSize(
        static_cast<int>(std::ceil(titleSize_.width() + 2 * bubbleStyle().horizontalPadding + 2 * kMargin)),
        static_cast<int>(std::ceil(bubbleStyle().height + bubbleStyle().tailHeight + 2 * kMargin)));
}

void WindowTitleTooltipView::paintEvent(QPaintEvent*) {
    const QRectF bubble = bubbleRect();
    if (bubble.width() <= 0 || bubble.top() < 0)
        return;
    const VuzeThemeTokens& tokens = theme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = windowTitleTooltipPath(bubble, bubbleStyle());
    // The shadow falls into the transparent margin around the bubble.
    paintDropShadow(painter, outline, tokens.tooltipShadow);
    painter.fillPath(outline, rgbColor(tokens.tooltipPlate, tokens.tooltipPlateOpacity));
    // The rim is stroked inside the outline.
    constexpr double kRimWidth = 0.5;
    QPen rim(tintColor(tokens.tooltipRim), kRimWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    rim.setMiterLimit(10);
    painter.strokePath(windowTitleTooltipPath(bubble, bubbleStyle(), kRimWidth / 2), rim);

    // The text column, centred in the body.
    const QRectF body(bubble.left(), bubble.top(), bubble.width(), bubbleStyle().height);
    const QRectF column(body.center().x() - titleSize_.width() / 2,
                        body.center().y() - titleSize_.height() / 2, titleSize_.width(), titleSize_.height());
    if (unsmoothed_) {
        unsmoothed_->paint(painter, column);
        return;
    }
    const QFont font = platform::ui::UiFont::font(bubbleStyle().fontSize, QFont::Normal);
    painter.setFont(font);
    painter.setPen(tintColor(tokens.tooltipText));
    painter.drawText(column, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(title_, Qt::ElideRight, column.width()));
}

} // namespace wrenfold
