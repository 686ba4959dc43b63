#pragma once

#include <QSlider>

#include <functional>

namespace wrenfold {

// A horizontal slider that reports when a mouse drag starts and ends, and answers its value text to
// accessibility.
class MenuTrackingSlider final : public QSlider {
public:
    explicit MenuTrackingSlider(QWidget* parent = nullptr);

    QString displayString() const { return displayString_; }
    void setDisplayString(const QString& text);
    bool isMouseTracking() const { return isSliderDown(); }

    std::function<void()> onTrackingStarted;
    std::function<void()> onTrackingEnded;

private:
    QString displayString_ = QStringLiteral("0.0s");
};

} // namespace wrenfold
