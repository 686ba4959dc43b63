#pragma once

#include "platform/Geometry.h"
#include "platform/x11/X11WindowRules.h"

#include <xcb/res.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform::x11 {

// The atoms beyond the EWMH set that the desktop reads and sends.
struct ExtraAtoms {
    xcb_atom_t wmState = XCB_NONE;
    xcb_atom_t wmChangeState = XCB_NONE;
    xcb_atom_t wmProtocols = XCB_NONE;
    xcb_atom_t wmDeleteWindow = XCB_NONE;
    xcb_atom_t gtkApplicationId = XCB_NONE;
    xcb_atom_t kdeDesktopFile = XCB_NONE;
    xcb_atom_t wmClientMachine = XCB_NONE;
    xcb_atom_t windowOpacity = XCB_NONE;
    xcb_atom_t compoundText = XCB_NONE; // a type of WM_NAME
    xcb_atom_t wake = XCB_NONE;         // our own: wakes the event reader when it is to stop
};

// What a batch of events asks the server about, read together (X11Connection::readChanges).
struct ChangeReads {
    // The root's properties.
    bool stacking = false; // _NET_CLIENT_LIST_STACKING, with _NET_CLIENT_LIST
    bool active = false;   // _NET_ACTIVE_WINDOW
    bool currentDesktop = false;
    // Windows whose titles, and windows whose facts, are read; each window's facts only in the groups named.
    std::vector<xcb_window_t> titles;
    struct Facts {
        xcb_window_t window = XCB_NONE;
        FactGroups groups;
    };
    std::vector<Facts> windows;
};

// The answers to ChangeReads, in its order; a root property not asked for is left empty.
struct ChangeReading {
    std::optional<std::vector<xcb_window_t>> stacking; // front to back
    std::optional<std::vector<xcb_window_t>> mapped; // _NET_CLIENT_LIST: in the order they were first mapped
    std::optional<xcb_window_t> active;
    std::optional<std::uint32_t> currentDesktop;
    std::vector<std::optional<std::optional<std::string>>> titles;
    // Each window's facts in the groups asked for (the others left as a default WindowFacts has them).
    std::vector<std::optional<WindowFacts>> windows;
};

// `windows` in the order they were first mapped, as `mapped` (the client list) names them; those it does not
// name after them, in their order.
std::vector<xcb_window_t> inMappingOrder(std::vector<xcb_window_t> windows,
                                         std::span<const xcb_window_t> mapped);

// Interns every name at once (one round trip), each atom written where its pair says; XCB_NONE where the
// server does not answer.
void internTogether(xcb_connection_t* connection,
                    std::span<const std::pair<xcb_atom_t*, std::string_view>> names);

// Our own connection to the X server (not the toolkit's), with the EWMH atoms and a small unmapped window of
// ours. xcb is thread-safe: requests and replies may come from any thread while one thread waits for
// events. Every read answers what the server answers; an X error (a window destroyed meanwhile) is a missing
// value, never a crash.
class X11Connection {
public:
    // What the desktop's connection hears of the root: its properties, its own structure (its monitors
    // changing reconfigure it) and its children's.
    static constexpr std::uint32_t kDesktopRootEvents =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Connects to `display` (the DISPLAY of the environment when null), hearing `rootEvents` of the root;
    // the error says why not.
    static std::expected<std::unique_ptr<X11Connection>, std::string>
    open(const char* display, std::uint32_t rootEvents = kDesktopRootEvents);
    // A connection the server accepted, nothing asked on it yet.
    struct Accepted {
        xcb_connection_t* connection = nullptr;
        int screenNumber = 0;
    };
    // Only connects, so the caller knows at once whether an X server answers at `display`: `adopt` then asks
    // the connection's names and selects its root's events, on the thread that is to wait for them.
    static std::expected<Accepted, std::string> accept(const char* display);
    static std::unique_ptr<X11Connection> adopt(Accepted accepted,
                                                std::uint32_t rootEvents = kDesktopRootEvents);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* xcb() const { return connection_; }
    xcb_ewmh_connection_t& ewmh() { return ewmh_; }
    const ExtraAtoms& atoms() const { return atoms_; }
    xcb_window_t root() const { return root_; }
    int screenNumber() const { return screenNumber_; }
    xcb_window_t ownWindow() const { return ownWindow_; }
    // The first event of the RandR extension, when the server has it.
    std::optional<std::uint8_t> randrEventBase() const { return randrEventBase_; }

