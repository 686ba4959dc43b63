#include "panels/WindowTitleTooltipView.h"

#include "appearance/ThemePainting.h"
#include "platform/ui/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace wrenfold {
namespace {

constexpr double kFontSize = 12;
constexpr double kHorizontalPadding = 10;
constexpr double kHeight = 26;
// A title longer than this is elided in the middle.
constexpr double kMaximumTextWidth = 480;

QFont tooltipFont() {
    return platform::ui::UiFont::font(kFontSize, QFont::Medium);
}

} // namespace

WindowTitleTooltipView::WindowTitleTooltipView(ColorScheme scheme, QWidget* parent)
    : QWidget(parent), scheme_(scheme) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WindowTitleTooltipView::setTitle(const QString& title) {
    title_ = title;
    updateGeometry();
    update();
}

QSize WindowTitleTooltipView::sizeHint() const {
    const double text = std::min(QFontMetricsF(tooltipFont()).horizontalAdvance(title_), kMaximumTextWidth);
    return QSize(static_cast<int>(std::ceil(text + 2 * kHorizontalPadding + 2 * kMargin)),
                 static_cast<int>(kHeight + 2 * kMargin));
}

void WindowTitleTooltipView::paintEvent(QPaintEvent*) {
    const QRectF bubble = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (bubble.isEmpty())
        return;
    const VuzeThemeTokens& theme = VuzeThemeTokens::forColorScheme(scheme_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    const double radius = bubble.height() / 2;
    outline.addRoundedRect(bubble, radius, radius);
    painter.fillPath(outline, rgbColor(theme.tooltipPlate, theme.tooltipPlateOpacity));
    painter.setPen(QPen(tintColor(theme.tooltipRim), 0.5));
    painter.drawPath(outline);
    painter.setFont(tooltipFont());
    painter.setPen(tintColor(theme.tooltipText));
    const QRectF textRect = bubble.adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0);
    painter.drawText(textRect, Qt::AlignCenter,
                     QFontMetricsF(painter.font()).elidedText(title_, Qt::ElideMiddle, textRect.width()));
}

} // namespace wrenfold
