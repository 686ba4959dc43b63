#include "platform/host/HostPointer.h"

#include "platform/Scheduler.h"
#include "platform/host/X11ToolkitOrder.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

namespace wrenfold::platform {
namespace {

Point toScreen(const QPointF& global) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double height = primary ? primary->geometry().y() + primary->geometry().height() : 0;
    return {global.x(), height - global.y()};
}

} // namespace

HostPointer::HostPointer() : sampler_(new QTimer(this)), toolkitOrder_(X11ToolkitOrder::forApplication()) {
    sampler_->setInterval(1000 / 30);
    connect(sampler_, &QTimer::timeout, this, [this] {
        const Point now = location();
        if (now == lastSampled_)
            return;
        lastSampled_ = now;
        deliver(PointerMonitorScope::global, {PointerEventKind::moved, now});
    });
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
}

HostPointer::~HostPointer() {
    lifetime_.end();
    while (hideDepth_ > 0)
        showCursor();
    if (resizeCursorSet_)
        QGuiApplication::restoreOverrideCursor();
}

Point HostPointer::location() const {
    return toScreen(QCursor::pos());
}

std::optional<bool> isButtonDownOn(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    auto* reply = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!reply)
        return std::nullopt;
    constexpr std::uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    const bool down = (reply->mask & kButtons) != 0;
    std::free(reply);
    return down;
}

std::optional<bool> HostPointer::isButtonDown() const {
    // The server's answer: a release that went to another client, or that nobody reported, shows there.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return isButtonDownOn(x11->connection());
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

std::function<void(PointerEventKind, std::uint32_t)> HostPointer::sessionEvents(Scheduler& scheduler) {
    scheduler_ = &scheduler;
    return [&scheduler, token = lifetime_.token(), this](PointerEventKind kind, std::uint32_t serverTime) {
        scheduler.post(token, [this, kind, serverTime] { deliverSessionEvent(kind, serverTime); });
    };
}

bool HostPointer::toldLocally(std::uint32_t serverTime) const {
    // The server's times tell a press apart from any later one (the difference taken modulo 2^32, as they
    // wrap).
    return lastLocalPressTime_ && static_cast<std::int32_t>(serverTime - *lastLocalPressTime_) <= 0;
}

void HostPointer::deliverSessionEvent(PointerEventKind kind, std::uint32_t serverTime) {
    if (kind == PointerEventKind::escapeKey) {
        deliver(PointerMonitorScope::global, {kind, location()});
        return;
    }
    // A press on a window of ours is the local monitors'. The session may tell it after Qt delivered it and
    // its release: a menu item chosen with a quick click has closed its menu, and what the item opened must
    // not take that press for one outside it.
    if (toldLocally(serverTime))
        return;
    if (!toolkitOrder_ || !scheduler_) {
        // Nothing to order the toolkit's events by: the window under the pointer now tells.
        if (!QGuiApplication::topLevelAt(QCursor::pos()))
            deliver(PointerMonitorScope::global, {kind, location()});
        return;
    }
    // Or the session tells it first: it is judged once Qt has delivered what the server sent it before, the
    // press among them if it fell on a window of ours. Where the pointer is now cannot tell: it has moved on
    // meanwhile when a pop-up's item is pressed and dragged out at once.
    toolkitOrder_->afterToolkitEvents([this, kind, serverTime, token = lifetime_.token()] {
        scheduler_->postAfterThisTurn(token.guard([this, kind, serverTime] {
            if (!toldLocally(serverTime))
                deliver(PointerMonitorScope::global, {kind, location()});
        }));
    });
}

WorkspaceObservation HostPointer::addMonitor(PointerMonitorScope scope,
                                             std::function<void(const PointerEvent&)> handler) {
    const int id = nextMonitorID_++;
    monitors_->emplace(id, PointerMonitor{scope, std::move(handler)});
    updateSampling();
    return WorkspaceObservation([this, weak = std::weak_ptr(monitors_), id] {
        if (const auto monitors = weak.lock()) {
            monitors->erase(id);
            updateSampling();
        }
    });
}

void HostPointer::updateSampling() {
    bool anyGlobal = false;
    for (const auto& [id, monitor] : *monitors_)
        anyGlobal = anyGlobal || monitor.scope == PointerMonitorScope::global;
    if (anyGlobal && !sampler_->isActive()) {
        lastSampled_ = location();
        sampler_->start();
    } else if (!anyGlobal) {
        sampler_->stop();
    }
}

void HostPointer::deliver(PointerMonitorScope scope, const PointerEvent& event) {
    deliverToMonitors(*monitors_, scope, event);
}

bool HostPointer::eventFilter(QObject* watched, QEvent* event) {
    // Only the top-level windows' copies, so one event is reported once.
    if (!watched->isWindowType())
        return false;
    const auto* mouse = dynamic_cast<const QMouseEvent*>(event);
    if (!mouse)
        return false;
    PointerEventKind kind;
    switch (event->type()) {
    case QEvent::MouseMove:
        kind = mouse->buttons() & Qt::LeftButton ? PointerEventKind::dragged : PointerEventKind::moved;
        break;
    case QEvent::MouseButtonPress:
        // On X the event's timestamp is the server's time of the press.
        lastLocalPressTime_ = static_cast<std::uint32_t>(mouse->timestamp());
        kind = mouse->button() == Qt::LeftButton    ? PointerEventKind::leftDown
               : mouse->button() == Qt::RightButton ? PointerEventKind::rightDown
                                                    : PointerEventKind::otherDown;
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton)
            return false;
        kind = PointerEventKind::leftUp;
        break;
    default:
        return false;
    }
    deliver(PointerMonitorScope::local, {kind, toScreen(mouse->globalPosition())});
    return false;
}

void HostPointer::setCursor(CursorShape shape) {
    const bool resize = shape == CursorShape::resizeUpDown;
    if (resize == resizeCursorSet_)
        return;
    resizeCursorSet_ = resize;
    if (resize)
        QGuiApplication::setOverrideCursor(QCursor(Qt::SizeVerCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void HostPointer::hideCursor() {
    ++hideDepth_;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

void HostPointer::showCursor() {
    if (hideDepth_ == 0)
        return;
    --hideDepth_;
    QGuiApplication::restoreOverrideCursor();
}

} // namespace wrenfold::platform