    // The window manager's check window, when the root names one and that window names itself.
    std::optional<xcb_window_t> windowManagerCheck();

    // _NET_CLIENT_LIST_STACKING front to back (the property lists it bottom to top); nothing without one.
    std::optional<std::vector<xcb_window_t>> stackingFrontToBack();
    // _NET_CLIENT_LIST: the managed windows in the order they were first mapped.
    std::optional<std::vector<xcb_window_t>> clientList();
    std::optional<xcb_window_t> activeWindow();
    std::optional<std::uint32_t> currentDesktop();
    // _NET_NUMBER_OF_DESKTOPS.
    std::optional<std::uint32_t> desktopCount();
    // _NET_WORKAREA of the current desktop.
    std::optional<Rect> workArea();
    // Of `windows`, those a window manager may list as its clients, each once and in their order: windows
    // that exist, children of the root or of a root's child (the frame a reparenting manager puts a client
    // in), never the root itself. The client lists are root properties any client may write: an id is taken
    // as a window on the server's word, in two passes of small requests, each asked for all windows at once.
    std::vector<xcb_window_t> topLevelsOf(const std::vector<xcb_window_t>& windows);
    // The facts of each window, read with all requests in flight at once; nothing for a window that is gone.
    std::vector<std::optional<WindowFacts>> readWindows(const std::vector<xcb_window_t>& windows);
    std::optional<WindowFacts> readWindow(xcb_window_t window);
    // The pid of the local client that made each window, as the X server names it (the X-Resource
    // extension), with all requests in flight at once; nothing where the server cannot tell (a remote
    // client, a window gone, a server without the extension).
    std::vector<std::optional<Pid>> clientPids(const std::vector<xcb_window_t>& windows);
    // The pids the X server names for the windows' local clients, asked in one request; each pid once.
    std::set<Pid> clientPidsTogether(const std::vector<xcb_window_t>& windows);
    // Each window's title alone (WindowFacts::title), as readWindows reads it, with all requests in flight
    // at once; nothing for a window that is gone.
    std::vector<std::optional<std::optional<std::string>>>
    readTitles(const std::vector<xcb_window_t>& windows);
    // Everything `reads` names with all requests in flight at once: one round trip to the server.
    ChangeReading readChanges(const ChangeReads& reads);
    // The facts a change of the client window's property can change: none for a property not followed.
    FactGroups factsChangedBy(xcb_atom_t property) const;

    // Asks to be told of property and structure changes of a client window (and of the root's children).
    void watchClient(xcb_window_t window);

