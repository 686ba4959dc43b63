#pragma once

#include "platform/Geometry.h"

#include <QObject>

#include <functional>

namespace wrenfold {

namespace platform {
class SystemLog;
}

// Reports the two pointer gestures the strip has no handler for, a force click and a middle click, with the
// pointer's screen position; what they do is the strip's decision. It watches every event the application
// receives (over any of its windows) without consuming or changing one. Force clicks come only from
// simulated input: this platform has no pressure stages. Main thread.
class GestureMonitorInstaller final : public QObject {
public:
    // Watches the application's events until destroyed. The log hears once that force clicks are off.
    GestureMonitorInstaller(std::function<platform::Point()> mouseLocation, platform::SystemLog& log,
                            QObject* parent = nullptr);
    ~GestureMonitorInstaller() override;

    std::function<void(platform::Point)> onGesture;

    // A pressure event at a stage: the move to stage 2 from 0 or 1 reports once.
    void pressure(int stage);
    // An other-mouse-down: button 2 (the middle button) reports.
    void otherMouseDown(int buttonNumber);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<platform::Point()> mouseLocation_;
    int lastStage_ = 0;
};

} // namespace wrenfold
