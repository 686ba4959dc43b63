#include "statusmenu/MenuTrackingSlider.h"

namespace wrenfold {

MenuTrackingSlider::MenuTrackingSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    connect(this, &QSlider::sliderPressed, this, [this] {
        if (onTrackingStarted)
            onTrackingStarted();
    });
    connect(this, &QSlider::sliderReleased, this, [this] {
        if (onTrackingEnded)
            onTrackingEnded();
    });
}

void MenuTrackingSlider::setDisplayString(const QString& text) {
    displayString_ = text;
    setAccessibleDescription(text);
}

} // namespace wrenfold
