#include "panels/UnsmoothedLabel.h"

#include "platform/ui/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>

namespace wrenfold {

bool UnsmoothedLabel::apply(const QString& title, double fontSize, const VuzeTint& tint) {
    QFont font = platform::ui::UiFont::font(fontSize, QFont::Normal);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
    const int level = tint.base == VuzeTintBase::white ? 255 : 0;
    QColor color(level, level, level);
    color.setAlphaF(static_cast<float>(tint.opacity));
    if (title == title_ && font == font_ && color == color_)
        return false;
    title_ = title;
    font_ = font;
    color_ = color;
    return true;
}

void UnsmoothedLabel::paint(QPainter& painter, const QRectF& bounds) const {
    painter.save();
    painter.setFont(font_);
    painter.setPen(color_);
    const QString shown = QFontMetricsF(font_).elidedText(title_, Qt::ElideRight, bounds.width());
    painter.drawText(bounds, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter.restore();
}

} // namespace wrenfold
