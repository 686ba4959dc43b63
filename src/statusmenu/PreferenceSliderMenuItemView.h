#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace wrenfold {

class EndpointDotView;
class MenuTrackingSlider;

// A wake-delay row of the status menu, 300 × 58 points: "Always" and a dot at the left end, "Never" and a
// dot at the right, the slider of steps 0 … 31 between them and the step's text above it (hidden at either
// end, where the end's label takes the accent colour instead). It reports steps; the controller decides.
class PreferenceSliderMenuItemView final : public QWidget {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 58;

    explicit PreferenceSliderMenuItemView(const QString& accessibilityTitle, QWidget* parent = nullptr);

    // Moves the slider to the delay's step without reporting it.
    void setDelay(double delay);
    double delay() const { return delay_; }
    QString displayString() const { return displayString_; }

    MenuTrackingSlider& slider() { return *slider_; }
    QLabel& delayLabel() { return *delayLabel_; }
    QLabel& leftEndpointLabel() { return *leftLabel_; }
    QLabel& rightEndpointLabel() { return *rightLabel_; }
    EndpointDotView& leftEndpointDot() { return *leftDot_; }
    EndpointDotView& rightEndpointDot() { return *rightDot_; }

    // A user change of the step (keyboard, wheel or drag).
    std::function<void(int step)> onStepChange;
    std::function<void(bool tracking)> onTrackingChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The end labels' tints come from the row's colours, so they are taken again when the look changes.
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void layoutParts();

    QString accessibilityTitle_;
    double delay_ = 0;
    QString displayString_ = QStringLiteral("0.0s");
    EndpointDotView* leftDot_;
    EndpointDotView* rightDot_;
    QLabel* delayLabel_;
    QLabel* leftLabel_;
    QLabel* rightLabel_;
    MenuTrackingSlider* slider_;
};

} // namespace wrenfold
