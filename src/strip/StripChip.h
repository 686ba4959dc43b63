#pragma once

#include "chips/WindowChipPresentation.h"
#include "model/StripProjection.h"
#include "platform/SharedText.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

// One slot of the row as it is drawn: a window chip, a launcher chip, a divider, an invisible drop slot, or
// a folder, shelf or Trash chip, with the inputs it is drawn and clicked with.
struct StripChip {
    enum class Kind { window, launcher, pinnedFolder, shelf, trash, divider, dropGhost };

    // The kind and the flags side by side: a strip holds thousands of chips.
    Kind kind = Kind::divider;
    // Only an application-level chip, or a messaging application's main window, lists the application's
    // windows at the top of its menu.
    bool showsWindowListInMenu = false;
    // Launcher chips: whether the application runs, or is launching.
    bool isRunning = false;
    bool isLaunching = false;
    // The chip is being dragged: its slot stays but shows nothing.
    bool slotHidden = false;
    // Shared with the entry, as with every table of the strip that names its chips.
    platform::SharedText entryID;
    // Window chips, and a messaging application's chip with a main window (icon only).
    std::optional<WindowChipPresentation> window;
    // Launcher chips: a kept application, a messaging application without a main window.
    std::string bundleID;
    std::optional<std::string> badgeText;

    // Equal chips draw the same in the same slot, with the same motion.
    bool operator==(const StripChip&) const = default;
    double width(double scale) const;
};

// What the chips are built from besides the projection, as read in one render.
struct StripChipContext {
    double scale = 1;
    std::map<std::string, std::string> badgesByBundleID;
    std::set<std::string> runningBundleIDs;
    std::set<std::string> launchingBundleIDs;
    std::vector<std::string> messagingBundleIDs;
    const OptimisticStates& optimisticStates;
    // The label's width in the chip label font at the scale: the same for the same title, so a chip whose
    // label did not change keeps the width its chip of the build before measured.
    std::function<double(const std::string& title)> measureLabel;
    // The messaging or folder chip a drag carries: its slot stays but shows nothing.
    std::optional<std::string> carriedEntryID = {};
    // The chips of the build before: a window chip whose item is unchanged takes over the item of the chip
    // that stood in its place, instead of copying it, and its label's width when the label is the same.
    std::vector<StripChip>* previous = nullptr;
    // When given, emptied and told for each chip whether it draws otherwise than the chip of its id before
    // (or had none), so that only those are painted again.
    std::vector<bool>* redrawn = nullptr;
    // When given, emptied and told for each chip the chip of its id before in `previous`, null for none.
    std::vector<const StripChip*>* earlier = nullptr;
};

// The chip of every entry of the projection, in order, built in the memory of `storage` (emptied first):
// the memory of an earlier set of chips spares thousands of chips fresh pages.
std::vector<StripChip> buildStripChips(const StripProjection& projection, const StripChipContext& context,
                                       std::vector<StripChip> storage = {});

// Whether the two rows have the same chip ids in the same order: every chip stands where the one of its id
// stood.
bool sameChipIDs(const std::vector<StripChip>& a, const std::vector<StripChip>& b);

} // namespace wrenfold
