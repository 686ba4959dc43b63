#include "platform/ui/SecondaryText.h"

#include <QPalette>
#include <QWidget>

namespace wrenfold::platform::ui {

QColor secondaryTextColor(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.55f);
    return color;
}

void useSecondaryTextColor(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, secondaryTextColor(palette));
    widget.setPalette(palette);
}

} // namespace wrenfold::platform::ui
