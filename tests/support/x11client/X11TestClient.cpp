// A small X client the tests drive through standard input, one command a line, each answered by one line:
//   open CLASS TITLE...          a window of our own pid (CLASS "-": without WM_CLASS) -> "window ID"
//   openpid PID CLASS TITLE...   with that _NET_WM_PID (0: none)  -> "window ID"
//   dialog OWNER CLASS TITLE...  a window of our own pid, WM_TRANSIENT_FOR OWNER (any client's window) from
//                                before it is mapped              -> "window ID"
//   title ID TITLE...            retitles it                      -> "ok"
//   listmany COUNT CLASS         COUNT windows of our own pid mapped in order outside the window manager,
//                                added to the top of its client lists as it would list them (until it lists
//                                its own windows again)           -> "windows FIRST LAST"
//   listgone                     an id of ours that names no window, added to the top of the window
//                                manager's client lists, as a window destroyed stays listed until the
//                                manager hears of it; the next window opened is given that id -> "window ID"
//   reuse CLASS TITLE...         makes a window of its own as a child of the root, destroys it, then opens
//                                a window as "open" does under the same id, as a client's ids are given
//                                again                           -> "window ID"
//   openon HOST CLASS TITLE...   a window of our own pid whose WM_CLIENT_MACHINE names HOST from the start
//                                                                 -> "window ID"
//   string ID PROPERTY TEXT...   sets an 8-bit text property (WM_CLIENT_MACHINE, _GTK_APPLICATION_ID …)
//                                                                 -> "ok"
//   pid ID PID                   sets its _NET_WM_PID             -> "ok"
//   fullscreen ID 0|1            asks the window manager          -> "ok"
//   iconify ID                   asks to be iconified             -> "ok"
//   close ID                     destroys it                      -> "ok"
//   mapped ID                    whether it is mapped now         -> "yes" | "no"
//   keys KEYSYM...               the user presses the keys (hex keysyms) in order and lets them go in
//                                reverse, through XTEST           -> "ok"
//   click X Y COUNT              the user moves the pointer there and clicks the left button COUNT times
//                                (XTEST)                          -> "ok"
//   move X Y                     the user moves the pointer there (XTEST) -> "ok"
//   xdnddrop X Y URI             drops URI on the window there as a file manager's drag does (Xdnd 5): owns
//                                XdndSelection from the server's time now, enters, moves, and drops once the
//                                target accepts, handing text/uri-list over, then gives the selection up
//                                at the server's time -> "dropped" | "refused" | "error WHY"
//   droptarget CLASS TITLE...    a window as "open" makes, but outside the window manager (no chip, no
//   focus),
//                                that takes Xdnd drops as a file manager's window does: while a drag is over
//                                it, it asks for the drag's text/uri-list stamped with a time of its own
//                                clock, far ahead of the server's (pcmanfm stamps its requests with its
//                                clock's seconds), and accepts copying; on the drop it asks with the drop's
//                                time, finishes the drop, and prints "received URI" (the list's first line)
//                                                                 -> "window ID"
//   hovered ID                   whether a drag is over that drop target now, told it is taken there (not
//                                yet left or dropped)             -> "yes" | "no"
//   paste SELECTION TARGET       the selection's value as TARGET (an atom's name), asked at the server's time
//                                now, its first line           -> "text VALUE" | "none"
//   xdndslide X0 Y0 X Y STEPS URI  the same drag entering the window at X0 Y0 and moving to X Y in STEPS
//                                positions, each sent once the last was answered, as a file manager's drag
//                                follows the pointer; drops once the last position is accepted -> as xdnddrop
//   grabkey KEYSYM MASK          grabs the key on the root        -> "ok" | "error CODE"
//   ungrabkey KEYSYM MASK        lets it go                       -> "ok"
//   tap KEYSYM [MODSYM...]       XTEST: holds the modifier keys, presses and releases the key, lets the
//                                modifiers go (tapping Num_Lock or Caps_Lock toggles that lock) -> "ok"
//   desktop ID N|all             asks to move it to desktop N     -> "ok"
//   switch N                     asks to show desktop N           -> "ok"
//   desktops N                   asks for N desktops              -> "ok"
//   activate ID                  asks for it as a pager would     -> "ok"
//   frame ID X Y W H             asks the window manager for that outer frame (decorations included), as
//                                the application would            -> "ok"
//   maximize ID 0|1              asks to be maximized both ways, or not, as a pager would -> "ok"
//   geometry ID                  its outer frame as the server has it -> "frame X Y W H"
//   waitwm MS                    until a window manager runs      -> "wm" | "timeout"
//   waitclients COUNT MS         until it manages COUNT windows   -> "clients K" (K managed now)
//   watchdocks                   from now on, every dock window's first exposure (T: CLOCK_MONOTONIC
//                                seconds) also prints "dock ID T"  -> "ok"
//   nexticon netwm|hints RRGGBB  the next window opened carries an icon of that colour from before it is
//                                mapped: a _NET_WM_ICON (64 pixels square, with a 16-pixel one of another
//                                colour), or a WM_HINTS icon pixmap with a mask that leaves its top left
//                                corner out                       -> "ok"
//   icon ID netwm|hints RRGGBB   gives a mapped window such an icon, as an application that sets it late
//                                                                 -> "ok"
//   growicon ID SIDE ROWS RRGGBB  writes a _NET_WM_ICON of SIDE pixels square ROWS rows an append, each
//                                append sent as soon as the one before (as a client streams a huge icon),
//                                then a 32-pixel one of the colour after it -> "ok" once the server has all
//   quit                         exits
// Key symbols and masks are decimal numbers (X11/keysym.h, the X modifier masks), except in "keys" (hex).
// A window the window manager asks to close (WM_DELETE_WINDOW) is destroyed; the client exits with its last.
// Ctrl+N typed into one of its windows opens another of the same class, titled "New Window", and prints
// "opened ID", as an application's New Window command does.
// Started with arguments (as a desktop entry starts it), it runs them as one command and then reads only the
// X server: `wrenfold_x11_test_client open CLASS TITLE`.

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

