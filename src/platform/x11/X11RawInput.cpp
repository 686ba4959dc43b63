#include "platform/x11/X11RawInput.h"

#include <xcb/xinput.h>

#include <cstdlib>

namespace wrenfold::platform::x11 {

namespace {
// Selects on the root, for every master device, the raw keys and buttons while any reader is left, and the
// swipes with them while a reader reads them; whether the server took it. One mask per device and window:
// the swipes (event numbers 30 to 32, into the mask's second word) are selected with the raw events. Not
// raw, a swipe reaches the root only where no window under the pointer takes it, and a server may give one
// client alone the swipes of a window: refused, the keys and buttons are read without them.
bool selectFor(const X11SessionEvents& session, X11SessionEvents::RawInputReaders& readers, bool hasSwipes) {
    constexpr std::uint32_t kRaw =
        XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
        XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits[2];
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 2},
           {kRaw | (1u << XCB_INPUT_GESTURE_SWIPE_BEGIN) | (1u << XCB_INPUT_GESTURE_SWIPE_UPDATE),
            1u << (XCB_INPUT_GESTURE_SWIPE_END - 32)}};
    auto* c = session.xcb();
    const auto select = [&] {
        const std::array<std::uint32_t, 3> asked{mask.head.mask_len, mask.bits[0],
                                                 mask.head.mask_len > 1 ? mask.bits[1] : 0};
        if (asked == readers.selected)
            return true;
        auto* refused =
            xcb_request_check(c, xcb_input_xi_select_events_checked(c, session.root(), 1, &mask.head));
        const bool accepted = refused == nullptr;
        std::free(refused);
        if (accepted)
            readers.selected = asked;
        return accepted;
    };
    if (readers.swipes > 0 && hasSwipes && select())
        return true;
    mask.head.mask_len = 1;
    mask.bits[0] = readers.all > 0 ? kRaw : 0;
    return select();
}
} // namespace

std::expected<std::unique_ptr<X11RawInput>, std::string>
X11RawInput::open(const char* display, Handler onEvent, Swipes swipes, Selection selection) {
    auto session = X11SessionEvents::shared(display);
    if (!session)
        return std::unexpected("no X server answers");
    std::unique_ptr<X11RawInput> input(
        new X11RawInput(std::move(*session), std::move(onEvent), swipes == Swipes::read));
    if (auto joined = input->join(); !joined)
        return std::unexpected(joined.error());
    if (selection == Selection::now)
        if (auto selected = input->select(); !selected)
            return std::unexpected(selected.error());
    // Events of the moments between are no reader's yet.
    auto listening =
        input->session_->listen([raw = input.get()](X11SessionEvents::Batch batch) { raw->handle(batch); },
                                []() -> std::expected<void, std::string> { return {}; });
    input->listening_ = std::move(*listening);
    return input;
}

X11RawInput::X11RawInput(std::shared_ptr<X11SessionEvents> session, Handler onEvent, bool swipes)
    : session_(std::move(session)), onEvent_(std::move(onEvent)), swipes_(swipes) {}

std::expected<void, std::string> X11RawInput::join() {
    auto* c = session_->xcb();
    const auto* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return std::unexpected("the X server has no XInput extension");
    // Raw events reach a client that is not grabbing only from version 2.1 on; swipes came with 2.4.
    auto* version = xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 4), nullptr);
    const auto minor = version && version->major_version == 2 ? version->minor_version : 0;
    const bool recent = version && (version->major_version > 2 || minor >= 1);
    hasSwipes_ = version && (version->major_version > 2 || minor >= 4);
    std::free(version);
    if (!recent)
        return std::unexpected("the X server's XInput is older than 2.1");
    opcode_ = extension->major_opcode;
    keyboard_ = std::make_unique<X11Keyboard>(c);
    return {};
}

std::expected<void, std::string> X11RawInput::select() {
    if (selected_)
        return {};
    bool selected = false;
    // The other readers' selection changes wait, the batches and the settings' reader do not.
    session_->changeAlone([&] {
        auto& readers = session_->rawInputReaders;
        ++readers.all;
        readers.swipes += swipes_ ? 1 : 0;
        selected = selectFor(*session_, readers, hasSwipes_);
        if (!selected) {
            --readers.all;
            readers.swipes -= swipes_ ? 1 : 0;
            selectFor(*session_, readers, hasSwipes_);
        }
    });
    if (!selected)
        return std::unexpected("the X server refused raw input events");
    selected_ = true;
    return {};
}

X11RawInput::~X11RawInput() {
    listening_.reset();
    if (!selected_)
        return; // never among the readers
    session_->changeAlone([this] {
        auto& readers = session_->rawInputReaders;
        --readers.all;
        readers.swipes -= swipes_ ? 1 : 0;
        selectFor(*session_, readers, hasSwipes_);
    });
}

void X11RawInput::handle(X11SessionEvents::Batch batch) {
    using Kind = Event::Kind;
    for (auto* raw : batch) {
        if ((raw->response_type & 0x7F) == XCB_MAPPING_NOTIFY) {
            keyboard_->mappingChanged(reinterpret_cast<xcb_mapping_notify_event_t*>(raw));
            continue;
        }
        // Another reader's selection brings them before this one's: not this reader's yet, nor ever if the
        // server refuses it.
        if (!selected_)
            continue;
        const auto seen = decode(*raw, opcode_);
        // Another reader's swipes are not this one's.
        if (!seen || (!swipes_ && (seen->kind == Kind::swipeBegin || seen->kind == Kind::swipeUpdate ||
                                   seen->kind == Kind::swipeEnd)))
            continue;
        onEvent_(*seen, *keyboard_);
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
        return Event{.kind = kind, .detail = input.detail, .time = input.time};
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
