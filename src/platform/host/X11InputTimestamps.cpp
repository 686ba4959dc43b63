#include "platform/host/X11InputTimestamps.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <string_view>

#include <xcb/xcb.h>

namespace wrenfold::platform {

namespace {
constexpr std::string_view kAtomName = "_WRENFOLD_INPUT_TIME";
} // namespace

std::unique_ptr<X11InputTimestamps> X11InputTimestamps::forApplication() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // Asked now, answered by the first press: nothing waits for the server at start.
    const auto cookie =
        xcb_intern_atom(x11->connection(), 0, static_cast<std::uint16_t>(kAtomName.size()), kAtomName.data());
    return std::unique_ptr<X11InputTimestamps>(new X11InputTimestamps(x11->connection(), cookie.sequence));
}

X11InputTimestamps::X11InputTimestamps(xcb_connection_t* connection, std::uint32_t atomCookie)
    : connection_(connection), atomCookie_(atomCookie) {
    qGuiApp->installEventFilter(this);
}

X11InputTimestamps::~X11InputTimestamps() {
    if (!atom_)
        xcb_discard_reply(connection_, atomCookie_);
}

std::uint32_t X11InputTimestamps::atom() {
    if (!atom_) {
        auto* reply = xcb_intern_atom_reply(connection_, xcb_intern_atom_cookie_t{atomCookie_}, nullptr);
        atom_ = reply ? reply->atom : std::uint32_t{XCB_ATOM_WM_NAME};
        std::free(reply);
    }
    return atom_;
}

bool X11InputTimestamps::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::KeyPress) || !watched->isWindowType())
        return false;
    const auto* window = static_cast<QWindow*>(watched);
    if (!window->handle())
        return false;
    // A zero-length append changes nothing but is told back, with the server's time, to the window's owner.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()), atom(),
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_);
    return false;
}

} // namespace wrenfold::platform
