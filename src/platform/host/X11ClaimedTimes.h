#pragma once

#include <QAbstractNativeEventFilter>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace wrenfold::platform {

class SystemLog;

// Keeps another X client's word on the time from carrying the toolkit's X time ahead of the server's for
// good. The toolkit takes the time of each event it handles as its latest, which only ever moves forward, and
// takes its selections (a drag's XdndSelection, the clipboard) at that time. Some of those times are a
// client's claim: the time in a request for a selection's data, and the time in any event a client sent.
// pcmanfm stamps its requests for the data of a drag over its window with its own clock's seconds, years
// ahead of the server's milliseconds: from then on the server ignored every selection the taskbar took, so
// drags out moved nothing once another program's drag had left XdndSelection without an owner, and Copy left
// the clipboard as it was, until the taskbar restarted.
// A claimed time later than the server's time now reaches the toolkit as CurrentTime, except in a request for
// a drag's data: the toolkit hands the data of the drag under way only to a request stamped with the time its
// own last drag message carried, which for such a file manager is the time the file manager's last request
// gave it, so those requests are left as they are (or the drop is refused). Once the drop is finished (the
// target's XdndFinished), or such requests have stopped for a moment (a drag that left the window or was
// given up), the toolkit's time is walked back to the server's: it is told of a time half the clock's circle
// past the claim, which it takes as later, and then of the server's time now, later again by the same rule.
// Walking back at the finish matters: Copy chosen, or another drag begun, right after a drop on such a file
// manager would otherwise take its selection at the claimed time, which the server ignores. Main thread.
class X11ClaimedTimes final : public QAbstractNativeEventFilter {
public:
    // The server's time now; CurrentTime (0) when the server cannot be asked.
    using ServerClock = std::function<std::uint32_t()>;
    // What the events are told apart by: the atoms of the window manager's focus offer, and XFixes' first
    // event code (0 without XFixes).
    struct Codes {
        std::uint32_t wmProtocols = 0;
        std::uint32_t wmTakeFocus = 0;
        std::uint32_t xdndSelection = 0;
        std::uint32_t xdndFinished = 0;
        std::uint8_t xfixesFirstEvent = 0;
    };
    // Tells the toolkit of each of the times in order, as events of the server's.
    using TellToolkit = std::function<void(std::uint32_t first, std::uint32_t second)>;
    // How long after the last drag request stamped ahead the toolkit's time is walked back when no finish
    // comes.
    static constexpr int kWalkBackDelayMilliseconds = 1000;

    // Installed as a filter of the toolkit's X events; none when the application does not talk to an X
    // server. The server is asked for its time on a connection of our own, opened when first needed.
    static std::unique_ptr<X11ClaimedTimes> forApplication(SystemLog& log);
    X11ClaimedTimes(Codes codes, ServerClock serverClock, TellToolkit tellToolkit, SystemLog& log);
    ~X11ClaimedTimes() override;
    X11ClaimedTimes(const X11ClaimedTimes&) = delete;
    X11ClaimedTimes& operator=(const X11ClaimedTimes&) = delete;

    // Mends the event's claimed time in place, and walks the toolkit's time back at a drop's finish; no event
    // is held back.
    void mend(xcb_generic_event_t& event);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The toolkit's time walked back to the server's, when a drag request took it ahead.
    void walkBack();

private:
    Codes codes_;
    ServerClock serverClock_;
    TellToolkit tellToolkit_;
    SystemLog& log_;
    QTimer walkBackTimer_;
    // The latest time ahead of the server's that a drag request gave the toolkit.
    std::optional<std::uint32_t> ahead_;
    // The latest time the server is known to have reached: a claim up to it needs no question.
    std::optional<std::uint32_t> reached_;
    bool told_ = false;
};

} // namespace wrenfold::platform
