#pragma once

#include "platform/x11/X11Keys.h"
#include "platform/x11/X11SessionEvents.h"

#include <xcb/xcb.h>

#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wrenfold::platform::x11 {

// The user's key and button presses and releases across the whole session: XInput 2 raw events of every
// master device, selected on the root window, so they arrive whatever window has the focus and even while
// the window manager holds a grab. Read on the session's shared watching connection (X11SessionEvents), whose
// thread waits for events, never polling; observing only, so the events go on to their windows unchanged.
class X11RawInput {
public:
    struct Event {
        enum class Kind {
            keyPress,
            keyRelease,
            buttonPress,
            buttonRelease,
            swipeBegin,
            swipeUpdate,
            swipeEnd
        };
        Kind kind = Kind::keyPress;
        // The X key code, the button number (1 is the left button), or a swipe's fingers.
        std::uint32_t detail = 0;
        // A swipe's movement since its last event, unaccelerated, in the device's units (libinput's are
        // those of a 1000 dpi mouse).
        double deltaX = 0;
        double deltaY = 0;
        // A swipe that ended without completing.
        bool cancelled = false;
        // The server's time of a key or button event, in milliseconds (it wraps); the same time the event
        // has where a window receives it.
        std::uint32_t time = 0;
        bool operator==(const Event&) const = default;
    };
    using Handler = std::function<void(const Event&, const X11Keyboard&)>;

    // Which events to read besides the raw keys and buttons.
    enum class Swipes { ignored, read };
    // Whether `open` selects the events on the root at once or leaves it to `select`: each selection there
    // has the server walk every window of the desktop, which a start may rather have after its first frame.
    enum class Selection { now, later };

    // Reads on `display` (the DISPLAY of the environment when null) and calls `onEvent` on the reading
    // thread for each event, in order, with the keyboard mapping of the moment. With `swipes` read, the
    // trackpad swipes that reach the root window come too, where the server has XInput 2.4 (one client of
    // the session can read them there): the connection selects them while any of its readers reads them,
    // and each reader gets them then. The error says why not (no server, or a server without XInput 2.1).
    static std::expected<std::unique_ptr<X11RawInput>, std::string>
    open(const char* display, Handler onEvent, Swipes swipes = Swipes::ignored,
         Selection selection = Selection::now);
    // Selects the events of a reader opened with its selection later (nothing for one already selected); the
    // error says the server refused them. From one thread at a time. A reader hears the events from its own
    // selection on, even where another reader of the connection selected them before.
    std::expected<void, std::string> select();
    // The event an XInput 2 event of the extension `opcode` stands for; none for any other.
    static std::optional<Event> decode(const xcb_generic_event_t& event, std::uint8_t opcode);
    // Waits for an event being handled: no event is handled afterwards.
    ~X11RawInput();
    X11RawInput(const X11RawInput&) = delete;
    X11RawInput& operator=(const X11RawInput&) = delete;

private:
    X11RawInput(std::shared_ptr<X11SessionEvents> session, Handler onEvent, bool swipes);
    // Checks the server's XInput and reads its keyboard.
    std::expected<void, std::string> join();
    void handle(X11SessionEvents::Batch batch);

    std::shared_ptr<X11SessionEvents> session_;
    Handler onEvent_;
    bool swipes_;
    bool hasSwipes_ = false;
    std::uint8_t opcode_ = 0;
    // Counted among the connection's raw input readers, whose union it selects; set on the selecting thread,
    // read on the reading one.
    std::atomic<bool> selected_ = false;
    std::unique_ptr<X11Keyboard> keyboard_;
    // Last: removed first, before what its calls reach.
    X11SessionEvents::Listening listening_;
};

} // namespace wrenfold::platform::x11
