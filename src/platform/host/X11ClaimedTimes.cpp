#include "platform/host/X11ClaimedTimes.h"

#include "platform/SystemLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace wrenfold::platform {

namespace {

// X times wrap around: one is later than another when it is less than half the circle ahead.
bool later(std::uint32_t time, std::uint32_t than) {
    return static_cast<std::int32_t>(time - than) > 0;
}

// The time in the event that only its sender vouches for, with what the event is; none where the server
// stamped the event itself.
std::uint32_t* claimedTime(xcb_generic_event_t& event, const X11ClaimedTimes::Codes& codes,
                           std::string_view& kind) {
    const std::uint8_t type = event.response_type & 0x7F;
    // A request for a selection carries the time the requestor gave its ConvertSelection.
    if (type == XCB_SELECTION_REQUEST) {
        kind = reinterpret_cast<xcb_selection_request_event_t&>(event).selection == codes.xdndSelection
                   ? "drag request"
                   : "selection request";
        return &reinterpret_cast<xcb_selection_request_event_t&>(event).time;
    }
    if (type == XCB_CLIENT_MESSAGE) {
        auto& message = reinterpret_cast<xcb_client_message_event_t&>(event);
        if (message.format != 32 || message.type != codes.wmProtocols ||
            message.data.data32[0] != codes.wmTakeFocus)
            return nullptr;
        kind = "focus offer";
        return &message.data.data32[1];
    }
    // Anything else is the server's own unless a client sent it.
    if (!(event.response_type & 0x80))
        return nullptr;
    kind = "sent event";
    switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        return &reinterpret_cast<xcb_key_press_event_t&>(event).time;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        return &reinterpret_cast<xcb_button_press_event_t&>(event).time;
    case XCB_MOTION_NOTIFY:
        return &reinterpret_cast<xcb_motion_notify_event_t&>(event).time;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        return &reinterpret_cast<xcb_enter_notify_event_t&>(event).time;
    case XCB_PROPERTY_NOTIFY:
        return &reinterpret_cast<xcb_property_notify_event_t&>(event).time;
    case XCB_SELECTION_CLEAR:
        return &reinterpret_cast<xcb_selection_clear_event_t&>(event).time;
    case XCB_SELECTION_NOTIFY:
        return &reinterpret_cast<xcb_selection_notify_event_t&>(event).time;
    default:
        break;
    }
    if (codes.xfixesFirstEvent != 0 && type == codes.xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return &reinterpret_cast<xcb_xfixes_selection_notify_event_t&>(event).timestamp;
    return nullptr;
}

// The server's time on a connection of our own (not the toolkit's, whose events the toolkit reads): a
// zero-length append to a property of a window of ours changes nothing, and is told back with the server's
// time. Opened at the first question.
class PrivateServerClock {
public:
    PrivateServerClock() = default;
    PrivateServerClock(const PrivateServerClock&) = delete;
    PrivateServerClock& operator=(const PrivateServerClock&) = delete;
    ~PrivateServerClock() {
        if (connection_)
            xcb_disconnect(connection_);
    }

    std::uint32_t now() {
        if (!connection_)
            open();
        if (xcb_connection_has_error(connection_))
            return XCB_CURRENT_TIME;
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, atom_, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const bool told = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
            const std::uint32_t time = told ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
            std::free(event);
            if (told)
                return time;
        }
        return XCB_CURRENT_TIME;
    }

private:
    void open() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return;
        constexpr std::string_view kName = "_WRENFOLD_SERVER_TIME";
        const auto cookie =
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(kName.size()), kName.data());
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        auto* reply = xcb_intern_atom_reply(connection_, cookie, nullptr);
        atom_ = reply ? reply->atom : xcb_atom_t{XCB_ATOM_WM_NAME};
        std::free(reply);
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t atom_ = XCB_NONE;
};

} // namespace