    // Requests to the window manager. `timestamp` is the server time of the latest event seen.
    void activate(xcb_window_t window);
    void iconify(xcb_window_t window);
    void restore(xcb_window_t window);
    void close(xcb_window_t window);
    void changeState(xcb_window_t window, bool add, xcb_atom_t first, xcb_atom_t second = XCB_NONE);
    // Moves the window to the desktop (kAllDesktops: onto every desktop).
    void moveToDesktop(xcb_window_t window, std::uint32_t desktop);
    // Switches to the window's desktop unless it is shown already.
    void showDesktopOf(xcb_window_t window);
    // Moves and resizes the frame: `frame` includes the frame extents.
    void moveResize(xcb_window_t window, std::optional<Point> origin, std::optional<Size> size);
    // Wakes the event reader with our own client message.
    void sendWake();
    void flush() { xcb_flush(connection_); }
    // Flushes and waits until the server has handled every request sent before.
    void sync() {
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    // The server time of the latest event seen, for requests that want a timestamp.
    void noteTime(xcb_timestamp_t time) { lastTime_.store(time, std::memory_order_relaxed); }
    xcb_timestamp_t lastTime() const { return lastTime_.load(std::memory_order_relaxed); }

private:
    // The requests of one window's facts, or of its title, sent and not yet answered.
    struct WindowRequests;
    struct TitleRequests;

    X11Connection(xcb_connection_t* connection, int screenNumber, std::uint32_t rootEvents);
    xcb_get_property_cookie_t requestCardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    // A list property's words, all of them however long: past the first reply, the rest is read in further
    // requests.
    std::optional<std::vector<std::uint32_t>> cardinals(xcb_window_t window, xcb_atom_t property,
                                                        xcb_get_property_cookie_t request);
    std::vector<std::uint32_t> wholeWords(xcb_window_t window, xcb_atom_t property,
                                          const xcb_get_property_reply_t* first);
    std::optional<xcb_res_query_client_ids_cookie_t> requestClientPid(xcb_window_t window);
    std::optional<Pid> clientPid(std::optional<xcb_res_query_client_ids_cookie_t> request);
    // Whether a reading of `groups` asks for WM_STATE: only where the window manager does not say minimized
    // through _NET_WM_STATE_HIDDEN, since elsewhere the Iconic state decides nothing (isMinimized), and a
    // whole desktop's reading is one request a window shorter.
    bool readsWmState(FactGroups groups) const {
        return groups.has(FactGroups::iconic) && !hiddenStateSupported_;
    }
    // Whether WM_CLIENT_MACHINE names this host.
    bool isThisHost(std::string_view machine) const;
    std::optional<std::vector<std::uint32_t>> cardinals(xcb_window_t window, xcb_atom_t property,
                                                        xcb_atom_t type);
    // `firstChoices`: without the fallbacks of the first choices, which readFallbacks asks for where needed.
    std::vector<WindowRequests> requestWindows(const std::vector<ChangeReads::Facts>& windows,
                                               bool firstChoices = false);
    // A fallback a window's first pass found it needs: its _NET_WM_PID, its WM_NAME.
    struct Fallback {
        std::size_t index = 0;
        bool pid = false;
        bool title = false;
    };
    // What a reading of first choices knows beside each window's requests, and finds missing.
    struct FirstChoices {
        std::map<xcb_window_t, Pid> serverPids; // by the client's resource base
        std::vector<Fallback> missing;
    };
    std::vector<std::optional<WindowFacts>> collectWindows(const std::vector<ChangeReads::Facts>& windows,
                                                           const std::vector<WindowRequests>& requests,
                                                           FirstChoices* firstChoices = nullptr);
    void readFallbacks(const std::vector<Fallback>& missing, std::vector<std::optional<WindowFacts>>& facts);
    // The pids of the windows' clients, as the X server names them, a few thousand windows a request.
    std::vector<xcb_res_query_client_ids_cookie_t>
    requestClientPidsTogether(const std::vector<xcb_window_t>& windows);
    std::map<xcb_window_t, Pid>
    collectClientPids(const std::vector<xcb_res_query_client_ids_cookie_t>& requests);
    std::vector<TitleRequests> requestTitles(const std::vector<xcb_window_t>& windows);
    std::vector<std::optional<std::optional<std::string>>>
    collectTitles(const std::vector<TitleRequests>& requests);
    void sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1 = 0,
                    std::uint32_t d2 = 0, std::uint32_t d3 = 0, std::uint32_t d4 = 0);

    xcb_connection_t* connection_;
    int screenNumber_;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t ownWindow_ = XCB_NONE;
    xcb_ewmh_connection_t ewmh_{};
    ExtraAtoms atoms_;
    // kFactProperties' atoms, in its order.
    std::vector<xcb_atom_t> factAtoms_;
    std::optional<std::uint8_t> randrEventBase_;
    bool hasRes_ = false;
    // This host's name, as WM_CLIENT_MACHINE of a local client names it.
    std::string hostName_;
    // The window manager says minimized through _NET_WM_STATE_HIDDEN.
    bool hiddenStateSupported_ = false;
    std::atomic<xcb_timestamp_t> lastTime_{XCB_CURRENT_TIME};
};

} // namespace wrenfold::platform::x11
