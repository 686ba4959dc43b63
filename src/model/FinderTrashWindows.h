#pragma once

#include "model/VuzeSnapshot.h"

#include <set>
#include <string>

namespace wrenfold {

// The titles the session's file managers show the Trash window under, the one list the strip and the Trash
// chip both read: "Trash" and "废纸篓", pcmanfm's "Trash Can" and the location "trash:///" it shows where
// the desktop gives the Trash no name, the British names GNOME and KDE use ("Rubbish Bin", "Wastebasket"),
// and the desktop's own names in the user's language once added. Main thread.
const std::set<std::string>& trashDisplayNames();
// Adds the names the desktop gives the Trash in the user's language ("Papierkorb"); at start, before the
// list is read.
void addTrashDisplayNames(const std::set<std::string>& names);

// The Finder windows that show the Trash, which the Trash chip stands for instead of a window chip: in each
// Finder window group (fallbacks aside) that holds exactly one window titled with one of `trashNames`, that
// window. None when nothing matches or when every group would match (then the titles prove nothing).
std::set<WindowID> finderTrashWindowIDs(const VuzeSnapshot::Windows& windows,
                                        const std::set<std::string>& trashNames);

// `snapshot` without the given windows, in the map and in the order.
VuzeSnapshot removingWindows(const VuzeSnapshot& snapshot, const std::set<WindowID>& windowIDs);

} // namespace wrenfold
