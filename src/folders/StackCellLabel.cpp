#include "folders/StackCellLabel.h"

#include "platform/ui/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace wrenfold {

QFont StackCellLabel::font() const {
    return platform::ui::UiFont::font(labelSize);
}

QFont StackCellLabel::font(const std::string& text) const {
    QFont shown = font();
    if (!isCommand)
        return shown;
    const QString full = QString::fromStdString(text);
    for (double size = labelSize; size >= labelSize - 3; size -= 0.5) {
        shown = platform::ui::UiFont::font(size);
        if (QFontMetricsF(shown).horizontalAdvance(full) <= cellWidth)
            break;
    }
    return shown;
}

bool StackCellLabel::fitsOnOneLine(const std::string& text) const {
    return QFontMetricsF(font(text)).horizontalAdvance(QString::fromStdString(text)) <= cellWidth;
}

QString StackCellLabel::shownText(const std::string& text) const {
    const QString full = QString::fromStdString(text);
    if (fitsOnOneLine(text))
        return full;
    return QFontMetricsF(font(text))
        .elidedText(full, isCommand ? Qt::ElideRight : Qt::ElideMiddle, labelWidth);
}

QRectF StackCellLabel::frame(double cellLeft, double top, const std::string& text) const {
    const double width = fitsOnOneLine(text) ? cellWidth : labelWidth;
    return {cellLeft + (cellWidth - width) / 2, top, width, labelHeight};
}

void StackCellLabel::paint(QPainter& painter, double cellLeft, double top, const std::string& text,
                           const QColor& color) const {
    painter.save();
    painter.setFont(font(text));
    painter.setPen(color);
    painter.drawText(frame(cellLeft, top, text), Qt::AlignCenter | Qt::TextSingleLine, shownText(text));
    painter.restore();
}

} // namespace wrenfold