xcb_connection_t* connection = nullptr;
xcb_screen_t* screen = nullptr;
std::set<xcb_window_t> windows;
std::map<xcb_window_t, std::string> classes;
// The id the next window opened is given, where `listgone` named one.
xcb_window_t reservedId = XCB_NONE;
// The icon the next window opened carries: "netwm" or "hints", and its colour.
std::string nextIconKind;
std::uint32_t nextIconColor = 0;
// Top-level windows created since `watchdocks`, and whether each has been said to be a drawn dock.
bool watchingDocks = false;
std::map<xcb_window_t, bool> watched;
// The windows that take drops, each with the source of the drag over it (none between drags) and whether
// it has told the source it takes the drag where it is.
struct DropTarget {
    xcb_window_t source = XCB_NONE;
    bool answered = false;
    // The time its requests for a drag's data carry while the drag is over it: a clock of its own, far ahead
    // of the server's and barely moving, as a clock of seconds.
    std::uint32_t ownClock = 0;
};
std::map<xcb_window_t, DropTarget> dropTargets;
// What `paste` was answered, once it was.
std::optional<std::string> pasted;

xcb_atom_t atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return value;
}

void answer(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void setPid(xcb_window_t window, long pid) {
    const auto value = static_cast<std::uint32_t>(pid);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32,
                        1, &value);
}

void setTitle(xcb_window_t window, const std::string& title) {
    const auto length = static_cast<std::uint32_t>(title.size());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"),
                        8, length, title.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        length, title.data());
}

void sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1 = 0,
                std::uint32_t d2 = 0, std::uint32_t d3 = 1, std::uint32_t d4 = 0) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[2] = d2;
    event.data.data32[3] = d3;
    event.data.data32[4] = d4;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

void addRootEvents(std::uint32_t mask) {
    auto* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, screen->root), nullptr);
    const std::uint32_t events = (reply ? reply->your_event_mask : 0) | mask;
    std::free(reply);
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
}

// The 32-bit values of a property (windows, atoms, cardinals), whole: a manager's client list of thousands of
// windows is longer than a first reading's usual few thousand words.
std::vector<std::uint32_t> property32(xcb_window_t window, const char* name, xcb_atom_t type) {
    constexpr std::uint32_t kWords = 1u << 24;
    auto* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom(name), type, 0, kWords), nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// _NET_FRAME_EXTENTS: left, right, top, bottom; zeros before the window manager has said.
