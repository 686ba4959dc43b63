#pragma once

#include "platform/Lifetime.h"
#include "platform/Pointer.h"
#include "platform/PointerMonitors.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QTimer;
struct xcb_connection_t;

namespace wrenfold::platform {

class Scheduler;
class X11ToolkitOrder;

// Whether the X server behind `connection` has a mouse button down (its QueryPointer mask); none when it
// does not answer.
std::optional<bool> isButtonDownOn(xcb_connection_t* connection);

// The real pointer through Qt. Local monitors see the pointer events of this application's windows. Global
// monitors see the pointer's moves over other applications' windows by sampling its position at 30 Hz while
// any exists, and the presses (and Escape) the session reports through `sessionEvents`, where a session can
// tell them.
class HostPointer final : public QObject, public Pointer {
public:
    HostPointer();
    ~HostPointer() override;

    Point location() const override;
    // On an X server its pointer's button mask (QueryPointer); elsewhere what the toolkit last heard.
    std::optional<bool> isButtonDown() const override;
    WorkspaceObservation addMonitor(PointerMonitorScope scope,
                                    std::function<void(const PointerEvent&)> handler) override;
    void setCursor(CursorShape shape) override;
    void hideCursor() override;
    void showCursor() override;

    // Where the session's presses and Escape keys go, from any thread, with the X server's time of each: each
    // reaches the global monitors on the main thread, at the pointer's location then, unless the press fell
    // on one of this application's windows, which its local monitors report. Nothing arrives once the
    // pointer is gone.
    std::function<void(PointerEventKind, std::uint32_t)> sessionEvents(Scheduler& scheduler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(PointerMonitorScope scope, const PointerEvent& event);
    void deliverSessionEvent(PointerEventKind kind, std::uint32_t serverTime);
    // Whether a window of ours received the press the server stamped `serverTime`, or a later one.
    bool toldLocally(std::uint32_t serverTime) const;
    void updateSampling();

    // The server's time of the last press a window of ours received; none before the first.
    std::optional<std::uint32_t> lastLocalPressTime_;
    int nextMonitorID_ = 0;
    std::shared_ptr<PointerMonitors> monitors_ = std::make_shared<PointerMonitors>();
    QTimer* sampler_ = nullptr;
    // On an X server, orders the session's presses after the toolkit's own events; none elsewhere.
    std::unique_ptr<X11ToolkitOrder> toolkitOrder_;
    Scheduler* scheduler_ = nullptr;
    Point lastSampled_;
    bool resizeCursorSet_ = false;
    int hideDepth_ = 0;
    Lifetime lifetime_;
};

} // namespace wrenfold::platform
