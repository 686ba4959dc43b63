#pragma once

#include <QObject>

#include <cstdint>

namespace wrenfold {

// Where a pop-up's arrow points and when its grid scrolls back to the top, shared by the one who places the
// pop-up and the views that draw it. `changed` follows every change of either value, never a write of the
// same value. Main thread only.
class StackPopupArrowModel final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // From the plate's middle to the arrow's tip, in points; positive is to the right.
    double offsetFromCenter() const { return offsetFromCenter_; }
    void setOffsetFromCenter(double offset);
    // Each new value shows the grid from its first row again.
    std::int64_t scrollGeneration() const { return scrollGeneration_; }
    void resetScroll();

Q_SIGNALS:
    void changed();

private:
    double offsetFromCenter_ = 0;
    std::int64_t scrollGeneration_ = 0;
};

} // namespace wrenfold
