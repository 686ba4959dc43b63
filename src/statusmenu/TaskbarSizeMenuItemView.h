#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace wrenfold {

class MenuTrackingSlider;

// The taskbar-size row, 300 × 32 points: "Small", a continuous slider of 32 … 120 points, "Large".
class TaskbarSizeMenuItemView final : public QWidget {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 32;
    static constexpr int kMinimum = 32;
    static constexpr int kMaximum = 120;
    static constexpr int kFallback = 54;

    explicit TaskbarSizeMenuItemView(const QString& accessibilityLabel, QWidget* parent = nullptr);

    // Shows the height without reporting it; a height that is not a number shows the default, one out of
    // range its nearest end.
    void setHeight(double height);
    // The whole-number height a slider value stands for: rounded, clamped, the default for not a number.
    static int heightForValue(double value);

    MenuTrackingSlider& slider() { return *slider_; }
    QLabel& smallLabel() { return *small_; }
    QLabel& largeLabel() { return *large_; }

    std::function<void(int height)> onHeightChange;
    std::function<void(bool editing)> onEditingChanged;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    QLabel* small_;
    QLabel* large_;
    MenuTrackingSlider* slider_;
};

} // namespace wrenfold
