#include "statusmenu/PreferenceSliderMenuItemView.h"

#include "platform/ui/SecondaryText.h"
#include "platform/ui/UiFont.h"
#include "statusmenu/EndpointDotView.h"
#include "statusmenu/MenuTrackingSlider.h"
#include "statusmenu/NativeVuzeDelayPresentation.h"
#include "stores/AppSettingsStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

namespace wrenfold {

namespace {

constexpr int kLastStep = 31;

QLabel* makeLabel(const QString& text, double points, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(platform::ui::UiFont::font(points));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// From the row's own colours, so an earlier tint never carries over.
void tint(QLabel& label, bool accent) {
    const QPalette& row = label.parentWidget()->palette();
    QColor accentColor = row.color(QPalette::Highlight);
    accentColor.setAlphaF(0.7f);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, accent ? accentColor : platform::ui::secondaryTextColor(row));
    label.setPalette(palette);
}

} // namespace

PreferenceSliderMenuItemView::PreferenceSliderMenuItemView(const QString& accessibilityTitle, QWidget* parent)
    : QWidget(parent), accessibilityTitle_(accessibilityTitle), leftDot_(new EndpointDotView(this)),
      rightDot_(new EndpointDotView(this)), delayLabel_(makeLabel({}, 11, this)),
      leftLabel_(makeLabel(QCoreApplication::translate("StatusMenu", "Always"), 9, this)),
      rightLabel_(makeLabel(QCoreApplication::translate("StatusMenu", "Never"), 9, this)),
      slider_(new MenuTrackingSlider(this)) {
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    platform::ui::useSecondaryTextColor(*delayLabel_);
    slider_->setRange(0, kLastStep);
    connect(slider_, &QSlider::valueChanged, this, [this](int step) {
        refresh();
        if (onStepChange)
            onStepChange(step);
    });
    slider_->onTrackingStarted = [this] {
        if (onTrackingChanged)
            onTrackingChanged(true);
    };
    slider_->onTrackingEnded = [this] {
        if (onTrackingChanged)
            onTrackingChanged(false);
    };
    refresh();
    layoutParts();
}

void PreferenceSliderMenuItemView::setDelay(double delay) {
    const QSignalBlocker blocker(slider_);
    // A delay that is not a number reads as off, as the store's conversion has it.
    slider_->setValue(std::clamp(AppSettingsStore::sliderStep(delay), 0, kLastStep));
    refresh();
}

void PreferenceSliderMenuItemView::refresh() {
    const int step = slider_->value();
    displayString_ = QString::fromStdString(NativeVuzeDelayPresentation::label(step));
    delay_ = AppSettingsStore::autoHideDelay(step);
    delayLabel_->setText(displayString_);
    delayLabel_->setVisible(step != 0 && step != kLastStep);
    leftDot_->setOn(step == 0);
    rightDot_->setOn(step == kLastStep);
    tint(*leftLabel_, step == 0);
    tint(*rightLabel_, step == kLastStep);
    setAccessibleName(accessibilityTitle_ + QStringLiteral("，") + displayString_);
    setAccessibleDescription(displayString_);
    slider_->setDisplayString(displayString_);
}

void PreferenceSliderMenuItemView::resizeEvent(QResizeEvent*) {
    layoutParts();
}

void PreferenceSliderMenuItemView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void PreferenceSliderMenuItemView::layoutParts() {
    // The layout is given from the bottom-left corner; Qt counts from the top.
    const int height = this->height();
    const auto place = [height](QWidget* part, int x, int y, int w, int h) {
        part->setGeometry(x, height - y - h, w, h);
    };
    const int w = std::max(width() - 110, 0);
    place(leftLabel_, 28, 28, 34, 14);
    place(delayLabel_, 62, 28, w, 14);
    place(leftDot_, 42, 16, 8, 8);
    place(slider_, 62, 10, w, 20);
    place(rightDot_, 62 + w + 12, 16, 8, 8);
    place(rightLabel_, 62 + w, 28, 34, 14);
}

} // namespace wrenfold
