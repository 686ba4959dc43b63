#pragma once

#include "platform/x11/X11WindowRules.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold::platform::x11 {

// The client windows followed from the server's events: each one's facts by X id, the window manager's
// front-to-back list, and the windows of each application. The services ask for one application's windows on
// every read of it, so those are kept at hand, in their order, rather than found by a walk of every window or
// sorted again on each read of an application of thousands.
//
// An application is named by the pid of its process. A window counts in its process's application, except a
// window transient for a window of another process (a helper's file chooser, another process's
// authentication dialog): that counts in its owner's application, the owner found by following
// WM_TRANSIENT_FOR to the top of the chain. A link to a window not followed, to one without a pid or to one
// that is no application window (the root, a dock, a window gone) ends the chain where it is; a cycle or a
// chain longer than any real one leaves the window with its own process, so a hostile client moves no window
// but its own.
class ClientWindows {
public:
    // A followed window whose application changed through another window's change, with the one it had.
    struct Moved {
        xcb_window_t window = 0;
        std::optional<Pid> before;
        bool operator==(const Moved&) const = default;
    };

    // The listed windows not followed yet, in the list's order, and the followed ones the list no longer
    // names, by id; whether the order changed, and the applications whose windows' order among themselves
    // did, by pid.
    struct Relisting {
        std::vector<xcb_window_t> added;
        std::vector<xcb_window_t> gone;
        // Followed windows the list names now and did not before.
        std::vector<xcb_window_t> listedNow;
        bool reordered = false;
        std::vector<Pid> reorderedApplications;
    };

    const WindowFacts* find(xcb_window_t window) const;
    // The followed window's facts when it counts in that application, in one look-up.
    const WindowFacts* findIn(Pid application, xcb_window_t window) const;
    // The pid of the application the followed window counts in; nothing for a window not followed or of no
    // known process.
    std::optional<Pid> applicationOf(xcb_window_t window) const;
    // Whether the window is followed and the list names it.
    bool isListed(xcb_window_t window) const;
    // Front to back as the window manager last listed them, those not followed included.
    const std::vector<xcb_window_t>& stacking() const { return stacking_; }
    // The followed windows of the list, front to back.
    std::vector<const WindowFacts*> ordered() const;
    // The application's windows front to back, then those the list does not hold (yet) by id.
    std::vector<const WindowFacts*> ofApplication(Pid pid) const;
    // The application's windows the list holds, front to back.
    std::vector<const WindowFacts*> listedOfApplication(Pid pid) const;

    // Takes in the window manager's list, front to back.
    Relisting relist(std::vector<xcb_window_t> listed);
    // Follows the window, or takes in its new facts; the other windows this moved to another application
    // (those transient for it).
    std::vector<Moved> put(const WindowFacts& facts);
    void setTitle(xcb_window_t window, std::optional<std::string> title);
    // Stops following the window, which leaves the list with it: its last facts, when it was followed, and
    // the windows this moved to another application.
    std::pair<std::optional<WindowFacts>, std::vector<Moved>> erase(xcb_window_t window);

private:
    // A place in the list as the last relist numbered it: erasing a window keeps the others' places in order.
    using Place = std::size_t;
    static constexpr Place kUnlisted = static_cast<Place>(-1);
    struct Client {
        WindowFacts facts;
        Place place = kUnlisted;
        std::optional<Pid> application;
    };
    // The application's windows in the list's order, the unlisted ones last by id.
    const std::vector<const Client*>& placedOfApplication(Pid pid) const;
    // Puts each application's windows in their order again, after the list gave every window its place.
    void reorderApplications();
    // The application the window counts in, as the windows now are.
    std::optional<Pid> resolveApplication(const WindowFacts& facts) const;
    // Gives every window the application it counts in now: the windows that moved, `except` left out.
    std::vector<Moved> reassign(xcb_window_t except);
    void index(xcb_window_t window, std::optional<Pid> application);
    void unindex(xcb_window_t window, std::optional<Pid> application);

    std::map<xcb_window_t, Client> clients_;
    std::vector<xcb_window_t> stacking_;
    // The places of listed windows not followed yet, by id, for when they are.
    std::vector<std::pair<xcb_window_t, Place>> unfollowedPlaces_;
    // Each application's windows in the list's order, the unlisted ones last by id (the order a place and
    // then an id give, as an unlisted window's place is past every other).
    std::map<Pid, std::vector<const Client*>> byApplication_;
    // The windows WM_TRANSIENT_FOR names another window for: the only ones another window's change can move.
    std::set<xcb_window_t> transients_;
};

} // namespace wrenfold::platform::x11
