#pragma once

#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/PropertyValue.h"
#include "platform/WindowNumber.h"

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

// Options of a window-list capture; combine them with |.
namespace windowlist {
inline constexpr std::uint32_t optionAll = 0;
inline constexpr std::uint32_t optionOnScreenOnly = 1;
inline constexpr std::uint32_t optionOnScreenAboveWindow = 2;
inline constexpr std::uint32_t optionOnScreenBelowWindow = 4;
inline constexpr std::uint32_t optionIncludingWindow = 8;
inline constexpr std::uint32_t optionExcludeDesktopElements = 16;

// Keys of one window's record. A key is present only when the window server knows the value, and
// kIsOnscreen only for windows on screen.
inline constexpr std::string_view kNumber = "kCGWindowNumber";         // integer
inline constexpr std::string_view kLayer = "kCGWindowLayer";           // integer
inline constexpr std::string_view kOwnerPID = "kCGWindowOwnerPID";     // integer
inline constexpr std::string_view kOwnerName = "kCGWindowOwnerName";   // string
inline constexpr std::string_view kName = "kCGWindowName";             // string
inline constexpr std::string_view kIsOnscreen = "kCGWindowIsOnscreen"; // bool
inline constexpr std::string_view kAlpha = "kCGWindowAlpha";           // double
inline constexpr std::string_view kBounds = "kCGWindowBounds";         // dictionary, see boundsDictionary()

// The bounds dictionary of a record: "X", "Y", "Width", "Height" as numbers, in window-server
// coordinates (points, origin at the top-left corner of the main display, y down).
PropertyDictionary boundsDictionary(const Rect& bounds);
// The rectangle of a bounds dictionary; nothing when a key is missing or not a number.
std::optional<Rect> rectFromDictionary(const PropertyDictionary& dictionary);

// One window of the whole list, as the options look at it.
struct ListedWindow {
    WindowNumber number = 0;
    std::int64_t layer = 0;
    bool onScreen = false;
};
// The positions in `ordered` (the whole list, front to back) of the windows a capture with `options` lists,
// relative to `relativeTo` for the above, below and including options, in order.
std::vector<std::size_t> select(const std::vector<ListedWindow>& ordered, std::uint32_t options,
                                WindowNumber relativeTo);
} // namespace windowlist

// One window of a capture: string keys (windowlist::k...), values of any kind.
using WindowInfo = PropertyDictionary;

// One window of a capture in typed fields, holding what its record would (an absent optional is an absent
// key). Whole-list captures of thousands of windows, several a second, are made in this form: a record is
// a tree node per key and four more for its bounds, about 1.8 KB a window, where this is 152 bytes in the
// list itself.
struct WindowListEntry {
    WindowNumber number = 0;
    std::int64_t layer = 0;
    std::optional<Pid> ownerPID;
    std::optional<std::string> ownerName;
    std::optional<std::string> name;
    bool isOnscreen = false;
    // The window manager draws a frame (title bar, borders) around the window's own content, counted in
    // `bounds`.
    bool framed = false;
    // The steps in which the window takes heights (a terminal's text rows); 0 when it takes any.
    std::uint16_t heightIncrement = 0;
    double alpha = 1;
    Rect bounds;

    // The record of this window, with the keys the entry holds.
    WindowInfo info() const;
    bool operator==(const WindowListEntry&) const = default;
};

// One window of a capture as its number and layer only.
struct WindowListNumber {
    WindowNumber number = 0;
    std::int64_t layer = 0;
    bool operator==(const WindowListNumber&) const = default;
};

// The window server's handle of a process, as the private focus route needs it.
struct ProcessSerialNumber {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    bool operator==(const ProcessSerialNumber&) const = default;
};

// The 256-byte event record posted through the private focus route.
using EventRecord = std::array<std::uint8_t, 256>;

// A keyboard event made from the combined session state's event source.
struct KeyboardEvent {
    std::uint16_t virtualKey = 0;
    bool keyDown = true;
    std::uint64_t flags = 0; // modifier flags, e.g. kCommandFlag
    bool operator==(const KeyboardEvent&) const = default;
};
inline constexpr std::uint64_t kCommandFlag = 0x100000;
inline constexpr std::uint64_t kShiftFlag = 0x20000;

