#pragma once

#include "platform/x11/X11WindowRules.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold::platform::x11 {

// The client windows followed from the server's events: each one's facts by X id, the window manager's
// front-to-back list, and the windows of each process. The services ask for one process's windows on every
// read of an application, so those are kept at hand rather than found by a walk of every window.
class ClientWindows {
public:
    // The listed windows not followed yet, in the list's order, and the followed ones the list no longer
    // names, by id; whether the order changed.
    struct Relisting {
        std::vector<xcb_window_t> added;
        std::vector<xcb_window_t> gone;
        bool reordered = false;
    };

    const WindowFacts* find(xcb_window_t window) const;
    // Front to back as the window manager last listed them, those not followed included.
    const std::vector<xcb_window_t>& stacking() const { return stacking_; }
    // The followed windows of the list, front to back.
    std::vector<const WindowFacts*> ordered() const;
    // The process's windows front to back, then those the list does not hold (yet) by id.
    std::vector<const WindowFacts*> ofProcess(Pid pid) const;
    // The process's windows the list holds, front to back.
    std::vector<const WindowFacts*> listedOfProcess(Pid pid) const;

    // Takes in the window manager's list, front to back.
    Relisting relist(std::vector<xcb_window_t> listed);
    // Follows the window, or takes in its new facts.
    void put(const WindowFacts& facts);
    void setTitle(xcb_window_t window, std::optional<std::string> title);
    // Stops following the window, which leaves the list with it; its last facts, when it was followed.
    std::optional<WindowFacts> erase(xcb_window_t window);

private:
    // A place in the list as the last relist numbered it: erasing a window keeps the others' places in order.
    using Place = std::size_t;
    static constexpr Place kUnlisted = static_cast<Place>(-1);
    struct Client {
        WindowFacts facts;
        Place place = kUnlisted;
    };
    // The process's windows in the list's order, the unlisted ones last by id.
    std::vector<const Client*> placedOfProcess(Pid pid) const;
    void index(const WindowFacts& facts);
    void unindex(const WindowFacts& facts);

    std::map<xcb_window_t, Client> clients_;
    std::vector<xcb_window_t> stacking_;
    // The places of listed windows not followed yet, by id, for when they are.
    std::vector<std::pair<xcb_window_t, Place>> unfollowedPlaces_;
    // Each process's windows by id.
    std::map<Pid, std::vector<xcb_window_t>> byProcess_;
};

} // namespace wrenfold::platform::x11
