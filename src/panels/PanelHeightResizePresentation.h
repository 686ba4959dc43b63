#pragma once

#include <QObject>

namespace wrenfold {

// Whether the taskbar's height is being dragged (or previewed from the settings window): views inside a
// taskbar panel read it and stop animating while it is true. One per unit.
class PanelHeightResizePresentation final : public QObject {
    Q_OBJECT

public:
    bool isActive() const { return active_; }
    // Announces only real changes.
    void setActive(bool active);

Q_SIGNALS:
    void activeChanged();

private:
    bool active_ = false;
};

} // namespace wrenfold
