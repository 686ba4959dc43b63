#include "strip/StripProjectionFeed.h"

#include "model/EnvironmentSwitch.h"
#include "model/StripProjectionRegistry.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"
#include "strip/StripDragBridge.h"

#include <QObject>

namespace wrenfold {

StripProjectionFeed::StripProjectionFeed(Services services) : services_(std::move(services)) {
    connectStores();
}

bool StripProjectionFeed::showsPublishedWindows() const {
    return services_.stores.runtime.hasPublished() && !pendingRebuild_.isActive();
}

void StripProjectionFeed::unpublish() {
    StripProjectionRegistry::shared().removeRecord(services_.stripSurfaceID);
}

void StripProjectionFeed::connectStores() {
    // Any published change re-renders the strip; the stores signal only when a value changed. A new snapshot
    // renders on the next turn of the event loop: at thousands of windows the runtime's share of a
    // publication and the strip's then never add up to one long stall, and snapshots published together
    // render once.
    QObject* context = &services_.context;
    const auto re = [this] {
        storesChangedSinceBuild_ = true;
        services_.render();
    };
    const StripStores& stores = services_.stores;
    auto& runtime = stores.runtime;
    QObject::connect(&runtime, &AppRuntime::snapshotChanged, context, [this] {
        if (!pendingRebuild_.isActive())
            pendingRebuild_ = services_.scheduler.after(0, [this] { services_.renderChips(); });
    });
    // The runtime's values reach the strip only through its chips.
    const auto reChips = [this] {
        storesChangedSinceBuild_ = true;
        services_.renderChips();
    };
    for (auto signal : {&AppRuntime::optimisticStatesChanged, &AppRuntime::heldLabelTitlesChanged,
                        &AppRuntime::launchingBundleIDsChanged, &AppRuntime::noWindowHomeByBundleChanged}) {
        QObject::connect(&runtime, signal, context, reChips);
    }
    for (auto signal :
         {&AppSettingsStore::showShelfChanged, &AppSettingsStore::showTrashChanged,
          &AppSettingsStore::frontWindowBarChanged, &AppSettingsStore::vuzePanelHeightChanged,
          &AppSettingsStore::hoverStyleChanged, &AppSettingsStore::taskbarScreenPlacementChanged}) {
        QObject::connect(&stores.settings, signal, context, re);
    }
    // Kept and messaging applications change how the order store groups the chips: it hears the order again.
    const auto resync = [this] {
        storesChangedSinceBuild_ = true;
        syncedLiveOrderIDs_.reset();
        services_.render();
    };
    QObject::connect(&stores.kept, &KeptAppStore::bundleIDsChanged, context, resync);
    QObject::connect(&stores.running, &RunningApplicationStore::runningBundleIDsChanged, context, re);
    QObject::connect(&stores.running, &RunningApplicationStore::hiddenBundleIDsChanged, context, re);
    QObject::connect(&stores.messaging, &MessagingAppStore::bundleIDsChanged, context, resync);
    QObject::connect(&stores.drawer, &DrawerStore::bundleIDsChanged, context, re);
    QObject::connect(&stores.badges, &BadgeStore::badgesChanged, context, re);
    QObject::connect(&stores.order, &StripOrderStore::liveOrderChanged, context, [this] {
        if (syncingOrder_) {
            orderChangedWhileSyncing_ = true; // told once the placement is committed
            return;
        }
        storesChangedSinceBuild_ = true;
        services_.render();
    });
    QObject::connect(&stores.topology, &DisplayTopologyStore::tableChanged, context, re);
}

StripProjectionInput StripProjectionFeed::projectionInput() const {
    const AppRuntime& runtime = services_.stores.runtime;
    const AppSettingsStore& settings = services_.stores.settings;
    StripProjectionInput input;
    input.publishedSnapshot = &runtime.snapshot();
    input.publishedItems = &runtime.items();
    input.optimisticStates = runtime.optimisticStatesByWindowID();
    input.heldLabelTitlesByChipID = runtime.heldLabelTitlesByChipID();
    input.noWindowHomeByBundle = runtime.noWindowHomeByBundle();
    input.showTrash = settings.showTrash();
    input.showShelf = settings.showShelf();
    input.frontWindowBar = settings.frontWindowBar();
    input.placement = settings.taskbarScreenPlacement().mode;
    input.keptBundleIDs = services_.stores.kept.bundleIDs();
    input.runningBundleIDs = services_.stores.running.runningBundleIDs();
    input.messagingBundleIDs = services_.stores.messaging.bundleIDs();
    input.drawerBundleIDs = services_.stores.drawer.bundleIDs();
    input.displayTable = services_.stores.topology.table();
    input.stripSurfaceID = services_.stripSurfaceID;
    input.displayUUID = services_.displayUUID;
    input.externalDropGhost = services_.externalDropGhost();
    input.folderPaths = pinnedFolderPaths_;
    input.drag = services_.dragState();
    input.previous = projection_.get();
    return input;
}

bool StripProjectionFeed::setPinnedFolderPaths(std::vector<std::string> paths) {
    if (paths == pinnedFolderPaths_)
        return false;
    pinnedFolderPaths_ = std::move(paths);
    return true;
}

void StripProjectionFeed::buildProjection(Build& build) {
    // This build shows the newest snapshot, so one still waiting for the next turn is shown already.
    pendingRebuild_.cancel();
    // At thousands of windows the projection and chips shown until now take a while to free: a later turn
    // frees them, so this one only builds.
    build.retiredProjection = projection_;
    const auto& order = services_.stores.order;
    StripProjectionInput input = projectionInput();
    const StripProjectionServices projectionServices{
        .projectedOrder = [&order](const auto& ids, const auto& keys,
                                   const auto& head) { return order.projectedOrder(ids, keys, head); },
        .displayNames = services_.displayNames,
        .resolveDisplayName = services_.resolveDisplayName,
        .appNames = services_.appNames,
        .messagingLog = services_.messagingLog,
        .labelTitles = &labelTitleCache_};
    // A change that only rewrote a few chips (a retitle, a focus move) updates the shown projection.
    std::optional<StripProjection> updated;
    if (!storesChangedSinceBuild_ && shownInput_ && sameSurroundings(*shownInput_, input)) {
        updated = updatedStripProjection(*projection_, input, projectionServices);
    }
    if (updated) {
        ++projectionUpdates_;
        projection_ = std::make_shared<const StripProjection>(std::move(*updated));
    } else {
        projection_ = std::make_shared<const StripProjection>(makeStripProjection(input, projectionServices));
    }
    storesChangedSinceBuild_ = false;
    input.previous = nullptr;
    shownInput_ = std::move(input);
    // The registry shares this projection rather than copying it.
    StripProjectionRegistry::shared().record(projection_, services_.displayUUID, services_.stripSurfaceID);
}

void StripProjectionFeed::buildChips(Build& build) {
    const StripStores& stores = services_.stores;
    metrics_ = StripRowMetrics::make(
        stores.settings.vuzePanelHeight().points,
        wrenfold::isEnabled(EnvironmentSwitch::stripBalancedInsets, services_.environment));
    const double scale = metrics_.scale;
    // The chips shown until now stay for the transitions: the ones gone leave where they stood.
    build.previousChips = std::move(chips_);
    chips_ = buildStripChips(
        *projection_,
        {.scale = scale,
         .badgesByBundleID = {stores.badges.badgesByBundleID().begin(),
                              stores.badges.badgesByBundleID().end()},
         .runningBundleIDs = stores.running.runningBundleIDs(),
         .launchingBundleIDs = stores.runtime.launchingBundleIDs(),
         .messagingBundleIDs = stores.messaging.bundleIDs(),
         .optimisticStates = stores.runtime.optimisticStatesByWindowID(),
         .measureLabel = [this,
                          scale](const std::string& title) { return labelWidthCache_.width(title, scale); },
         .carriedEntryID = stripdrag::carriedEntryID(services_.dragState(), services_.stripSurfaceID),
         .previous = &build.previousChips,
         .redrawn = &build.redrawn,
         .earlier = &build.earlier},
        std::move(retiredChips_));
    build.samePlaces = sameChipIDs(chips_, build.previousChips);
    if (!build.samePlaces) {
        ++chipIDsGeneration_;
    }

    // Label boxes move to their new widths along the label curve; the owner hears first which boxes are about
    // to change and how wide they were (a new chip's box is not a change).
    noteLabelWidths(build);
}

void StripProjectionFeed::noteLabelWidths(Build& build) const {
    // A chip drawn as the chip of its id before has its label box, so only the redrawn ones are compared: a
    // change costs the chips it changed, not a table of every label.
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const StripChip& chip = chips_[i];
        if (!build.redrawn[i] || !chip.window || !chip.window->labelled) {
            continue;
        }
        const double width = chip.window->labelBoxWidth;
        const StripChip* before = build.earlier[i];
        if (!before || !before->window || !before->window->labelled) {
            build.changedLabelWidths[chip.entryID] = width;
        } else if (before->window->labelBoxWidth != width) {
            build.changedLabelWidths[chip.entryID] = width;
            build.labelWidthsBefore[chip.entryID] = before->window->labelBoxWidth;
        }
    }
}

