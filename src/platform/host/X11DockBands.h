#pragma once

#include "platform/Geometry.h"
#include "platform/WindowNumber.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace wrenfold::platform {

// A property reply's 32-bit values (windows, atoms, cardinals); empty when absent or of another format. Frees
// the reply.
std::vector<std::uint32_t> propertyWords(xcb_get_property_reply_t* reply);

// The bottom bands the other docks reserve, read from the window manager's client list and each client's
// struts without waiting for the X server: a reading's requests go out at once and their replies are taken
// as they come, so a busy or grabbed server never holds up the thread that asks.
class X11DockBands {
public:
    struct Atoms {
        xcb_atom_t clientList = XCB_ATOM_NONE;
        xcb_atom_t strut = XCB_ATOM_NONE;
        xcb_atom_t strutPartial = XCB_ATOM_NONE;
    };

    // `own`: the caller's own windows, whose bands are not another dock's; read when the client list comes.
    X11DockBands(xcb_connection_t* connection, xcb_window_t root, std::uint16_t rootHeight, double scale,
                 Atoms atoms, const std::set<WindowNumber>& own);
    ~X11DockBands();
    X11DockBands(const X11DockBands&) = delete;
    X11DockBands& operator=(const X11DockBands&) = delete;

    // Whose struts a reading asks for: every client's, or only those of clients the last reading did not
    // list (the others keep the bands read then).
    enum class Clients { everyone, newcomers };

    // Starts a reading; one still under way is dropped, its replies discarded, and what it was to read is
    // read by this one too.
    void request(Clients clients = Clients::everyone);
    bool isReading() const { return clientList_.has_value() || !struts_.empty(); }
    // The bands (in points, sorted) once every reply of the reading is in; nothing while some are still to
    // come or when no reading is under way. Never waits for the server.
    std::optional<std::vector<Rect>> collect();
    // The same, waiting for the replies: only for the first reading, before anything is shown.
    std::vector<Rect> wait();

private:
    // A reply that has come (or the server's error, as no reply); nothing while it is still to come.
    std::optional<xcb_get_property_reply_t*> take(unsigned int sequence, bool waits);
    std::optional<std::vector<Rect>> advance(bool waits);
    void drop();

    std::optional<Rect> bandOf(const std::vector<std::uint32_t>& partial,
                               const std::vector<std::uint32_t>& whole) const;

    struct Struts {
        xcb_window_t client = XCB_WINDOW_NONE;
        unsigned int partial = 0;
        unsigned int whole = 0;
        std::vector<std::uint32_t> partialValues;
        std::vector<std::uint32_t> wholeValues;
        bool partialIn = false;
        bool wholeIn = false;
    };

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::uint16_t rootHeight_;
    double scale_;
    Atoms atoms_;
    const std::set<WindowNumber>& own_;
    // The client list's request while it is awaited, then each other client's two strut requests.
    std::optional<unsigned int> clientList_;
    std::vector<Struts> struts_;
    Clients reading_ = Clients::everyone;
    // The other clients the reading's client list named, once it came.
    std::vector<xcb_window_t> listed_;
    // Each other client of the last complete reading, with the band it reserves, if any.
    std::map<xcb_window_t, std::optional<Rect>> known_;
};

} // namespace wrenfold::platform