std::vector<std::uint32_t> extentsOf(xcb_window_t window) {
    auto extents = property32(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    extents.resize(4, 0);
    return extents;
}

std::string outerFrame(xcb_window_t window) {
    auto* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    auto* origin = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    std::string text = "error no such window";
    if (geometry && origin) {
        const auto e = extentsOf(window);
        text = "frame " + std::to_string(origin->dst_x - static_cast<int>(e[0])) + " " +
               std::to_string(origin->dst_y - static_cast<int>(e[2])) + " " +
               std::to_string(geometry->width + e[0] + e[1]) + " " +
               std::to_string(geometry->height + e[2] + e[3]);
    }
    std::free(geometry);
    std::free(origin);
    return text;
}

// Outer frame wanted: north-west gravity places the frame's corner; the size asked for is the client's.
void requestFrame(xcb_window_t window, std::istringstream& in) {
    int x = 0, y = 0, width = 0, height = 0;
    in >> x >> y >> width >> height;
    const auto e = extentsOf(window);
    const std::uint32_t flags = XCB_GRAVITY_NORTH_WEST | (0xF << 8) | (1 << 12);
    sendToRoot(window, atom("_NET_MOVERESIZE_WINDOW"), flags, static_cast<std::uint32_t>(x),
               static_cast<std::uint32_t>(y),
               static_cast<std::uint32_t>(width - static_cast<int>(e[0] + e[1])),
               static_cast<std::uint32_t>(height - static_cast<int>(e[2] + e[3])));
}

bool windowManagerRuns() {
    const auto named = property32(screen->root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    return !named.empty() && property32(named[0], "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW) == named;
}

std::size_t managedCount() {
    return property32(screen->root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW).size();
}

// A watched window is reported once, when it is exposed while typed as a dock (whichever comes last).
void checkDock(xcb_window_t window, bool exposed) {
    const auto it = watched.find(window);
    if (it == watched.end() || it->second)
        return;
    if (!exposed) {
        auto* reply = xcb_get_window_attributes_reply(connection,
                                                      xcb_get_window_attributes(connection, window), nullptr);
        exposed = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
    }
    static const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    const auto types = property32(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
    if (!exposed || std::find(types.begin(), types.end(), dock) == types.end())
        return;
    it->second = true;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    std::snprintf(line, sizeof line, "dock %u %.6f", window,
                  static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9);
    answer(line);
}

bool events();
bool handle(xcb_generic_event_t* event);

// Reads the server's events until `done` holds or the time is up; the root's property changes wake it.
template <class Done> bool waitFor(Done done, long milliseconds) {
    addRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (!done()) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= milliseconds)
            return false;
        // The replies `done` waited for may have brought the awaited event off the socket with them: it is
        // taken from the connection's queue and `done` asked again, or the poll below would sleep until the
        // time is up.
        if (xcb_generic_event_t* queued = xcb_poll_for_queued_event(connection)) {
            const bool keepGoing = handle(queued);
            std::free(queued);
            if (!keepGoing)
                return false;
            continue;
        }
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(milliseconds - elapsed));
        if (!events())
            return false;
    }
    return true;
}

// `unmanaged`: mapped override-redirect, outside the window manager, which takes long over thousands of
// windows; whoever lists it says it is managed.
// A _NET_WM_ICON of two sizes: 16 pixels square of the colour's complement, 64 of the colour.
void setNetWmIcon(xcb_window_t window, std::uint32_t rgb) {
    std::vector<std::uint32_t> data;
    for (const auto& [side, color] : {std::pair{16u, ~rgb & 0xffffffu}, std::pair{64u, rgb}}) {
        data.push_back(side);
        data.push_back(side);
        data.insert(data.end(), std::size_t{side} * side, 0xff000000u | color);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL,
                        32, static_cast<std::uint32_t>(data.size()), data.data());
}

// _NET_WM_ICON written as a client streams a huge icon: its header, then its rows in appends, then a small
// icon of the colour after it.
void growIcon(xcb_window_t window, std::uint32_t side, std::uint32_t rows, std::uint32_t rgb) {
    const xcb_atom_t icon = atom("_NET_WM_ICON");
    const std::uint32_t header[] = {side, side};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, icon, XCB_ATOM_CARDINAL, 32, 2, header);
    const std::vector<std::uint32_t> chunk(std::size_t{rows} * side, 0xff808080u);
    for (std::uint32_t row = 0; row < side; row += rows) {
        const auto count = static_cast<std::uint32_t>(std::min(rows, side - row) * side);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, icon, XCB_ATOM_CARDINAL, 32, count,
                            chunk.data());
        xcb_flush(connection);
    }
    std::vector<std::uint32_t> small{32, 32};
    small.resize(2 + 32 * 32, 0xff000000u | rgb);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, icon, XCB_ATOM_CARDINAL, 32,
                        static_cast<std::uint32_t>(small.size()), small.data());
}

// A WM_HINTS icon pixmap of the screen's depth filled with the colour, and a mask without its top left
// quarter, both drawn before the hints name them.
void setHintsIcon(xcb_window_t window, std::uint32_t rgb) {
    constexpr std::uint16_t kSide = 48;
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, kSide, kSide);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, XCB_GC_FOREGROUND, &rgb);
    const xcb_rectangle_t whole{0, 0, kSide, kSide};
    xcb_poly_fill_rectangle(connection, pixmap, gc, 1, &whole);
    xcb_free_gc(connection, gc);
    const xcb_pixmap_t mask = xcb_generate_id(connection);
    xcb_create_pixmap(connection, 1, mask, screen->root, kSide, kSide);
    const xcb_gcontext_t maskGc = xcb_generate_id(connection);
    const std::uint32_t set = 1;
    xcb_create_gc(connection, maskGc, mask, XCB_GC_FOREGROUND, &set);
    xcb_poly_fill_rectangle(connection, mask, maskGc, 1, &whole);
    const std::uint32_t clear = 0;
    xcb_change_gc(connection, maskGc, XCB_GC_FOREGROUND, &clear);
    const xcb_rectangle_t corner{0, 0, kSide / 2, kSide / 2};
    xcb_poly_fill_rectangle(connection, mask, maskGc, 1, &corner);
    xcb_free_gc(connection, maskGc);
    // flags (icon pixmap and mask), input, initial state, icon pixmap, icon window, x, y, mask, group
    const std::uint32_t hints[9] = {(1u << 2) | (1u << 5), 0, 0, pixmap, 0, 0, 0, mask, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        9, hints);
}