void StripProjectionFeed::retire(Build build) {
    services_.scheduler.releaseLater(std::move(build.retiredProjection));
    // A later turn empties the chips shown until now and keeps their memory for the next build.
    retiredChips_ = std::move(build.previousChips);
    chipRecycling_ = services_.scheduler.after(0, [this] { retiredChips_.clear(); });
}

void StripProjectionFeed::letGoOfSpares() {
    chipRecycling_.cancel();
    // Assigning a new vector, not an empty list, gives its memory back.
    retiredChips_ = std::vector<StripChip>();
    labelTitleCache_.clear();
    labelWidthCache_.clear();
}

void StripProjectionFeed::syncStripOrderIfChanged() {
    if (syncedLiveOrderIDs_ != projection_->liveOrderIDs) {
        syncStripOrder();
    }
}

void StripProjectionFeed::syncStripOrder() {
    // Kept whole while the order store places its chips, which may render the strip again meanwhile.
    const auto shown = projection_;
    syncedLiveOrderIDs_ = shown->liveOrderIDs;
    StripOrderStore& order = services_.stores.order;
    const auto& messaging = services_.stores.messaging.bundleIDs();
    const StripOrdering::KeySet head(messaging.begin(), messaging.end());
    // Placing may publish a new live order, which renders the strip again unless the strip already shows
    // the chips in that order (the placement commits what the projection foresaw): the projection shown then
    // stays the one to bring up to date at the next change, rather than one to build whole.
    orderChangedWhileSyncing_ = false;
    syncingOrder_ = true;
    order.project(shown->liveOrderIDs, shown->appKeyByChipID, head, std::nullopt);
    syncingOrder_ = false;
    // An order that is the shown one, with no chip held in it after it went, is the foreseen one without
    // placing the chips again.
    const auto foreseen = [&] {
        return order.liveOrder() == *shown->projectedLiveOrder ||
               order.projectedOrder(shown->liveOrderIDs, shown->appKeyByChipID, head) ==
                   shown->projectedLiveOrder;
    };
    if (orderChangedWhileSyncing_ && (projection_ != shown || !foreseen())) {
        storesChangedSinceBuild_ = true;
        services_.render();
    }
}

} // namespace wrenfold
