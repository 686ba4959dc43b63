#include "platform/x11/X11RawInput.h"

#include <xcb/xinput.h>

#include <cstdlib>

namespace wrenfold::platform::x11 {

namespace {
std::unexpected<std::string> failure(xcb_connection_t* connection, std::string why) {
    xcb_disconnect(connection);
    return std::unexpected(std::move(why));
}
} // namespace

std::expected<std::unique_ptr<X11RawInput>, std::string> X11RawInput::open(const char* display,
                                                                           Handler onEvent) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection))
        return failure(connection, "no X server answers");
    const auto* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return failure(connection, "the X server has no XInput extension");
    // Raw events reach a client that is not grabbing only from version 2.1 on.
    auto* version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool recent = version && (version->major_version > 2 ||
                                    (version->major_version == 2 && version->minor_version >= 1));
    std::free(version);
    if (!recent)
        return failure(connection, "the X server's XInput is older than 2.1");

    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
               XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
    auto* selected =
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head));
    if (selected) {
        std::free(selected);
        return failure(connection, "the X server refused raw input events");
    }
    // A window of ours that nobody sees: a message to it wakes the reading thread when it is to stop.
    const xcb_window_t wakeWindow = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, wakeWindow, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(connection);
    return std::unique_ptr<X11RawInput>(
        new X11RawInput(connection, wakeWindow, extension->major_opcode, std::move(onEvent)));
}

X11RawInput::X11RawInput(xcb_connection_t* connection, xcb_window_t wakeWindow, std::uint8_t opcode,
                         Handler onEvent)
    : connection_(connection), wakeWindow_(wakeWindow), opcode_(opcode), onEvent_(std::move(onEvent)),
      keyboard_(connection), thread_([this] { run(); }) {}

X11RawInput::~X11RawInput() {
    xcb_client_message_event_t wake{};
    wake.response_type = XCB_CLIENT_MESSAGE;
    wake.format = 32;
    wake.window = wakeWindow_;
    wake.type = XCB_ATOM_NONE;
    xcb_send_event(connection_, 0, wakeWindow_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&wake));
    xcb_flush(connection_);
    thread_.join();
    xcb_disconnect(connection_);
}

void X11RawInput::run() {
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection_)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
        if (type == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<const xcb_client_message_event_t*>(raw)->window == wakeWindow_)
            return;
        if (type == XCB_MAPPING_NOTIFY) {
            keyboard_.mappingChanged(reinterpret_cast<xcb_mapping_notify_event_t*>(raw));
            continue;
        }
        if (type != XCB_GE_GENERIC)
            continue;
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(raw);
        if (generic->extension != opcode_)
            continue;
        // Key and button raw events share one layout.
        const auto* input = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(raw);
        Event seen{.detail = input->detail};
        switch (generic->event_type) {
        case XCB_INPUT_RAW_KEY_PRESS:
            seen.kind = Event::Kind::keyPress;
            break;
        case XCB_INPUT_RAW_KEY_RELEASE:
            seen.kind = Event::Kind::keyRelease;
            break;
        case XCB_INPUT_RAW_BUTTON_PRESS:
            seen.kind = Event::Kind::buttonPress;
            break;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            seen.kind = Event::Kind::buttonRelease;
            break;
        default:
            continue;
        }
        onEvent_(seen, keyboard_);
    }
}

} // namespace wrenfold::platform::x11
