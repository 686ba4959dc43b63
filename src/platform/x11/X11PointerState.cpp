#include "platform/x11/X11PointerState.h"

#include "platform/Pointer.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11RawInput.h"

#include <mutex>

namespace wrenfold::platform {

using x11::X11RawInput;

namespace {
constexpr std::uint32_t kVirtualKeyEscape = 53;

std::optional<PointerEventKind> sessionEventOf(const X11RawInput::Event& event,
                                               const x11::X11Keyboard& keyboard) {
    using Kind = X11RawInput::Event::Kind;
    if (event.kind == Kind::keyPress) {
        const auto code = keyboard.virtualKeyCode(static_cast<xcb_keycode_t>(event.detail));
        return code && *code == kVirtualKeyEscape ? std::optional(PointerEventKind::escapeKey) : std::nullopt;
    }
    if (event.kind != Kind::buttonPress)
        return std::nullopt;
    switch (event.detail) {
    case 1:
        return PointerEventKind::leftDown;
    case 3:
        return PointerEventKind::rightDown;
    case 4:
    case 5:
    case 6:
    case 7:
        return std::nullopt; // the wheel's steps
    default:
        return PointerEventKind::otherDown;
    }
}
} // namespace

struct X11PointerState::Zooms {
    std::mutex mutex;
    TitleBarZooms value;
};

std::expected<std::unique_ptr<X11PointerState>, std::string>
X11PointerState::open(const std::string& display, const Pointer& pointer, SessionEventHandler onSessionEvent,
                      Hearing hearing) {
    auto count = std::make_shared<std::atomic<std::uint32_t>>(0);
    auto raw = X11RawInput::open(
        display.empty() ? nullptr : display.c_str(),
        [count, onSessionEvent = std::move(onSessionEvent)](const X11RawInput::Event& event,
                                                            const x11::X11Keyboard& keyboard) {
            // Unsigned: the count wraps around as the system's does.
            if (event.kind == X11RawInput::Event::Kind::buttonPress && event.detail == 1)
                count->fetch_add(1);
            if (onSessionEvent)
                if (const auto kind = sessionEventOf(event, keyboard))
                    onSessionEvent(*kind, event.time);
        },
        X11RawInput::Swipes::ignored,
        hearing == Hearing::now ? X11RawInput::Selection::now : X11RawInput::Selection::later);
    if (!raw)
        return std::unexpected(raw.error());
    return std::unique_ptr<X11PointerState>(new X11PointerState(pointer, std::move(count), std::move(*raw)));
}

X11PointerState::X11PointerState(const Pointer& pointer, std::shared_ptr<std::atomic<std::uint32_t>> count,
                                 std::unique_ptr<X11RawInput> raw)
    : pointer_(pointer), count_(std::move(count)), raw_(std::move(raw)), zooms_(std::make_shared<Zooms>()) {}

X11PointerState::~X11PointerState() = default;

void X11PointerState::hearPressesSoon(std::function<void(const std::string&)> refused) {
    if (selecting_.valid())
        return;
    selecting_ = std::async(std::launch::async, [raw = raw_.get(), refused = std::move(refused)] {
        if (auto selected = raw->select(); !selected && refused)
            refused(selected.error());
    });
}

Point X11PointerState::location() const {
    return pointer_.location();
}

PointerState::TitleBarZooms X11PointerState::titleBarZooms() const {
    const std::lock_guard lock(zooms_->mutex);
    return zooms_->value;
}

void X11PointerState::followMaximizes(X11Desktop& desktop) {
    desktop.observeMaximizes([zooms = zooms_](Point titleBar) {
        const std::lock_guard lock(zooms->mutex);
        zooms->value = {zooms->value.count + 1, titleBar};
    });
}

} // namespace wrenfold::platform