// What may have changed in one process's window list since a window-list generation.
struct ProcessWindowListChanges {
    // Every window whose entry may list another number, layer, owner, on-screen state, alpha or frame than it
    // did then: those listed, gone or changed since. They may be windows of other processes.
    std::vector<WindowNumber> changed;
    // The entries of those of them the process's list holds now.
    std::vector<WindowListEntry> entries;
};

// The private window-server functions of the focus route, each looked up at run time and possibly absent.
enum class FocusFunction { getProcessForPID, setFrontProcessWithOptions, postEventRecordTo };

// The window server: window lists, keyboard events posted to one process, and the private route that brings
// a process to the front. Safe to call from any thread.
class WindowServer {
public:
    virtual ~WindowServer() = default;

    // The window list for `options` (windowlist::option...), front to back; `relativeToWindow` is the
    // window the above/below/including options refer to (0: none). Nothing when no list could be had.
    virtual std::optional<std::vector<WindowListEntry>> copyWindowList(std::uint32_t options,
                                                                       WindowNumber relativeToWindow) = 0;
    // The same list as records (string keys, values of any kind).
    std::optional<std::vector<WindowInfo>> copyWindowInfo(std::uint32_t options,
                                                          WindowNumber relativeToWindow);
    // One process's windows, every layer, on screen or not, in the order the whole list (optionAll) has
    // them; what a read of one application needs without listing every window. Nothing when no list could
    // be had.
    virtual std::optional<std::vector<WindowListEntry>> copyWindowListOfProcess(Pid owner) = 0;
    // The numbers and layers of the list copyWindowInfo gives for the same arguments, in its order: what a
    // set of window numbers needs without a record of every window. Nothing when no list could be had.
    virtual std::optional<std::vector<WindowListNumber>> copyWindowNumbers(std::uint32_t options,
                                                                           WindowNumber relativeToWindow) = 0;

    // Whether the window lists and numbers above are answered from state this process keeps, without a
    // request to a server: such a capture may run on the main thread. False unless the implementation knows.
    virtual bool answersWithoutWaiting() const { return false; }
    // A count that moves whenever anything a window list or its numbers report may have changed: a window
    // added or gone, the order, a frame, layer, alpha, owner, owner's name or title, whether a window is on
    // screen. Equal answers before two captures mean the later one lists what the earlier did, so it may be
    // handed back instead. Nothing when the implementation cannot tell: then every capture is taken anew.
    virtual std::optional<std::uint64_t> windowListGeneration() const { return std::nullopt; }
    // What may have changed in copyWindowListOfProcess(owner) since windowListGeneration() answered `since`;
    // every window not named lists its number, layer, owner, on-screen state, alpha and frame as it did then
    // (its title, its owner's name and the order aside). Nothing when the implementation cannot tell, or a
    // change since may concern every window: then the whole list is to be copied.
    virtual std::optional<ProcessWindowListChanges> windowListOfProcessChangedSince(Pid /*owner*/,
                                                                                    std::uint64_t /*since*/) {
        return std::nullopt;
    }
    // A keyboard event for the virtual key; nothing when no event source or event could be made.
    virtual std::optional<KeyboardEvent> createKeyboardEvent(std::uint16_t virtualKey, bool keyDown) = 0;
    // Posts the event to one process.
    virtual void postKeyboardEvent(Pid pid, const KeyboardEvent& event) = 0;

    // Whether a private focus-route function was found.
    virtual bool hasFocusFunction(FocusFunction function) const = 0;
    // The process's serial number, or the status of the failed lookup (also when the function is absent).
    virtual std::expected<ProcessSerialNumber, std::int32_t> processForPID(Pid pid) = 0;
    // Brings the process (and the window, when given) to the front; `mode` is passed through. Does nothing
    // when the function is absent.
    virtual void setFrontProcessWithOptions(const ProcessSerialNumber& process, WindowNumber window,
                                            std::uint32_t mode) = 0;
    // Posts one event record to the process. Does nothing when the function is absent.
    virtual void postEventRecordTo(const ProcessSerialNumber& process, const EventRecord& record) = 0;
};

} // namespace wrenfold::platform
