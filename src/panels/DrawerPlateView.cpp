#include "panels/DrawerPlateView.h"

#include "appearance/ThemePainting.h"

#include <QPainter>
#include <QPainterPath>

namespace wrenfold {
namespace {

constexpr double kMargin = 40;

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
    const QPainterPath outline = popupPlateOutline(plate, arrowOffset_);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = scheme_ == ColorScheme::dark;
    painter.fillPath(outline, dark ? QColor(40, 40, 44, 230) : QColor(246, 246, 248, 230));
    painter.setPen(QPen(QBrush(panelRimGradient(theme, plate)), theme.panelRimLineWidth));
    painter.drawPath(outline);
}

} // namespace wrenfold
