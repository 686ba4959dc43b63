#include "folders/StackCellLabel.h"

#include "platform/ui/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace wrenfold {

QFont StackCellLabel::font() const {
    return platform::ui::UiFont::font(labelSize);
}

bool StackCellLabel::fitsOnOneLine(const std::string& text) const {
    return QFontMetricsF(font()).horizontalAdvance(QString::fromStdString(text)) <= cellWidth;
}

QString StackCellLabel::shownText(const std::string& text) const {
    const QString full = QString::fromStdString(text);
    if (fitsOnOneLine(text))
        return full;
    return QFontMetricsF(font()).elidedText(full, Qt::ElideMiddle, labelWidth);
}

QRectF StackCellLabel::frame(double cellLeft, double top, const std::string& text) const {
    const double width = fitsOnOneLine(text) ? cellWidth : labelWidth;
    return {cellLeft + (cellWidth - width) / 2, top, width, labelHeight};
}

void StackCellLabel::paint(QPainter& painter, double cellLeft, double top, const std::string& text,
                           const QColor& color) const {
    painter.save();
    painter.setFont(font());
    painter.setPen(color);
    painter.drawText(frame(cellLeft, top, text), Qt::AlignCenter | Qt::TextSingleLine, shownText(text));
    painter.restore();
}

} // namespace wrenfold
