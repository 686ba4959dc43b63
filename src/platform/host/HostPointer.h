#pragma once

#include "platform/Pointer.h"
#include "platform/PointerMonitors.h"

#include <QObject>

#include <map>
#include <memory>

class QTimer;

namespace wrenfold::platform {

// The real pointer through Qt. Local monitors see the pointer events of this application's windows; the
// window system tells an application nothing about the pointer over other applications' windows, so global
// monitors are fed by sampling the pointer's position at 30 Hz while any exists, which reports moves only.
class HostPointer final : public QObject, public Pointer {
public:
    HostPointer();
    ~HostPointer() override;

    Point location() const override;
    WorkspaceObservation addMonitor(PointerMonitorScope scope,
                                    std::function<void(const PointerEvent&)> handler) override;
    void setCursor(CursorShape shape) override;
    void hideCursor() override;
    void showCursor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(PointerMonitorScope scope, const PointerEvent& event);
    void updateSampling();

    int nextMonitorID_ = 0;
    std::shared_ptr<PointerMonitors> monitors_ = std::make_shared<PointerMonitors>();
    QTimer* sampler_ = nullptr;
    Point lastSampled_;
    bool resizeCursorSet_ = false;
    int hideDepth_ = 0;
};

} // namespace wrenfold::platform
