#pragma once

#include "appearance/VuzeThemeTokens.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRectF;

namespace wrenfold {

// One line of text drawn with font smoothing off: grey-scale antialiasing only, never sub-pixel, so light
// text on a translucent dark plate keeps thin, even strokes. Cut at its end with an ellipsis when it does not
// fit. The dark title bubble draws its title with it.
class UnsmoothedLabel {
public:
    // The title in the regular system font of `fontSize`, white or black by the tint's base at its opacity.
    // True when that changed what the label draws.
    bool apply(const QString& title, double fontSize, const VuzeTint& tint);

    const QString& title() const { return title_; }
    const QFont& font() const { return font_; }
    const QColor& color() const { return color_; }

    // Draws the text from the top-left corner of `bounds`, cut to their width.
    void paint(QPainter& painter, const QRectF& bounds) const;

private:
    QString title_;
    QFont font_;
    QColor color_;
};

} // namespace wrenfold
