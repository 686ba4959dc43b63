#include "panels/DrawerPlateView.h"

#include "appearance/ThemePainting.h"

#include <QPainter>
#include <QPainterPath>

namespace wrenfold {
namespace {

constexpr double kMargin = 40;
constexpr double kCornerRadius = 16;
constexpr double kArrowWidth = 18;
constexpr double kArrowHeight = 8;

} // namespace

DrawerPlateView::DrawerPlateView(ColorScheme scheme, QWidget* parent) : QWidget(parent), scheme_(scheme) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void DrawerPlateView::setArrowOffset(double offsetFromCenter) {
    if (offsetFromCenter == arrowOffset_)
        return;
    arrowOffset_ = offsetFromCenter;
    update();
}

void DrawerPlateView::paintEvent(QPaintEvent*) {
    const QRectF plate = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (plate.isEmpty())
        return;
    const VuzeThemeTokens& theme = VuzeThemeTokens::forColorScheme(scheme_);
    QPainterPath outline;
    outline.addRoundedRect(plate, kCornerRadius, kCornerRadius);
    // The arrow hangs from the plate's bottom edge towards the capsule, kept clear of the corners.
    const double limit = plate.width() / 2 - kCornerRadius - kArrowWidth / 2;
    const double x = plate.center().x() + std::clamp(arrowOffset_, -limit, limit);
    QPainterPath arrow;
    arrow.moveTo(x - kArrowWidth / 2, plate.bottom() - 1);
    arrow.lineTo(x, plate.bottom() + kArrowHeight);
    arrow.lineTo(x + kArrowWidth / 2, plate.bottom() - 1);
    arrow.closeSubpath();
    outline = outline.united(arrow);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = scheme_ == ColorScheme::dark;
    painter.fillPath(outline, dark ? QColor(40, 40, 44, 230) : QColor(246, 246, 248, 230));
    painter.setPen(QPen(QBrush(panelRimGradient(theme, plate)), theme.panelRimLineWidth));
    painter.drawPath(outline);
}

} // namespace wrenfold
