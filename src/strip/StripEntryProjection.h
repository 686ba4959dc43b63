#pragma once

#include "chips/WindowTitleGroup.h"
#include "model/FinderTrashWindows.h"
#include "model/OptimisticWindowState.h"
#include "model/StringKeyed.h"
#include "model/StripOrdering.h"
#include "model/StripProjection.h"
#include "model/VuzeSnapshot.h"
#include "model/WindowDisplayAttribution.h"
#include "platform/ArenaTable.h"
#include "stores/TaskbarScreenPlacement.h"
#include "strip/StripDragState.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wrenfold {

class AppDisplayNameCache;
class AppNameRegistry;
class MessagingMainWindowLog;

// Everything one strip surface's projection is built from, as read on the main thread in one render.
struct StripProjectionInput {
    // The runtime's published values. The inventory is read in place from `publishedSnapshot` when one is
    // given (it must outlive the projection's building), else from `snapshot`; its chips are
    // `publishedItems` when given, else made here.
    VuzeSnapshot snapshot;
    const VuzeSnapshot* publishedSnapshot = nullptr;
    const std::vector<SharedStripItem>* publishedItems = nullptr;
    OptimisticStates optimisticStates;
    std::map<std::string, std::string> heldLabelTitlesByChipID;
    std::map<std::string, std::string> noWindowHomeByBundle;
    // Settings.
    bool showTrash = true;
    bool showShelf = false;
    bool frontWindowBar = false;
    TaskbarScreenPlacement::Mode placement = TaskbarScreenPlacement::Mode::followMouse;
    // Stores, in their order.
    std::vector<std::string> keptBundleIDs;
    std::set<std::string> runningBundleIDs;
    std::vector<std::string> messagingBundleIDs;
    std::vector<std::string> drawerBundleIDs;
    std::vector<std::string> folderPaths;
    std::set<std::string> trashDisplayNames = wrenfold::trashDisplayNames();
    WindowDisplayAttribution::Table displayTable;
    StripDragState drag;
    // This surface.
    std::string stripSurfaceID;
    std::optional<std::string> displayUUID;
    std::optional<StripDropGhost> externalDropGhost;
    // This surface's last projection, whose parts that did not change the new one shares; none builds all.
    const StripProjection* previous = nullptr;
};

// Whether two inputs agree on everything but the inventory (its snapshot, its chips and the projection
// before): a projection built from one can then be brought up to date for the other's chips.
bool sameSurroundings(const StripProjectionInput& a, const StripProjectionInput& b);

// Shortened label titles kept between one strip's projections, so titles that did not change are not cut
// again: a chip's title without its application's name by (title, application name), and each
// application's labels by its chips, updated for the chips that changed. Past `capacity` entries a table
// starts over.
class StripLabelTitleCache {
public:
    // One chip of an application: its title and its application's name (views valid during the call).
    using Chip = WindowTitleGroup::Chip;
    using Chips = std::vector<Chip>;

    // `memory` is where the titles' arena takes its blocks from.
    explicit StripLabelTitleCache(std::size_t capacity = 16384,
                                  std::pmr::memory_resource* memory = std::pmr::new_delete_resource());

    std::string chipTitle(const std::string& title, const std::string& appName);
    // The labels of the chips of the application `key`, in order: each title without the application's name
    // and, of two chips or more, without the part they share. Valid until the next call.
    const std::vector<std::string>& groupLabels(std::string_view key, const Chips& chips);
    // Forgets every title: the tables hold some hundreds of bytes per window, and are filled again as they
    // are asked.
    void clear();
    bool empty() const { return chipTitles_->empty() && groupLabels_.empty(); }

private:
    // A (title, application name) key, searched with views of the two.
    using TitleKey = std::pair<std::pmr::string, std::pmr::string>;
    using TitleKeyView = std::pair<std::string_view, std::string_view>;
    struct TitleKeyHash {
        using is_transparent = void;
        std::size_t operator()(TitleKeyView key) const noexcept;
        std::size_t operator()(const TitleKey& key) const noexcept { return (*this)(TitleKeyView(key)); }
    };
    struct TitleKeyEqual {
        using is_transparent = void;
        bool operator()(TitleKeyView a, TitleKeyView b) const noexcept { return a == b; }
    };

    std::size_t capacity_;
    // Hashed: with thousands of chips an ordered table's comparisons of whole titles cost more than the
    // order is worth. In an arena: every title seen stays until the table starts over.
    platform::ArenaTable<std::pmr::unordered_map<TitleKey, std::pmr::string, TitleKeyHash, TitleKeyEqual>>
        chipTitles_;
    // One group an application, brought up to date as its chips change: on the heap, which reuses what it
    // frees.
    StringKeyedMap<WindowTitleGroup> groupLabels_;
};

// The shared services a projection consults: the strip order store's projection of the live order, the
// application names and the messaging log.
struct StripProjectionServices {
    using ProjectedOrder = std::function<std::vector<std::string>(
        const std::vector<std::string>& liveIDs, const StripOrdering::AppKeys& appKeyByChip,
        const StripOrdering::KeySet& headPreferredKeys)>;
    using NameResolver = std::function<std::optional<std::string>(const std::string& bundleID)>;

    ProjectedOrder projectedOrder;
    AppDisplayNameCache& displayNames;
    NameResolver resolveDisplayName;
    AppNameRegistry& appNames;
    MessagingMainWindowLog& messagingLog;
    // The strip's own title cache; none shortens every title afresh.
    StripLabelTitleCache* labelTitles = nullptr;
};

// Which display's strip shows an entry in the per-display placement.
struct StripDisplayFilter {
    std::optional<std::string> displayUUID;
    std::set<std::string> knownDisplayUUIDs;
    std::optional<std::string> primaryUUID;

    static StripDisplayFilter make(const StripProjectionInput& input);
};

// The strip's complete, ordered slots with their side tables: zones (messaging and shelf; the live chips in
// the strip order; folders and the Trash) joined by dividers, filtered to this display. Pure but for the
// name cache and the messaging log.
StripProjection makeStripProjection(const StripProjectionInput& input,
                                    const StripProjectionServices& services);

// `previous`, built from the same surroundings as `input`, brought up to date for the input's chips when they
// are its chips with a few rewritten in place (a retitle, a focus move, a minimize) and a few that came or
// went (a window opened or closed beside a window of its application). A rewritten chip keeps its id, its
// application, its display, its form and whether it is hidden; a chip that comes or goes is an ordinary shown
// window of an application that keeps a window chip throughout; none belongs to the messaging zone, the
// drawer or, with the Trash shown, to the file manager, and no chip goes to another display's strip. Equal to
// makeStripProjection's; none after any other change, which only a whole build follows. It shares previous's
// tables that the change leaves alone (the live order, the application keys, the layout keys and the like)
// rather than copying them, and puts a chip that came in where it stands instead of building the rest again.
// The input's chips are previous's where they did not change (the same shared items), as the runtime and
// makeSharedItems keep them.
std::optional<StripProjection> updatedStripProjection(const StripProjection& previous,
                                                      const StripProjectionInput& input,
                                                      const StripProjectionServices& services);

} // namespace wrenfold
