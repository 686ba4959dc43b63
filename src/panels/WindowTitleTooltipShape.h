#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace wrenfold {

// The title bubble's geometry, in points: a capsule body with a short pointed tail at its bottom centre.
struct WindowTitleTooltipStyle {
    double height = 26;
    double cornerRadius = 13;
    double horizontalPadding = 13;
    double fontSize = 14;
    double tailWidth = 23;
    double tailHeight = 6.5;
    double tailShoulderDepth = 1.6;
    double tailShoulderHalfWidth = 6.6;
    double tailTipDepth = 5.6;
    double tailTipHalfWidth = 1.9;
    // Between the chip's top edge and the bottom of the tail.
    double tipGap = 6.5;
    // The widest text column; longer titles are cut at the end.
    double maximumWidth = 360;
    bool operator==(const WindowTitleTooltipStyle&) const = default;

    static const WindowTitleTooltipStyle& standard();
};

// The bubble's outline in `rect` (y down) inset by `inset` on every side: the body on top, as high as the
// rectangle less the tail, its ends half circles where it is high enough; the tail below its middle, its
// lowest point on the rectangle's bottom edge.
QPainterPath windowTitleTooltipPath(const QRectF& rect, const WindowTitleTooltipStyle& style,
                                    double inset = 0);

// A title's size in the regular system font of `fontSize` on one line: its width rounded up and capped at
// `maximumWidth`, its height rounded up.
QSizeF measureTooltipTitle(const QString& title, double fontSize, double maximumWidth);

} // namespace wrenfold
