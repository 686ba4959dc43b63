#include "statusmenu/MenuActionButton.h"

#include "platform/ui/SymbolFont.h"
#include "platform/ui/UiFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace wrenfold {

namespace {

constexpr double kCornerRadius = 6;
constexpr double kIconSize = 11;
constexpr double kIconGap = 5;
constexpr double kPadding = 29;

QFont titleFont() {
    return platform::ui::UiFont::font(13);
}

} // namespace

MenuActionButton::MenuActionButton(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
    setAccessibleName(title);
    setMouseTracking(true);
    resize(92, kHeight);
}

QSize MenuActionButton::sizeHint() const {
    const double titleWidth = QFontMetricsF(titleFont()).horizontalAdvance(title_);
    return {static_cast<int>(std::ceil(titleWidth + kIconSize + kPadding)), kHeight};
}

double MenuActionButton::fillAlpha() const {
    return isPressed_ ? 0.42 : isHovering_ ? 0.30 : 0.16;
}

void MenuActionButton::resetInteraction() {
    setHovering(false);
    setPressed(false);
}

void MenuActionButton::setHovering(bool value) {
    if (value == isHovering_)
        return;
    isHovering_ = value;
    update();
}

void MenuActionButton::setPressed(bool value) {
    if (value == isPressed_)
        return;
    isPressed_ = value;
    update();
}

void MenuActionButton::enterEvent(QEnterEvent*) {
    setHovering(true);
}

void MenuActionButton::leaveEvent(QEvent*) {
    setHovering(false);
}

void MenuActionButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setPressed(true);
}

void MenuActionButton::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        setPressed(rect().contains(event->position().toPoint()));
}

void MenuActionButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    setPressed(false);
    setHovering(inside);
    if (inside && onClick)
        onClick();
}

void MenuActionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(static_cast<float>(fillAlpha()));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(path, fill);
    // Check mark, 5 points, title: centred together.
    const QFont font = titleFont();
    const double titleWidth = QFontMetricsF(font).horizontalAdvance(title_);
    const double left = (width() - (kIconSize + kIconGap + titleWidth)) / 2;
    platform::drawSymbol(painter, "checkmark", QRectF(left, (height() - kIconSize) / 2, kIconSize, kIconSize),
                         accent);
    painter.setFont(font);
    painter.setPen(accent);
    painter.drawText(QRectF(left + kIconSize + kIconGap, 0, titleWidth + 1, height()), Qt::AlignVCenter,
                     title_);
}

} // namespace wrenfold