xcb_window_t open(long pid, const std::string& className, const std::string& title, bool unmanaged = false,
                  const std::string& machine = {}, xcb_window_t transientFor = XCB_NONE) {
    const xcb_window_t window =
        reservedId != XCB_NONE ? std::exchange(reservedId, XCB_NONE) : xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->white_pixel,
                                    XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 100, 100, 400, 300, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    if (className != "-") {
        std::string wmClass = className;
        for (auto& c : wmClass)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        wmClass += '\0' + className + '\0';
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    }
    setTitle(window, title);
    if (pid > 0)
        setPid(window, pid);
    if (!machine.empty())
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(machine.size()), machine.data());
    if (transientFor != XCB_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &transientFor);
    if (unmanaged) {
        const std::uint32_t overrideRedirect = 1;
        xcb_change_window_attributes(connection, window, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    }
    const xcb_atom_t protocols[] = {atom("WM_DELETE_WINDOW")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 32, 1,
                        protocols);
    if (nextIconKind == "netwm")
        setNetWmIcon(window, nextIconColor);
    else if (nextIconKind == "hints")
        setHintsIcon(window, nextIconColor);
    nextIconKind.clear();
    xcb_map_window(connection, window);
    xcb_flush(connection);
    windows.insert(window);
    classes[window] = className;
    return window;
}

// Ctrl+N in one of our windows: a new window of its class.
void keyPressed(const xcb_key_press_event_t& event) {
    static xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    constexpr xcb_keysym_t kN = 0x6e;
    if (!windows.contains(event.event) || !(event.state & XCB_MOD_MASK_CONTROL) ||
        xcb_key_symbols_get_keysym(symbols, event.detail, 0) != kN)
        return;
    answer("opened " + std::to_string(open(getpid(), classes[event.event], "New Window")));
}

void destroy(xcb_window_t window) {
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    windows.erase(window);
    classes.erase(window);
}

xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
    static xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes && codes[0] != XCB_NO_SYMBOL ? codes[0] : 0;
    std::free(codes);
    return code;
}

void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0) {
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, screen->root, x, y, 0);
}

void pressKeys(std::istringstream& in) {
    std::vector<xcb_keycode_t> pressed;
    std::string name;
    while (in >> name) {
        if (const auto code = keycodeOf(static_cast<xcb_keysym_t>(std::stoul(name, nullptr, 16)))) {
            fake(XCB_KEY_PRESS, code);
            pressed.push_back(code);
        }
    }
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
}

// "click X Y COUNT [BUTTON]": the left button unless another is named.
void click(std::istringstream& in) {
    int x = 0;
    int y = 0;
    int count = 0;
    int button = 1;
    in >> x >> y >> count;
    in >> button;
    fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    for (int i = 0; i < count; ++i) {
        fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
        fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
    }
}

// The server's time now: a change of a property of our own, told back with its time. Other events that come
// meanwhile are handled as ever.
bool handle(xcb_generic_event_t* event);
xcb_timestamp_t serverTime(xcb_window_t window) {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, atom("WRENFOLD_TEST_TIME"), XCB_ATOM_STRING,
                        8, 0, "");
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const auto* changed = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY && changed->window == window) {
            const xcb_timestamp_t time = changed->time;
            std::free(event);
            return time;
        }
        handle(event);
        std::free(event);
    }
    return XCB_CURRENT_TIME;
}

// The window at X Y that takes Xdnd drops: the deepest one under the point that says XdndAware.
xcb_window_t xdndAwareAt(int x, int y) {
    xcb_window_t window = screen->root;
    xcb_window_t aware = XCB_NONE;
    while (window != XCB_NONE) {
        auto* reply = xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, screen->root, window, static_cast<std::int16_t>(x),
                                      static_cast<std::int16_t>(y)),
            nullptr);
        const xcb_window_t child = reply ? reply->child : XCB_NONE;
        std::free(reply);
        if (window != screen->root && !property32(window, "XdndAware", XCB_ATOM_ATOM).empty())
            aware = window;
        window = child;
    }
    return aware;
}

// A small unmapped window of ours that owns and asks for selections.
xcb_window_t selectionWindow() {
    static const xcb_window_t made = [] {
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        return window;
    }();
    return made;
}

// A selection's value: the property it was converted into, read and deleted.
std::string takeProperty(xcb_window_t window, xcb_atom_t property) {
    auto* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 65536),
        nullptr);
    std::string value;
    if (reply)
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value.substr(0, value.find_first_of("\r\n"));
}

