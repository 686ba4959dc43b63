#pragma once

#include "platform/Geometry.h"
#include "platform/PropertyValue.h"
#include "platform/WindowServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::platform {

using DisplayID = std::uint32_t;
using SpaceID = std::uint64_t;

// One display. Frames are in window-server coordinates (points, origin at the top-left corner of the main
// display, y down); the visible frame leaves out the menu bar and the system's own strips.
struct Display {
    DisplayID id = 0;
    std::string uuid;
    Rect frame;
    Rect visibleFrame;
    bool isBuiltin = false;
    // Pixels per point.
    double backingScaleFactor = 1;
    bool operator==(const Display&) const = default;
};

// What the system tells of one connected display, wherever it is read (the toolkit's screens, the X server's
// RandR monitors).
struct DisplayFacts {
    // The connector's name as RandR gives it ("DP-1"); empty for a server without RandR.
    std::string connector;
    // The EDID's serial and model, where reported.
    std::string serial;
    std::string model;
};

// The one identity of a display, shared by the panels' screens and the desktop's displays so per-display
// strips and settings agree: its connector's name, which every reader has (an EDID serial is not, since the
// X server's monitors carry none); "screen" for the one screen of a server without RandR.
std::string displayIdentity(const DisplayFacts& facts);
// The name shown to the user: the model where reported, else the connector's name.
std::string displayShownName(const DisplayFacts& facts);

// The private window-server Space functions, each looked up at run time and possibly absent.
enum class SpaceFunction {
    mainConnectionID,
    copySpacesForWindows,
    copyManagedDisplaySpaces,
    spaceCreate,
    spaceDestroy,
    spaceSetAbsoluteLevel,
    showSpaces,
    hideSpaces,
    spaceAddWindowsAndRemoveFromSpaces,
};

// Keys of the managed display Spaces answer (copyManagedDisplaySpaces): a list of display dictionaries.
namespace spacekeys {
inline constexpr std::string_view kDisplayIdentifier = "Display Identifier"; // string: the display's UUID
inline constexpr std::string_view kSpaces = "Spaces";                        // list of Space dictionaries
inline constexpr std::string_view kCurrentSpace = "Current Space";           // one Space dictionary
inline constexpr std::string_view kManagedSpaceID = "ManagedSpaceID";        // integer
inline constexpr std::string_view kId64 = "id64";                            // integer
inline constexpr std::string_view kType = "type";                            // integer
inline constexpr std::int64_t kTypeUser = 0;
inline constexpr std::int64_t kTypeFullscreen = 4;
// One Space's dictionary: its id under both id keys, and its type.
PropertyDictionary spaceDictionary(SpaceID space, bool fullscreen);
// "ManagedSpaceID" when it is an integer, else "id64", else none.
std::optional<std::int64_t> spaceID(const PropertyDictionary& space);
} // namespace spacekeys

// Displays and their Spaces. The Space functions are private and answer nothing (or do nothing) when absent;
// check hasSpaceFunction() as a caller of the real ones checks its look-up. Safe to call from any thread.
class Displays {
public:
    virtual ~Displays() = default;

    // Every display, the main display first.
    virtual std::vector<Display> displays() const = 0;

    virtual bool hasSpaceFunction(SpaceFunction function) const = 0;
    // The process's main window-server connection.
    virtual std::optional<std::uint32_t> mainConnectionID() = 0;
    // The Spaces that hold the windows, as a list of integers; nothing when it cannot be had.
    virtual std::optional<PropertyArray> copySpacesForWindows(int mask,
                                                              const std::vector<WindowNumber>& windows) = 0;
    // One dictionary per display (spacekeys); nothing when it cannot be had.
    virtual std::optional<PropertyArray> copyManagedDisplaySpaces() = 0;
    // The overlay Space calls. spaceCreate answers the new Space, or 0 on failure.
    virtual SpaceID spaceCreate(int type, int options) = 0;
    virtual void spaceDestroy(SpaceID space) = 0;
    virtual void spaceSetAbsoluteLevel(SpaceID space, int level) = 0;
    virtual void showSpaces(const std::vector<SpaceID>& spaces) = 0;
    virtual void hideSpaces(const std::vector<SpaceID>& spaces) = 0;
    virtual void spaceAddWindowsAndRemoveFromSpaces(SpaceID space, const std::vector<WindowNumber>& windows,
                                                    int mask) = 0;
    // The collection behaviour (the system's bits: can join all Spaces 1, stationary 16, ...) of one of this
    // process's own windows, as the window server applies it to the window's Spaces.
    virtual void setOwnWindowCollectionBehavior(WindowNumber /*window*/, int /*behavior*/) {}
};

} // namespace wrenfold::platform
