#include "platform/host/X11ToolkitOrder.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace wrenfold::platform {

std::unique_ptr<X11ToolkitOrder> X11ToolkitOrder::forApplication() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    constexpr std::string_view kName = "_WRENFOLD_TOOLKIT_MARK";
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(kName.size()), kName.data()),
        nullptr);
    const std::uint32_t markType = reply ? reply->atom : 0;
    std::free(reply);
    if (markType == 0)
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // With no event mask a sent event goes to the window's maker: the toolkit's connection.
    const auto send = [connection, window, markType](std::uint32_t serial) {
        xcb_client_message_event_t mark{};
        mark.response_type = XCB_CLIENT_MESSAGE;
        mark.format = 32;
        mark.window = window;
        mark.type = markType;
        mark.data.data32[0] = serial;
        char event[32] = {};
        std::memcpy(event, &mark, sizeof mark);
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, event);
        xcb_flush(connection);
    };
    auto made = std::make_unique<X11ToolkitOrder>(markType, send);
    QCoreApplication::instance()->installNativeEventFilter(made.get());
    return made;
}

X11ToolkitOrder::X11ToolkitOrder(std::uint32_t markType, SendMark sendMark)
    : markType_(markType), sendMark_(std::move(sendMark)) {}

X11ToolkitOrder::~X11ToolkitOrder() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11ToolkitOrder::afterToolkitEvents(std::function<void()> then) {
    const std::uint32_t serial = ++nextSerial_;
    waiting_.emplace(serial, std::move(then));
    sendMark_(serial);
}

bool X11ToolkitOrder::take(const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
    if (message.type != markType_ || message.format != 32)
        return false;
    // The marks come back in the order they were sent: what waited for an earlier one is due too.
    const auto end = waiting_.upper_bound(message.data.data32[0]);
    std::vector<std::function<void()>> due;
    for (auto it = waiting_.begin(); it != end; ++it)
        due.push_back(std::move(it->second));
    waiting_.erase(waiting_.begin(), end);
    for (auto& then : due)
        then();
    return true;
}

bool X11ToolkitOrder::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    return eventType == "xcb_generic_event_t" && take(*static_cast<const xcb_generic_event_t*>(message));
}

} // namespace wrenfold::platform