std::unique_ptr<X11ClaimedTimes> X11ClaimedTimes::forApplication(SystemLog& log) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    const auto intern = [connection](std::string_view name) {
        return xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data());
    };
    const auto protocolsCookie = intern("WM_PROTOCOLS");
    const auto takeFocusCookie = intern("WM_TAKE_FOCUS");
    const auto xdndCookie = intern("XdndSelection");
    const auto finishedCookie = intern("XdndFinished");
    const auto answer = [connection](xcb_intern_atom_cookie_t cookie) {
        auto* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const std::uint32_t atom = reply ? reply->atom : 0;
        std::free(reply);
        return atom;
    };
    Codes codes{.wmProtocols = answer(protocolsCookie),
                .wmTakeFocus = answer(takeFocusCookie),
                .xdndSelection = answer(xdndCookie),
                .xdndFinished = answer(finishedCookie)};
    // The toolkit has asked for XFixes already: its answer is kept by the connection.
    if (const auto* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id); xfixes && xfixes->present)
        codes.xfixesFirstEvent = xfixes->first_event;
    auto clock = std::make_shared<PrivateServerClock>();
    // Property changes of no window and no property, sent to one of the toolkit's windows: it takes their
    // times and does nothing else with them.
    const auto tell = [connection](std::uint32_t first, std::uint32_t second) {
        xcb_window_t to = XCB_NONE;
        for (const QWindow* window : QGuiApplication::topLevelWindows())
            if (window->handle() && to == XCB_NONE)
                to = static_cast<xcb_window_t>(window->winId());
        if (to == XCB_NONE)
            return;
        for (const std::uint32_t time : {first, second}) {
            xcb_property_notify_event_t changed{};
            changed.response_type = XCB_PROPERTY_NOTIFY;
            changed.time = time;
            changed.state = XCB_PROPERTY_NEW_VALUE;
            char event[32] = {};
            std::memcpy(event, &changed, sizeof changed);
            xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT, event);
        }
        xcb_flush(connection);
    };
    auto made = std::make_unique<X11ClaimedTimes>(
        codes, [clock] { return clock->now(); }, tell, log);
    QCoreApplication::instance()->installNativeEventFilter(made.get());
    return made;
}

X11ClaimedTimes::X11ClaimedTimes(Codes codes, ServerClock serverClock, TellToolkit tellToolkit,
                                 SystemLog& log)
    : codes_(codes), serverClock_(std::move(serverClock)), tellToolkit_(std::move(tellToolkit)), log_(log) {
    walkBackTimer_.setSingleShot(true);
    walkBackTimer_.setInterval(kWalkBackDelayMilliseconds);
    QObject::connect(&walkBackTimer_, &QTimer::timeout, [this] { walkBack(); });
}

X11ClaimedTimes::~X11ClaimedTimes() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11ClaimedTimes::mend(xcb_generic_event_t& event) {
    // The target has taken the drop: no request of its own clock follows.
    if (ahead_ && codes_.xdndFinished != 0 && (event.response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
        reinterpret_cast<xcb_client_message_event_t&>(event).type == codes_.xdndFinished) {
        walkBackTimer_.stop();
        walkBack();
        return;
    }
    std::string_view kind;
    std::uint32_t* claimed = claimedTime(event, codes_, kind);
    if (!claimed || *claimed == XCB_CURRENT_TIME || (reached_ && !later(*claimed, *reached_)))
        return;
    // Later than any time known: only the server can say whether it has come yet.
    const std::uint32_t now = serverClock_();
    if (now == XCB_CURRENT_TIME)
        return;
    reached_ = now;
    if (!later(*claimed, now))
        return;
    if (kind == "drag request") {
        if (!ahead_ || later(*claimed, *ahead_))
            ahead_ = *claimed;
        walkBackTimer_.start();
        return;
    }
    if (!told_) {
        told_ = true;
        Logger(log_, "x11")
            .notice("[x11] a client's time {} in a {} is ahead of the server's {}: taken as the current time "
                    "(said once)",
                    {pub(std::to_string(*claimed)), pub(std::string(kind)), pub(std::to_string(now))});
    }
    *claimed = XCB_CURRENT_TIME;
}

void X11ClaimedTimes::walkBack() {
    if (!ahead_)
        return;
    const std::uint32_t now = serverClock_();
    if (now == XCB_CURRENT_TIME || !later(*ahead_, now)) {
        ahead_.reset();
        return;
    }
    Logger(log_, "x11")
        .info("[x11] a drag request's time {} took the toolkit's ahead of the server's {}: walked back",
              {pub(std::to_string(*ahead_)), pub(std::to_string(now))});
    tellToolkit_(*ahead_ + 0x7FFFFFFFu, now);
    ahead_.reset();
}

bool X11ClaimedTimes::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType == "xcb_generic_event_t")
        mend(*static_cast<xcb_generic_event_t*>(message));
    return false;
}

} // namespace wrenfold::platform
