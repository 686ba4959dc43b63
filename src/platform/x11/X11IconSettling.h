#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace wrenfold::platform::x11 {

// When a window's changed _NET_WM_ICON is read again. A change is read at once where the window's icon was
// not read in the last kSpacing, so a window's first icon, and an application's occasional new one, show at
// once. A change sooner waits, with every change after it, until the property has been quiet for kQuiet and
// kSpacing has passed since the last read: a client that rewrites its icon over and over (a huge icon
// streamed in hundreds of appends, an animation) costs two reads a second at most and one once it settles,
// not a read a change. One that never settles is still read kSpacing after the change that began a wait.
// Reading thread only.
class X11IconSettling {
public:
    using Time = std::chrono::steady_clock::time_point;
    // Short enough that the icon a client ends with shows without a lag a user sees.
    static constexpr std::chrono::milliseconds kQuiet{200};
    static constexpr std::chrono::milliseconds kSpacing{500};

    // The window's icon changed at `now`: true when it is to be read now (the caller reads it), false when
    // it waits for takeDue.
    bool changed(xcb_window_t window, Time now);
    // The window's icon was read at `now` from a newer source than the changes it waits with (an icon pixmap
    // its WM_HINTS named since): those are not read.
    void readOtherwise(xcb_window_t window, Time now);
    // The waiting windows that are due by `now`, to be read now.
    std::vector<xcb_window_t> takeDue(Time now);
    // When the first waiting window is due; nothing when none waits.
    std::optional<Time> nextDue() const;

private:
    struct Window {
        Time lastRead;
        // Of the change that began the wait; nothing when the window does not wait.
        std::optional<Time> waitingSince;
        Time due;
    };
    // Drops the windows neither read within kSpacing nor waiting: a change of theirs is read at once.
    void forgetSettled(Time now);

    std::map<xcb_window_t, Window> windows_;
    Time nextForget_;
};

} // namespace wrenfold::platform::x11
