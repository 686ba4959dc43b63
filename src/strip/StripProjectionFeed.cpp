#include "strip/VuzeStripView.h"

#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "strip/StripDragBridge.h"

#include "strip/StripGapGeometry.h"
#include "strip/StripRowPainter.h"
#include "strip/StripTitlePaintTrace.h"

#include "appearance/AppearanceOverrides.h"
#include "appearance/ColorSchemeChoice.h"
#include "appearance/VuzePanelBackdrop.h"
#include "chips/ChipAnimationTrace.h"
#include "chips/ChipIntents.h"
#include "chips/ChipLabelMetrics.h"
#include "chips/GestureMonitorInstaller.h"
#include "chips/NativeMenuHost.h"
#include "chips/StripFileDropEvents.h"
#include "diagnostics/HoverTrace.h"
#include "model/AppDisplayNameCache.h"
#include "model/EnvironmentSwitch.h"
#include "model/StripProjectionRegistry.h"
#include "platform/Clock.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <unordered_set>

namespace wrenfold {

StripProjectionInput VuzeStripView::projectionInput() const {
    const AppRuntime& runtime = stores_.runtime;
    const AppSettingsStore& settings = stores_.settings;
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
    input.keptBundleIDs = stores_.kept.bundleIDs();
    input.runningBundleIDs = stores_.running.runningBundleIDs();
    input.messagingBundleIDs = stores_.messaging.bundleIDs();
    input.drawerBundleIDs = stores_.drawer.bundleIDs();
    input.displayTable = stores_.topology.table();
    input.stripSurfaceID = surface_.stripSurfaceID;
    input.displayUUID = surface_.displayUUID;
    input.externalDropGhost = externalDrop_.ghost();
    input.folderPaths = pinnedFolderPaths_;
    input.drag = lastDragState_;
    input.previous = projection_.get();
    return input;
}

void VuzeStripView::setPinnedFolderPaths(std::vector<std::string> paths) {
    if (paths == pinnedFolderPaths_)
        return;
    pinnedFolderPaths_ = std::move(paths);
    // An unpinned folder plays its entrance again when it is pinned again; the shelf and Trash keep theirs.
    std::erase_if(animatedEntryIDs_, [this](const std::string& id) {
        return id != "shelf" && id != "trash" &&
               std::ranges::none_of(pinnedFolderPaths_,
                                    [&id](const std::string& path) { return id == "folder-" + path; });
    });
    rebuild();
}

void VuzeStripView::syncStripOrder() {
    // Kept whole while the order store places its chips, which may render the strip again meanwhile.
    const auto shown = projection_;
    syncedLiveOrderIDs_ = shown->liveOrderIDs;
    const auto& messaging = stores_.messaging.bundleIDs();
    const StripOrdering::KeySet head(messaging.begin(), messaging.end());
    // Placing may publish a new live order, which renders the strip again unless the strip already shows
    // the chips in that order (the placement commits what the projection foresaw).
    orderChangedWhileSyncing_ = false;
    syncingOrder_ = true;
    stores_.order.project(shown->liveOrderIDs, shown->appKeyByChipID, head, std::nullopt);
    syncingOrder_ = false;
    if (orderChangedWhileSyncing_ &&
        (projection_ != shown || stores_.order.projectedOrder(shown->liveOrderIDs, shown->appKeyByChipID,
                                                              head) != shown->projectedLiveOrder)) {
        rebuild();
    }
}

} // namespace wrenfold
