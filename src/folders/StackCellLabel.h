#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <string>

class QPainter;
class QColor;

namespace wrenfold {

// The one-line label under a grid cell: shown whole while it fits the cell's width (even past the label
// width), else cut in the middle to the label width. Drawn in the bundled UI font. A command's label ("Open
// in PCManFM") is no name to cut in the middle: it first shrinks to fit, by up to three points, and only then
// is cut at its end.
struct StackCellLabel {
    double cellWidth = 128;
    double labelWidth = 120;
    double labelHeight = 16;
    double labelSize = 13;
    bool isCommand = false;

    QFont font() const;
    // The font `text` is drawn in: a command's shrunk to fit.
    QFont font(const std::string& text) const;
    bool fitsOnOneLine(const std::string& text) const;
    // The text as drawn: whole, or middle-truncated with an ellipsis.
    QString shownText(const std::string& text) const;
    // The frame the text is centred in, its top at `top` under a cell starting at `cellLeft`.
    QRectF frame(double cellLeft, double top, const std::string& text) const;
    void paint(QPainter& painter, double cellLeft, double top, const std::string& text,
               const QColor& color) const;
};

} // namespace wrenfold
