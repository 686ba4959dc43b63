#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/WindowServer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform::x11 {

// The window types a client declares (_NET_WM_WINDOW_TYPE), in the order the window manager honours them.
enum class WindowType {
    normal,
    dialog,
    utility,
    toolbar,
    splash,
    menu,
    dropdownMenu,
    popupMenu,
    tooltip,
    notification,
    combo,
    dnd,
    dock,
    desktop,
};

// What the X server says of one client window, read in one batch. Plain data, so the rules below are pure.
struct WindowFacts {
    std::uint32_t id = 0;
    // The X-Resource extension's answer for the local client that made the window, else, when the server
    // cannot tell, _NET_WM_PID of a window of this host.
    std::optional<Pid> pid;
    // Whether the server gave the pid: only then does the process own the window's connection. _NET_WM_PID
    // is the client's word, which names whatever process it likes.
    bool pidFromServer = false;
    // WM_CLIENT_MACHINE names another host: the client runs elsewhere, and no local program is its.
    bool remote = false;
    // WM_CLASS.
    std::string classInstance;
    std::string className;
    // _GTK_APPLICATION_ID and _KDE_NET_WM_DESKTOP_FILE.
    std::optional<std::string> applicationId;
    std::optional<std::string> desktopFile;
    // _NET_WM_NAME, else WM_NAME.
    std::optional<std::string> title;
    // The known types of _NET_WM_WINDOW_TYPE, most preferred first; empty when none is known.
    std::vector<WindowType> types;
    bool transient = false; // WM_TRANSIENT_FOR names a window
    // The window WM_TRANSIENT_FOR names (the root for a whole group's dialog); 0 without one.
    std::uint32_t transientFor = 0;
    // _NET_WM_STATE.
    bool hidden = false;
    bool fullScreen = false;
    bool skipTaskbar = false;
    bool above = false;
    bool maximizedVertically = false;
    bool maximizedHorizontally = false;
    // WM_STATE is IconicState; read only where the window manager does not list _NET_WM_STATE_HIDDEN.
    bool iconic = false;
    // The window manager lists _NET_WM_STATE_HIDDEN as supported: then that alone says minimized, since such
    // a manager may also put the windows of the other desktops in the Iconic state; WM_STATE is not read.
    bool hiddenStateSupported = false;
    bool viewable = false; // mapped, with every ancestor mapped
    // _NET_WM_DESKTOP; 0xFFFFFFFF is every desktop.
    std::optional<std::uint32_t> desktop;
    // The frame as the window manager places it, in root coordinates, the frame extents included.
    Rect frame;
    // The client window's own size, the frame extents left out.
    Size clientSize;
    // WM_NORMAL_HINTS' height increment, when the client gives one above 1 (a terminal's text row).
    std::uint16_t heightIncrement = 0;
    // _NET_WM_WINDOW_OPACITY, 0 to 1 (0xFFFFFFFF); opaque without one.
    double opacity = 1;

    bool operator==(const WindowFacts&) const = default;
    bool maximized() const { return maximizedVertically && maximizedHorizontally; }
    bool partlyMaximized() const { return maximizedVertically || maximizedHorizontally; }
};

inline constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

// Groups of a window's facts, each read by its own requests and changed by its own events: a change of the
// window reads only the groups it can change. The map state (viewable) is read with every reading, since the
// window manager maps and unmaps the frame around the window without telling the window.
class FactGroups {
public:
    enum Group : std::uint32_t {
        identity = 1U << 0, // pid, WM_CLASS, application id, desktop file, client machine
        title = 1U << 1,
        types = 1U << 2,
        transient = 1U << 3,
        state = 1U << 4,  // _NET_WM_STATE's flags
        iconic = 1U << 5, // WM_STATE
        desktop = 1U << 6,
        geometry = 1U << 7, // the frame, its extents included, the client's own size and its size steps
        opacity = 1U << 8,  // _NET_WM_WINDOW_OPACITY
    };
    constexpr FactGroups() = default;
    constexpr FactGroups(Group group) : bits_(group) {}
    static constexpr FactGroups all() { return FactGroups((opacity << 1) - 1); }

