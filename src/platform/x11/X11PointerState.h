#pragma once

#include "platform/Pointer.h"
#include "platform/PointerState.h"

#include <atomic>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace wrenfold::platform {

class Pointer;
class X11Desktop;
namespace x11 {
class X11RawInput;
}

// The pointer's session state on an X server: the left-button presses of the whole session counted from
// XInput 2 raw events (clicks in every application's windows and on their title bars), where the pointer
// is, and the window manager's maximizes as title-bar zooms.
class X11PointerState final : public PointerState {
public:
    // The window manager's time between the two clicks of a double-click on a title bar (openbox's default).
    static constexpr TimeInterval kDoubleClickInterval = 0.5;

    // When the session's presses are first heard: at once, or from `hearPressesSoon` on.
    enum class Hearing { now, later };

    // A press or Escape of the session, with the server's time of it (milliseconds, wrapping).
    using SessionEventHandler = std::function<void(PointerEventKind kind, std::uint32_t serverTime)>;

    // Counts on `display` (the environment's DISPLAY when empty); `pointer` says where the pointer is. Each
    // press of a button (the wheel's are no presses) and of Escape goes to `onSessionEvent`, on a thread of
    // its own. The error says why the presses cannot be seen.
    static std::expected<std::unique_ptr<X11PointerState>, std::string>
    open(const std::string& display, const Pointer& pointer, SessionEventHandler onSessionEvent = {},
         Hearing hearing = Hearing::now);
    ~X11PointerState() override;

    // Of a state opened to hear the presses later: asks the server for them on a thread of its own, so the
    // caller does not wait for the walk of every window of the desktop that the server makes for it.
    // `refused` hears, on that thread, why the server would not send them. Once.
    void hearPressesSoon(std::function<void(const std::string&)> refused);

    std::uint32_t leftMouseDownCount() const override { return *count_; }
    Point location() const override;
    TimeInterval doubleClickInterval() const override { return kDoubleClickInterval; }
    TitleBarZooms titleBarZooms() const override;

    // Counts every maximize the window manager makes of `desktop`'s windows as a zoom on the window's title
    // bar. The window manager, not a click, tells a zoom here, and its maximize button, key bindings and
    // pagers make one without a double-click: reported as the gesture it stands for, a maximize meets window
    // lift's own rules for a zoom toggle (soon after the lift settled, in the lifted frame's title band, the
    // window back at its frame from before). A title-bar double-click is then seen twice, as clicks and as
    // the zoom, which is one gesture to lift. Taking a maximize away is not counted: our own frame writes do
    // that. The desktop may outlive this state or not.
    void followMaximizes(X11Desktop& desktop);

private:
    X11PointerState(const Pointer& pointer, std::shared_ptr<std::atomic<std::uint32_t>> count,
                    std::unique_ptr<x11::X11RawInput> raw);

    const Pointer& pointer_;
    std::shared_ptr<std::atomic<std::uint32_t>> count_;
    std::unique_ptr<x11::X11RawInput> raw_;
    struct Zooms;
    // Shared with the desktop's observer, which may outlive this state.
    std::shared_ptr<Zooms> zooms_;
    // Last: waited for before the raw input it selects for goes.
    std::future<void> selecting_;
};

} // namespace wrenfold::platform
