#pragma once

#include "chips/ChipLabelMetrics.h"
#include "model/StripProjection.h"
#include "platform/Scheduler.h"
#include "strip/StripChip.h"
#include "strip/StripDragState.h"
#include "strip/StripEntryProjection.h"
#include "strip/StripRowLayout.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace wrenfold {

namespace platform {
class Environment;
} // namespace platform
class AppDisplayNameCache;
class AppNameRegistry;
class AppRuntime;
class AppSettingsStore;
class BadgeStore;
class DisplayTopologyStore;
class DrawerStore;
class KeptAppStore;
class MessagingAppStore;
class MessagingMainWindowLog;
class RunningApplicationStore;
class StripOrderStore;

// The published state a strip shows.
struct StripStores {
    AppRuntime& runtime;
    AppSettingsStore& settings;
    KeptAppStore& kept;
    RunningApplicationStore& running;
    MessagingAppStore& messaging;
    DrawerStore& drawer;
    BadgeStore& badges;
    StripOrderStore& order;
    DisplayTopologyStore& topology;
};

// The strip's input: the runtime's snapshot and the stores in, the projection (recorded in the process-wide
// registry) and its chips out. Any published change asks its strip to render; a new snapshot does so on the
// next turn of the event loop. Hands the live order to the order store and keeps the chips' label widths
// from one build to the next. Main thread only.
class StripProjectionFeed {
public:
    struct Services {
        StripStores stores;
        platform::Scheduler& scheduler;
        const platform::Environment& environment;
        AppDisplayNameCache& displayNames;
        StripProjectionServices::NameResolver resolveDisplayName;
        AppNameRegistry& appNames;
        MessagingMainWindowLog& messagingLog;
        std::string stripSurfaceID;
        std::optional<std::string> displayUUID;
        // Ends the store subscriptions with it.
        QObject& context;
        // What something dragged from outside and the shared drag make of the strip now.
        std::function<std::optional<StripDropGhost>()> externalDropGhost;
        std::function<const StripDragState&()> dragState;
        // Renders the strip from the current stores.
        std::function<void()> render;
        // The same after a change that reaches the strip only through its chips (the runtime's), so only
        // the chips that changed are painted again.
        std::function<void()> renderChips;
    };

    // What one build changed: the chips it replaced (shown until now) and the label boxes whose widths
    // changed (by chip id; `widthsBefore` holds the earlier widths of the boxes that had one).
    struct Build {
        std::shared_ptr<const StripProjection> retiredProjection;
        std::vector<StripChip> previousChips;
        // For each chip, whether it draws otherwise than the chip of its id before, or had none, and that
        // chip.
        std::vector<bool> redrawn;
        std::vector<const StripChip*> earlier;
        // The chips have the ids of the ones before, in the same order.
        bool samePlaces = false;
        std::map<std::string, double> changedLabelWidths;
        std::map<std::string, double> labelWidthsBefore;
    };

    explicit StripProjectionFeed(Services services);
    StripProjectionFeed(const StripProjectionFeed&) = delete;
    StripProjectionFeed& operator=(const StripProjectionFeed&) = delete;

    const StripProjection& projection() const { return *projection_; }
    const std::vector<StripChip>& chips() const { return chips_; }
    const StripRowMetrics& metrics() const { return metrics_; }
    // Counts the chips' builds that changed their ids or order, so that a relayout knows whether the slots'
    // ids are those of the last one.
    std::uint64_t chipIDsGeneration() const { return chipIDsGeneration_; }
    // Whether the chips show the runtime's latest publication: it published, and no snapshot waits for its
    // turn.
    bool showsPublishedWindows() const;
    // Counts the projections brought up to date for a few chips rewritten in place rather than built whole.
    std::uint64_t projectionUpdates() const { return projectionUpdates_; }
    const std::vector<std::string>& pinnedFolderPaths() const { return pinnedFolderPaths_; }
    // True when the paths changed.
    bool setPinnedFolderPaths(std::vector<std::string> paths);

    // Builds the projection from the current stores, replacing the one shown (kept in `build` until it is
    // freed), then the chips and metrics.
    void buildProjection(Build& build);
    void buildChips(Build& build);
    // After the build is shown: frees what it replaced on a later turn.
    void retire(Build build);
    // Hands a changed live order to the order store, which may render the strip again.
    void syncStripOrderIfChanged();
    // Takes the strip's projection out of the process-wide registry, as the strip goes.
    void unpublish();
    // The order store hears the live order again at the next build.
    void forgetSyncedOrder() { syncedLiveOrderIDs_.reset(); }
    // Lets go of what only spares the next build work (the memory of the chips shown before, the shortened
    // titles and their measured widths); that build then makes them afresh, to the same chips.
    void letGoOfSpares();
    bool holdsSpares() const {
        return retiredChips_.capacity() > 0 || !labelTitleCache_.empty() || labelWidthCache_.size() > 0;
    }

private:
    StripProjectionInput projectionInput() const;
    // Tells the build the label boxes whose widths change: those of the chips it drew otherwise than the chip
    // of their id before.
    void noteLabelWidths(Build& build) const;
    void connectStores();
    void syncStripOrder();

    Services services_;
    std::vector<std::string> pinnedFolderPaths_;
    StripRowMetrics metrics_;
    // Shared with the process-wide registry.
    std::shared_ptr<const StripProjection> projection_ = std::make_shared<const StripProjection>();
    std::vector<StripChip> chips_;
    // The chips shown before the current ones, emptied on a later turn (a build that comes first empties them
    // itself); the next build makes its chips in their memory.
    std::vector<StripChip> retiredChips_;
    platform::TimerHandle chipRecycling_;
    // The next turn's render of a snapshot the runtime published.
    platform::TimerHandle pendingRebuild_;
    std::uint64_t chipIDsGeneration_ = 0;
    std::uint64_t projectionUpdates_ = 0;
    // What the shown projection was built from, and whether a store changed since in a way its input does not
    // show (the order store's placements, the names): only with neither can the next build update it.
    std::optional<StripProjectionInput> shownInput_;
    bool storesChangedSinceBuild_ = true;
    ChipLabelWidthCache labelWidthCache_;
    StripLabelTitleCache labelTitleCache_;
    // The live order last handed to the order store, shared with the projection it came from (the projections
    // after it share it while the order holds, so most renders compare it by address); cleared when kept or
    // messaging applications change.
    std::optional<SharedTable<std::vector<std::string>>> syncedLiveOrderIDs_;
    bool syncingOrder_ = false;
    bool orderChangedWhileSyncing_ = false;
};

} // namespace wrenfold
