#include "statusmenu/TaskbarSizeMenuItemView.h"

#include "platform/ui/SecondaryText.h"
#include "platform/ui/UiFont.h"
#include "statusmenu/MenuTrackingSlider.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {

QLabel* makeLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(QCoreApplication::translate("StatusMenu", text), parent);
    label->setFont(platform::ui::UiFont::font(9));
    label->setAlignment(Qt::AlignCenter);
    platform::ui::useSecondaryTextColor(*label);
    return label;
}

} // namespace

TaskbarSizeMenuItemView::TaskbarSizeMenuItemView(const QString& accessibilityLabel, QWidget* parent)
    : QWidget(parent), small_(makeLabel("Small", this)), large_(makeLabel("Large", this)),
      slider_(new MenuTrackingSlider(this)) {
    slider_->setRange(kMinimum, kMaximum);
    slider_->setAccessibleName(accessibilityLabel);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        const int height = heightForValue(value);
        slider_->setDisplayString(QString::number(height));
        if (onHeightChange)
            onHeightChange(height);
    });
    slider_->onTrackingStarted = [this] {
        if (onEditingChanged)
            onEditingChanged(true);
    };
    slider_->onTrackingEnded = [this] {
        if (onEditingChanged)
            onEditingChanged(false);
    };
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    layoutParts();
    setHeight(kFallback);
}

int TaskbarSizeMenuItemView::heightForValue(double value) {
    if (!std::isfinite(value))
        return kFallback;
    return static_cast<int>(std::clamp(std::round(value), double{kMinimum}, double{kMaximum}));
}

void TaskbarSizeMenuItemView::setHeight(double height) {
    const int value = heightForValue(height);
    const QSignalBlocker blocker(slider_);
    slider_->setValue(value);
    slider_->setDisplayString(QString::number(value));
}

void TaskbarSizeMenuItemView::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void TaskbarSizeMenuItemView::layoutParts() {
    const int w = width();
    const int h = height();
    const int labelWidth = std::max(std::max(small_->sizeHint().width(), large_->sizeHint().width()) + 6, 34);
    // From the bottom-left corner, as the menu's rows are laid out; centred rows read the same either way.
    small_->setGeometry(28, (h - 12) / 2, labelWidth, 12);
    const int sliderWidth = std::max(w - 42 - 2 * labelWidth, 0);
    slider_->setGeometry(28 + labelWidth, (h - 20) / 2, sliderWidth, 20);
    large_->setGeometry(28 + labelWidth + sliderWidth, (h - 12) / 2, labelWidth, 12);
}

} // namespace wrenfold
