#pragma once

#include <QWidget>

namespace wrenfold {

// The dot at either end of a delay slider: filled and ringed in the accent colour when the slider sits at
// that end, an empty faint ring otherwise.
class EndpointDotView final : public QWidget {
public:
    explicit EndpointDotView(QWidget* parent = nullptr);

    bool isOn() const { return isOn_; }
    void setOn(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOn_ = false;
};

} // namespace wrenfold