    constexpr bool has(Group group) const { return (bits_ & group) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr FactGroups& operator|=(FactGroups other) {
        bits_ |= other.bits_;
        return *this;
    }
    bool operator==(const FactGroups&) const = default;

private:
    explicit constexpr FactGroups(std::uint32_t bits) : bits_(bits) {}
    std::uint32_t bits_ = 0;
};

// The client window's properties the desktop follows, each with the facts its change can change.
struct FactProperty {
    std::string_view name;
    FactGroups groups;
};
inline constexpr FactProperty kFactProperties[] = {
    {"_NET_WM_PID", FactGroups::identity},         {"WM_CLASS", FactGroups::identity},
    {"_GTK_APPLICATION_ID", FactGroups::identity}, {"_KDE_NET_WM_DESKTOP_FILE", FactGroups::identity},
    {"_NET_WM_NAME", FactGroups::title},           {"WM_NAME", FactGroups::title},
    {"_NET_WM_WINDOW_TYPE", FactGroups::types},    {"WM_TRANSIENT_FOR", FactGroups::transient},
    {"_NET_WM_STATE", FactGroups::state},          {"WM_STATE", FactGroups::iconic},
    {"_NET_WM_DESKTOP", FactGroups::desktop},      {"_NET_FRAME_EXTENTS", FactGroups::geometry},
    {"WM_CLIENT_MACHINE", FactGroups::identity},   {"_NET_WM_WINDOW_OPACITY", FactGroups::opacity},
    {"WM_NORMAL_HINTS", FactGroups::geometry},
};

// What a structure event of the window (its X event type) can change besides its map state: nothing for any
// other event.
FactGroups factsChangedByStructure(std::uint8_t eventType);
// Takes the groups `read` has read into `kept`, and the map state, which every reading reads.
void mergeFacts(WindowFacts& kept, const WindowFacts& read, FactGroups groups);

// The height increment of a WM_NORMAL_HINTS property's words: 0 without one (no PResizeInc flag, a short
// property) or for one of 1 or less, which every height meets.
std::uint16_t heightIncrementOf(std::span<const std::uint32_t> sizeHints);

// The type the window counts as: the first declared one, else a dialog for a transient window, else normal.
WindowType effectiveType(const WindowFacts& window);
// The window-server layer the callers expect: 0 for application windows, the levels of the system's panels,
// menus and desktop otherwise (negative for the desktop, so "exclude desktop elements" leaves it out).
std::int64_t layerOf(const WindowFacts& window);
// Whether the window is one of an application's own windows (layer 0, shown in a taskbar).
bool isApplicationWindow(const WindowFacts& window);
// Iconified: hidden by the window manager, or, from one that does not say so, in WM_STATE's Iconic state.
bool isMinimized(const WindowFacts& window);
// On the current desktop (or on every desktop, or on no desktop at all).
bool isOnDesktop(const WindowFacts& window, std::optional<std::uint32_t> currentDesktop);
// Mapped, not iconified and on the current desktop.
bool isOnScreen(const WindowFacts& window, std::optional<std::uint32_t> currentDesktop);
// The window manager maximized the window, in one direction or both, between the two readings.
bool gainedMaximize(const WindowFacts& before, const WindowFacts& after);
// The window manager is between the steps of a maximize change, read after `settled`: it changes the state,
// the decorations that go with it and the window's size one after the other (the decorations before the size
// or after it). Until both followed, the frame is one the window neither had nor will have. A manager that
// keeps the decorations leaves the window between its steps until the caller stops waiting.
bool isBetweenMaximizeSteps(const WindowFacts& settled, const WindowFacts& read);
// A point on the window's title bar (window-server coordinates): the middle of its top edge, just inside.
Point titleBarPoint(const WindowFacts& window);

// "AXDialog" for dialogs and transient windows, else "AXStandardWindow".
std::string_view subroleOf(const WindowFacts& window);

// The window-list entry of the window.
WindowListEntry windowListEntry(const WindowFacts& window, const std::optional<std::string>& ownerName,
                                std::optional<std::uint32_t> currentDesktop);

} // namespace wrenfold::platform::x11