void sendXdnd(xcb_window_t to, const char* type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2,
              std::uint32_t d3, std::uint32_t d4) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to;
    message.type = atom(type);
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    message.data.data32[3] = d3;
    message.data.data32[4] = d4;
    xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

// A drop target's part of a drag over it (Xdnd 5), as a file manager plays it.
void dropTargetMessage(const xcb_client_message_event_t& message) {
    const auto target = dropTargets.find(message.window);
    if (target == dropTargets.end())
        return;
    const xcb_atom_t uriList = atom("text/uri-list");
    if (message.type == atom("XdndEnter")) {
        target->second.source = message.data.data32[0];
    } else if (message.type == atom("XdndLeave")) {
        target->second.source = XCB_NONE;
        target->second.answered = false;
    } else if (message.type == atom("XdndPosition")) {
        // The drag's data looked at while it is over us, stamped with our own clock.
        xcb_convert_selection(connection, message.window, atom("XdndSelection"), uriList,
                              atom("WRENFOLD_TEST_PEEK"), target->second.ownClock);
        sendXdnd(target->second.source, "XdndStatus", message.window, 1, 0, 0, atom("XdndActionCopy"));
        target->second.answered = true;
    } else if (message.type == atom("XdndDrop")) {
        xcb_convert_selection(connection, message.window, atom("XdndSelection"), uriList,
                              atom("WRENFOLD_TEST_DROP"), message.data.data32[2]);
        xcb_flush(connection);
    }
}

// The answer to a drop target's or `paste`'s request for a selection.
void selectionNotified(const xcb_selection_notify_event_t& notify) {
    if (notify.requestor == selectionWindow()) {
        pasted =
            notify.property == XCB_NONE ? "none" : "text " + takeProperty(notify.requestor, notify.property);
        return;
    }
    const auto target = dropTargets.find(notify.requestor);
    if (target == dropTargets.end() || notify.property == XCB_NONE)
        return;
    const std::string value = takeProperty(notify.requestor, notify.property);
    if (notify.property != atom("WRENFOLD_TEST_DROP"))
        return;
    sendXdnd(std::exchange(target->second.source, XCB_NONE), "XdndFinished", notify.requestor, 1,
             atom("XdndActionCopy"), 0, 0);
    target->second.answered = false;
    answer("received " + value);
}

// `path` holds the drag's positions, the first inside the target.
std::string xdndDrop(const std::vector<std::pair<int, int>>& path, const std::string& uri) {
    const auto [x, y] = path.front();
    const xcb_window_t source = selectionWindow();
    const xcb_atom_t selection = atom("XdndSelection");
    const xcb_atom_t uriList = atom("text/uri-list");
    const xcb_timestamp_t time = serverTime(source);
    xcb_set_selection_owner(connection, source, selection, time);
    const xcb_window_t target = xdndAwareAt(x, y);
    if (target == XCB_NONE)
        return "error nothing there takes drops";
    const auto send = [&](const char* type, std::uint32_t d1, std::uint32_t d2, std::uint32_t d3,
                          std::uint32_t d4) { sendXdnd(target, type, source, d1, d2, d3, d4); };
    // Waits for the target's message of `type` to our source, answering its requests for the data meanwhile.
    const auto await = [&](const char* type) -> std::optional<xcb_client_message_event_t> {
        const xcb_atom_t wanted = atom(type);
        const int fd = xcb_get_file_descriptor(connection);
        for (int waited = 0; waited < 10000;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto kind = event->response_type & 0x7F;
                if (kind == XCB_CLIENT_MESSAGE) {
                    const auto message = *reinterpret_cast<xcb_client_message_event_t*>(event);
                    std::free(event);
                    if (message.window == source && message.type == wanted)
                        return message;
                    continue;
                }
                if (kind == XCB_SELECTION_REQUEST) {
                    const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                    xcb_selection_notify_event_t notify{};
                    notify.response_type = XCB_SELECTION_NOTIFY;
                    notify.time = request->time;
                    notify.requestor = request->requestor;
                    notify.selection = request->selection;
                    notify.target = request->target;
                    notify.property = XCB_NONE;
                    if (request->target == uriList) {
                        const std::string data = uri + "\r\n";
                        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor,
                                            request->property, uriList, 8,
                                            static_cast<std::uint32_t>(data.size()), data.data());
                        notify.property = request->property;
                    }
                    xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                                   reinterpret_cast<const char*>(&notify));
                    xcb_flush(connection);
                    std::free(event);
                    continue;
                }
                handle(event);
                std::free(event);
            }
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 50);
            waited += 50;
        }
        return std::nullopt;
    };
    constexpr std::uint32_t kVersion = 5;
    send("XdndEnter", kVersion << 24, uriList, 0, 0);
    std::optional<xcb_client_message_event_t> status;
    for (const auto& [px, py] : path) {
        send("XdndPosition", 0, (static_cast<std::uint32_t>(px) << 16) | static_cast<std::uint32_t>(py), time,
             atom("XdndActionCopy"));
        status = await("XdndStatus");
        if (!status)
            break;
    }
    if (!status || !(status->data.data32[1] & 1)) {
        send("XdndLeave", 0, 0, 0, 0);
        return "refused";
    }
    send("XdndDrop", 0, time, 0, 0);
    const auto finished = await("XdndFinished");
    // The drag is over: the selection is given up at the server's time now, as a toolkit's drag source does.
    xcb_set_selection_owner(connection, XCB_NONE, selection, serverTime(source));
    xcb_flush(connection);
    return finished ? "dropped" : "error the target never finished";
}

