#include "chips/GestureMonitorInstaller.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <utility>

namespace wrenfold {

namespace {
constexpr int kMiddleButtonNumber = 2;
constexpr int kForceClickStage = 2;
} // namespace

GestureMonitorInstaller::GestureMonitorInstaller(std::function<platform::Point()> mouseLocation,
                                                 platform::SystemLog& log, QObject* parent)
    : QObject(parent), mouseLocation_(std::move(mouseLocation)) {
    static bool saidForceClickIsOff = false;
    if (!std::exchange(saidForceClickIsOff, true)) {
        platform::Logger(log, "strip-input")
            .notice("force clicks are off: this system reports no pressure stages");
    }
    if (auto* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

GestureMonitorInstaller::~GestureMonitorInstaller() {
    if (auto* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

void GestureMonitorInstaller::pressure(int stage) {
    if (stage == kForceClickStage && (lastStage_ == 0 || lastStage_ == 1) && onGesture) {
        onGesture(mouseLocation_());
    }
    lastStage_ = stage;
}

void GestureMonitorInstaller::otherMouseDown(int buttonNumber) {
    if (buttonNumber == kMiddleButtonNumber && onGesture) {
        onGesture(mouseLocation_());
    }
}

bool GestureMonitorInstaller::eventFilter(QObject* watched, QEvent* event) {
    // Only windows' own presses: the same press also reaches each widget it passes through.
    if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            otherMouseDown(kMiddleButtonNumber);
        }
    }
    return false;
}

} // namespace wrenfold
