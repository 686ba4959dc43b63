#include "statusmenu/EndpointDotView.h"

#include <QPainter>

namespace wrenfold {

EndpointDotView::EndpointDotView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EndpointDotView::setOn(bool on) {
    if (on == isOn_)
        return;
    isOn_ = on;
    update();
}

void EndpointDotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    QColor tertiary = palette().color(QPalette::WindowText);
    tertiary.setAlphaF(0.3f);
    painter.setBrush(isOn_ ? accent : QColor(Qt::transparent));
    painter.setPen(QPen(isOn_ ? accent : tertiary, 1.5));
    painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
}

} // namespace wrenfold
