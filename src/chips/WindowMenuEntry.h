#pragma once

#include "model/VuzeSnapshot.h"

#include <functional>
#include <string>
#include <vector>

namespace wrenfold {

struct MenuModel;

// One row of an application's window list: a window group, marked when it holds the application's active
// window or when all its windows are minimized; choosing it brings `actionWindowID` forward.
struct WindowMenuEntry {
    enum class Marker { none, front, minimized };
    std::string actionWindowID;
    std::string title;
    Marker marker = Marker::none;
    bool operator==(const WindowMenuEntry&) const = default;
};

// The application's rows from the runtime's snapshot, one per window group in snapshot order, leaving out
// fallback chips and windows being closed. `fallbackTitle` (the application's name) names untitled windows.
std::vector<WindowMenuEntry> windowMenuEntries(const VuzeSnapshot::Windows& windows,
                                               const std::vector<WindowID>& orderedWindowIDs,
                                               const std::string& bundleID, const std::string& fallbackTitle);
// The row of one non-empty group (records in snapshot order).
WindowMenuEntry windowMenuEntry(const std::vector<const WindowRecord*>& group,
                                const std::string& fallbackTitle);

// One item per row and a separator after them; nothing for no rows. A minimized row shows the "diamond"
// symbol when `hasDiamondSymbol`, else reads "◇ " and its title without a check mark.
void appendWindowList(MenuModel& menu, const std::vector<WindowMenuEntry>& entries,
                      const std::function<void(const std::string&)>& onSelect, bool hasDiamondSymbol);

} // namespace wrenfold
