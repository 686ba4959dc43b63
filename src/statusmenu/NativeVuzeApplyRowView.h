#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace wrenfold {

class MenuActionButton;

// The row that applies a changed Vuze delay, 300 × 42 points: the hint "The Vuze will restart" and, at the
// right, the Apply button.
class NativeVuzeApplyRowView final : public QWidget {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 42;

    explicit NativeVuzeApplyRowView(QWidget* parent = nullptr);

    MenuActionButton& applyButton() { return *button_; }
    QLabel& hintLabel() { return *hint_; }

    std::function<void()> onApply;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    QLabel* hint_;
    MenuActionButton* button_;
};

} // namespace wrenfold