// "press BUTTON" and "release BUTTON": one half of a click, as a drag's press and its later release.
void move(std::istringstream& in) {
    int x = 0;
    int y = 0;
    in >> x >> y;
    fake(XCB_MOTION_NOTIFY, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

void pressOrRelease(const std::string& verb, std::istringstream& in) {
    int button = 1;
    in >> button;
    fake(verb == "press" ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
}

void fakeKey(std::uint8_t type, xcb_keysym_t keysym) {
    fake(type, keycodeOf(keysym));
}

// Answers once the server has handled everything sent before.
void sync() {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

std::string keyCommand(const std::string& verb, std::istringstream& in) {
    unsigned long keysym = 0;
    in >> keysym;
    if (verb == "tap") {
        std::vector<xcb_keysym_t> modifiers;
        for (unsigned long modifier = 0; in >> modifier;)
            modifiers.push_back(static_cast<xcb_keysym_t>(modifier));
        for (const auto modifier : modifiers)
            fakeKey(XCB_KEY_PRESS, modifier);
        fakeKey(XCB_KEY_PRESS, static_cast<xcb_keysym_t>(keysym));
        fakeKey(XCB_KEY_RELEASE, static_cast<xcb_keysym_t>(keysym));
        for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
            fakeKey(XCB_KEY_RELEASE, *modifier);
        sync();
        return "ok";
    }
    unsigned mask = 0;
    in >> mask;
    const auto keycode = keycodeOf(static_cast<xcb_keysym_t>(keysym));
    if (verb == "ungrabkey") {
        xcb_ungrab_key(connection, keycode, screen->root, static_cast<std::uint16_t>(mask));
        sync();
        return "ok";
    }
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 1, screen->root, static_cast<std::uint16_t>(mask),
                                         keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const std::string result = error ? "error " + std::to_string(error->error_code) : "ok";
    std::free(error);
    return result;
}

std::string rest(std::istringstream& in) {
    std::string text;
    std::getline(in >> std::ws, text);
    return text;
}

// False when the client is to exit.
bool command(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "quit")
        return false;
    if (verb == "open" || verb == "openpid") {
        long pid = getpid();
        if (verb == "openpid")
            in >> pid;
        std::string className;
        in >> className;
        answer("window " + std::to_string(open(pid, className, rest(in))));
        return true;
    }
    if (verb == "dialog") {
        xcb_window_t owner = XCB_NONE;
        std::string className;
        in >> owner >> className;
        answer("window " + std::to_string(open(getpid(), className, rest(in), false, {}, owner)));
        return true;
    }
    if (verb == "reuse") {
        std::string className;
        in >> className;
        reservedId = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, reservedId, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_destroy_window(connection, reservedId);
        answer("window " + std::to_string(open(getpid(), className, rest(in))));
        return true;
    }
    // A window made with the id of one this client made and destroyed before.
    if (verb == "reopen") {
        std::string className;
        in >> reservedId >> className;
        answer("window " + std::to_string(open(getpid(), className, rest(in))));
        return true;
    }
    if (verb == "openon") {
        std::string host;
        std::string className;
        in >> host >> className;
        answer("window " + std::to_string(open(getpid(), className, rest(in), false, host)));
        return true;
    }
    if (verb == "listmany") {
        std::size_t count = 0;
        std::string className;
        in >> count >> className;
        xcb_window_t first = 0;
        xcb_window_t last = 0;
        std::vector<xcb_window_t> listed;
        for (std::size_t i = 0; i < count; ++i) {
            last = open(getpid(), className, className + " " + std::to_string(i + 1), true);
            first = first ? first : last;
            listed.push_back(last);
        }
        // On top of the window manager's lists, as it would list them (bottom to top).
        for (const char* list : {"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"})
            xcb_change_property(connection, XCB_PROP_MODE_APPEND, screen->root, atom(list), XCB_ATOM_WINDOW,
                                32, static_cast<std::uint32_t>(listed.size()), listed.data());
        xcb_flush(connection);
        answer("windows " + std::to_string(first) + " " + std::to_string(last));
        return true;
    }
    if (verb == "listgone") {
        reservedId = xcb_generate_id(connection);
        for (const char* list : {"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING"})
            xcb_change_property(connection, XCB_PROP_MODE_APPEND, screen->root, atom(list), XCB_ATOM_WINDOW,
                                32, 1, &reservedId);
        // Listed at the server before the answer.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        answer("window " + std::to_string(reservedId));
        return true;
    }
    if (verb == "xdnddrop") {
        int x = 0;
        int y = 0;
        std::string uri;
        in >> x >> y >> uri;
        answer(xdndDrop({{x, y}}, uri));
        return true;
    }
    if (verb == "xdndslide") {
        int x0 = 0;
        int y0 = 0;
        int x = 0;
        int y = 0;
        int steps = 1;
        std::string uri;
        in >> x0 >> y0 >> x >> y >> steps >> uri;
        steps = std::max(steps, 1);
        std::vector<std::pair<int, int>> path;
        for (int step = 0; step <= steps; ++step)
            path.emplace_back(x0 + (x - x0) * step / steps, y0 + (y - y0) * step / steps);
        answer(xdndDrop(path, uri));
        return true;
    }
    if (verb == "droptarget") {
        std::string className;
        in >> className;
        const xcb_window_t window = open(getpid(), className, rest(in), true);
        const std::uint32_t version = 5;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("XdndAware"), XCB_ATOM_ATOM, 32,
                            1, &version);
        xcb_flush(connection);
        dropTargets[window] = {.ownClock = serverTime(selectionWindow()) + 0x40000000u};
        answer("window " + std::to_string(window));
        return true;
    }
    if (verb == "hovered") {
        xcb_window_t window = XCB_NONE;
        in >> window;
        // The events that came meanwhile first: a drag may have entered since.
        events();
        const auto target = dropTargets.find(window);
        answer(target != dropTargets.end() && target->second.answered ? "yes" : "no");
        return true;
    }
    if (verb == "paste") {
        std::string selection;
        std::string target;
        in >> selection >> target;
        pasted.reset();
        xcb_convert_selection(connection, selectionWindow(), atom(selection.c_str()), atom(target.c_str()),
                              atom("WRENFOLD_TEST_PASTE"), serverTime(selectionWindow()));
        xcb_flush(connection);
        waitFor([] { return pasted.has_value(); }, 10000);
        answer(pasted.value_or("none"));
        return true;
    }
    if (verb == "keys" || verb == "click" || verb == "press" || verb == "release" || verb == "move") {
        if (verb == "keys")
            pressKeys(in);
        else if (verb == "click")
            click(in);
        else if (verb == "move")
            move(in);
        else
            pressOrRelease(verb, in);
        sync();
        answer("ok");
        return true;
    }
    if (verb == "switch" || verb == "desktops") {
        std::uint32_t n = 0;
        in >> n;
        sendToRoot(screen->root, atom(verb == "switch" ? "_NET_CURRENT_DESKTOP" : "_NET_NUMBER_OF_DESKTOPS"),
                   n);
        xcb_flush(connection);
        answer("ok");
        return true;
    }
    if (verb == "nexticon") {
        std::string color;
        in >> nextIconKind >> color;
        nextIconColor = static_cast<std::uint32_t>(std::stoul(color, nullptr, 16));
        answer("ok");
        return true;
    }
    if (verb == "grabkey" || verb == "ungrabkey" || verb == "tap") {
        answer(keyCommand(verb, in));
        return true;
    }
    xcb_window_t window = 0;
    in >> window;
    if (verb == "growicon") {
        std::uint32_t side = 0;
        std::uint32_t rows = 1;
        std::string color;
        in >> side >> rows >> color;
        growIcon(window, side, std::max<std::uint32_t>(rows, 1),
                 static_cast<std::uint32_t>(std::stoul(color, nullptr, 16)));
        sync();
        answer("ok");
        return true;
    }
    if (verb == "icon") {
        std::string kind;
        std::string color;
        in >> kind >> color;
        const auto rgb = static_cast<std::uint32_t>(std::stoul(color, nullptr, 16));
        if (kind == "netwm")
            setNetWmIcon(window, rgb);
        else
            setHintsIcon(window, rgb);
    } else if (verb == "title") {
        setTitle(window, rest(in));
    } else if (verb == "string") {
        std::string name;
        in >> name;
        const auto value = rest(in);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(name.c_str()), XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(value.size()), value.data());
    } else if (verb == "pid") {
        long pid = 0;
        in >> pid;
        setPid(window, pid);
    } else if (verb == "fullscreen") {
        int on = 0;
        in >> on;
        sendToRoot(window, atom("_NET_WM_STATE"), on ? 1 : 0, atom("_NET_WM_STATE_FULLSCREEN"));
    } else if (verb == "desktop") {
        std::string desktop;
        in >> desktop;
        // Source indication 2: a pager, which the window manager obeys.
        sendToRoot(window, atom("_NET_WM_DESKTOP"),
                   desktop == "all" ? 0xFFFFFFFFu : static_cast<std::uint32_t>(std::stoul(desktop)), 2);
    } else if (verb == "activate") {
        // Source 2: a pager or taskbar asks, which window managers obey at once.
        sendToRoot(window, atom("_NET_ACTIVE_WINDOW"), 2);
    } else if (verb == "frame") {
        requestFrame(window, in);
    } else if (verb == "maximize") {
        int on = 0;
        in >> on;
        // Source 2: a pager, as a desktop's window list or a key daemon asks.
        sendToRoot(window, atom("_NET_WM_STATE"), on ? 1 : 0, atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                   atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2);
    } else if (verb == "rows") {
        // Heights in steps of `step` pixels, as a terminal takes them (WM_NORMAL_HINTS: PResizeInc).
        std::uint32_t step = 1;
        in >> step;
        std::uint32_t hints[18] = {};
        hints[0] = 1U << 6;
        hints[9] = 1;
        hints[10] = step;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    } else if (verb == "geometry") {
        answer(outerFrame(window));
        return true;
    } else if (verb == "watchdocks") {
        watchingDocks = true;
        addRootEvents(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    } else if (verb == "waitwm") {
        const auto milliseconds = window; // the first number
        answer(waitFor([] { return windowManagerRuns(); }, milliseconds) ? "wm" : "timeout");
        return true;
    } else if (verb == "waitclients") {
        const std::size_t count = window; // the first number
        long milliseconds = 0;
        in >> milliseconds;
        waitFor([count] { return managedCount() >= count; }, milliseconds);
        answer("clients " + std::to_string(managedCount()));
        return true;
    } else if (verb == "iconify") {
        sendToRoot(window, atom("WM_CHANGE_STATE"), 3);
    } else if (verb == "close") {
        destroy(window);
    } else if (verb == "mapped") {
        const auto cookie = xcb_get_window_attributes(connection, window);
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(connection, cookie, nullptr);
        const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(reply);
        answer(mapped ? "yes" : "no");
        return true;
    } else {
        answer("error unknown command " + verb);
        return true;
    }
    xcb_flush(connection);
    answer("ok");
    return true;
}

// False when the client is to exit.
bool handle(xcb_generic_event_t* event) {
    static const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    static const xcb_atom_t windowType = atom("_NET_WM_WINDOW_TYPE");
    switch (event->response_type & 0x7F) {
    case XCB_CLIENT_MESSAGE: {
        const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (message->data.data32[0] == deleteWindow && windows.contains(message->window)) {
            dropTargets.erase(message->window);
            destroy(message->window);
            answer("closed " + std::to_string(message->window));
            if (windows.empty())
                return false;
            break;
        }
        dropTargetMessage(*message);
        break;
    }
    case XCB_SELECTION_NOTIFY:
        selectionNotified(*reinterpret_cast<xcb_selection_notify_event_t*>(event));
        break;
    case XCB_CREATE_NOTIFY: {
        const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (watchingDocks && created->parent == screen->root && !windows.contains(created->window)) {
            watched.emplace(created->window, false);
            const std::uint32_t mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(connection);
            // It may have been mapped before our mask arrived.
            checkDock(created->window, false);
        }
        break;
    }
    case XCB_KEY_PRESS:
        keyPressed(*reinterpret_cast<xcb_key_press_event_t*>(event));
        break;
    case XCB_EXPOSE:
        checkDock(reinterpret_cast<xcb_expose_event_t*>(event)->window, true);
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* changed = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (changed->atom == windowType)
            checkDock(changed->window, false);
        break;
    }
    default:
        break;
    }
    return true;
}

// False when the client is to exit.
bool events() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        const bool keepGoing = handle(event);
        std::free(event);
        if (!keepGoing)
            return false;
    }
    return !xcb_connection_has_error(connection);
}

} // namespace

int main(int argc, char** argv) {
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "x11 test client: no X display\n");
        return 1;
    }
    screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    answer("ready");
    const bool launched = argc > 1;
    if (launched) {
        std::string line = argv[1];
        for (int i = 2; i < argc; ++i)
            line += std::string(" ") + argv[i];
        command(line);
    }
    std::string pending;
    while (true) {
        pollfd fds[] = {{launched ? -1 : STDIN_FILENO, POLLIN, 0},
                        {xcb_get_file_descriptor(connection), POLLIN, 0}};
        if (!events())
            break;
        if (::poll(fds, 2, -1) < 0)
            break;
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char buffer[4096];
            const auto got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                break;
            pending.append(buffer, static_cast<std::size_t>(got));
            bool keepGoing = true;
            for (auto end = pending.find('\n'); end != std::string::npos && keepGoing;
                 end = pending.find('\n')) {
                keepGoing = command(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
            if (!keepGoing)
                break;
        }
    }
    xcb_disconnect(connection);
    return 0;
}
