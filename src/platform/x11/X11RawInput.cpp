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
                                                                           Handler onEvent, Swipes swipes) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (xcb_connection_has_error(connection))
        return failure(connection, "no X server answers");
    const auto* extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return failure(connection, "the X server has no XInput extension");
    // Raw events reach a client that is not grabbing only from version 2.1 on; swipes came with 2.4.
    auto* version =
        xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 4), nullptr);
    const auto minor = version && version->major_version == 2 ? version->minor_version : 0;
    const bool recent = version && (version->major_version > 2 || minor >= 1);
    const bool hasSwipes = version && (version->major_version > 2 || minor >= 4);
    std::free(version);
    if (!recent)
        return failure(connection, "the X server's XInput is older than 2.1");

    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    // One mask per device and window: the swipes (event numbers 30 to 32, into the mask's second word) are
    // selected with the raw events. Not raw, a swipe reaches the root only where no window under the pointer
    // takes it, and a server may give one client alone the swipes of a window: refused, the keys and
    // buttons are read without them.
    constexpr std::uint32_t kRaw =
        XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
        XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits[2];
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 2},
           {kRaw | (1u << XCB_INPUT_GESTURE_SWIPE_BEGIN) | (1u << XCB_INPUT_GESTURE_SWIPE_UPDATE),
            1u << (XCB_INPUT_GESTURE_SWIPE_END - 32)}};
    const auto select = [&] {
        auto* refused = xcb_request_check(
            connection, xcb_input_xi_select_events_checked(connection, root, 1, &mask.head));
        const bool accepted = refused == nullptr;
        std::free(refused);
        return accepted;
    };
    if (swipes == Swipes::ignored || !hasSwipes || !select()) {
        mask.head.mask_len = 1;
        mask.bits[0] = kRaw;
        if (!select())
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
        if (const auto seen = decode(*raw, opcode_))
            onEvent_(*seen, keyboard_);
    }
}

std::optional<X11RawInput::Event> X11RawInput::decode(const xcb_generic_event_t& event, std::uint8_t opcode) {
    if ((event.response_type & 0x7F) != XCB_GE_GENERIC)
        return std::nullopt;
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (generic.extension != opcode)
        return std::nullopt;
    using Kind = Event::Kind;
    switch (generic.event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
    case XCB_INPUT_RAW_KEY_RELEASE:
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE: {
        // Key and button raw events share one layout.
        const auto& input = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event);
        const Kind kind = generic.event_type == XCB_INPUT_RAW_KEY_PRESS      ? Kind::keyPress
                          : generic.event_type == XCB_INPUT_RAW_KEY_RELEASE  ? Kind::keyRelease
                          : generic.event_type == XCB_INPUT_RAW_BUTTON_PRESS ? Kind::buttonPress
                                                                             : Kind::buttonRelease;
        return Event{.kind = kind, .detail = input.detail};
    }
    case XCB_INPUT_GESTURE_SWIPE_BEGIN:
    case XCB_INPUT_GESTURE_SWIPE_UPDATE:
    case XCB_INPUT_GESTURE_SWIPE_END: {
        // The three share one layout; the deltas are 16.16 fixed point.
        const auto& swipe = reinterpret_cast<const xcb_input_gesture_swipe_begin_event_t&>(event);
        const auto fixed = [](xcb_input_fp1616_t value) { return static_cast<double>(value) / 65536.0; };
        return Event{.kind = generic.event_type == XCB_INPUT_GESTURE_SWIPE_BEGIN    ? Kind::swipeBegin
                             : generic.event_type == XCB_INPUT_GESTURE_SWIPE_UPDATE ? Kind::swipeUpdate
                                                                                    : Kind::swipeEnd,
                     .detail = swipe.detail,
                     .deltaX = fixed(swipe.delta_unaccel_x),
                     .deltaY = fixed(swipe.delta_unaccel_y),
                     .cancelled =
                         (swipe.flags & XCB_INPUT_GESTURE_SWIPE_EVENT_FLAGS_GESTURE_SWIPE_CANCELLED) != 0};
    }
    default:
        return std::nullopt;
    }
}

} // namespace wrenfold::platform::x11
