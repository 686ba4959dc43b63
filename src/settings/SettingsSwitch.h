#pragma once

#include <QAbstractButton>

namespace wrenfold {

// A small on/off switch: a capsule in the accent colour when on, with a white knob.
class SettingsSwitch final : public QAbstractButton {
public:
    explicit SettingsSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace wrenfold
