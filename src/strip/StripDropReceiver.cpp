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

void VuzeStripView::accessoryVisibilityChanged(bool shown, const std::string& entryID) {
    // A hidden shelf or Trash plays its entrance again when shown again.
    if (!shown) {
        animatedEntryIDs_.erase(entryID);
    }
    // The drop routing's frames changed under any hover from outside.
    externalDrop_.endHover(false);
}

bool VuzeStripView::dragAddsNewAppChip(const std::string& bundleID) const {
    return !stores_.running.runningBundleIDs().contains(bundleID) &&
           std::ranges::find(stores_.messaging.bundleIDs(), bundleID) ==
               stores_.messaging.bundleIDs().end() &&
           !platform::isFileManager(bundleID) && projection_->chipIDs(bundleID).empty();
}

std::optional<StripChip::Kind> VuzeStripView::dropTargetKind() const {
    const auto& target = externalDrop_.target();
    if (!externalDrop_.isHoverActive() || !target)
        return std::nullopt;
    if (std::holds_alternative<StripDropRouting::Trash>(*target))
        return StripChip::Kind::trash;
    if (std::holds_alternative<StripDropRouting::Stash>(*target))
        return StripChip::Kind::shelf;
    return std::nullopt;
}

StripFileDropDelegate::Inputs VuzeStripView::dropInputs() {
    using Target = StripDropRouting::Target;
    const StripFrameBox& box = *surface_.frames;
    const bool showShelf = stores_.settings.showShelf();
    const bool showTrash = stores_.settings.showTrash();
    const auto& ghost = externalDrop_.ghost();
    const double s = metrics_.scale;
    StripFileDropDelegate::Inputs inputs;
    inputs.shelfFrame = [&box, showShelf] {
        return showShelf ? std::optional(box.shelfFrame) : std::nullopt;
    };
    inputs.trashFrame = [&box, showTrash] {
        return showTrash ? std::optional(box.trashFrame) : std::nullopt;
    };
    inputs.folderFrames = [&box] { return box.folderChipFrames; };
    inputs.orderedPaths = pinnedFolderPaths_;
    inputs.headSlack = 8 * s;
    if (ghost && ghost->zone == StripDropGhost::Zone::folder) {
        inputs.openFolderGap = StripDropRouting::OpenFolderGap{ghost->insertIndex, 42 * s};
    }
    inputs.onHoverBegan = [this](const Target& target) { externalDrop_.beginHover(target); };
    inputs.onHoverMoved = [this](const Target& target) {
        if (externalDrop_.isHoverActive()) {
            externalDrop_.setTarget(target);
        }
    };
    inputs.onHoverEnded = [this](bool committed) { externalDrop_.endHover(committed); };
    inputs.onGhostMoved = [this](const Target& target, const std::optional<std::string>& bundleID,
                                 bool pinsFolders, platform::Point location) {
        // A drag that adds an application chip leaves the width free for it.
        if (bundleID && dragAddsNewAppChip(*bundleID)) {
            externalDrop_.keepWidthFree();
        }
        externalDrop_.updateGhost(target, bundleID, pinsFolders, location.x);
    };
    inputs.onCommitTrash = callbacks_.onCommitTrash;
    if (callbacks_.onCommitDrop) {
        inputs.onCommit = [this](const Target& target, const std::vector<QUrl>& urls) {
            // Only folders are pinned, in their dragged order; files and applications among them are skipped.
            callbacks_.onCommitDrop(target, std::holds_alternative<StripDropRouting::Pin>(target)
                                                ? droppedFoldersToPin(urls, services_.trash)
                                                : urls);
        };
    }
    inputs.onCommitApplications = [this](const std::vector<QUrl>& urls, platform::Point location) {
        std::vector<std::string> bundleIDs;
        for (const QUrl& url : urls) {
            if (const auto id = services_.bundleIdentifierAt(url.toLocalFile().toStdString())) {
                bundleIDs.push_back(*id);
            }
        }
        if (bundleIDs.empty()) {
            externalDrop_.clearGhost();
        } else {
            keepDroppedApps(bundleIDs, location.x);
            externalDrop_.clearGhost();
        }
        rebuild();
    };
    inputs.currentGhostIndex = [this]() -> std::optional<std::int64_t> {
        const auto& g = externalDrop_.ghost();
        return g ? std::optional<std::int64_t>(g->insertIndex) : std::nullopt;
    };
    inputs.currentFrozenWidth = [this] { return externalDrop_.frozenStripWidth(); };
    inputs.currentStripRect = [&box] { return box.stripRootScreenRect; };
    return inputs;
}

void VuzeStripView::keepDroppedApps(const std::vector<std::string>& bundleIDs, double x) {
    std::set<std::string> landed;
    std::optional<std::pair<std::string, bool>> anchor; // chip id, after
    for (const std::string& bundleID : bundleIDs) {
        const auto normalized = KeptAppStore::normalizedBundleID(bundleID);
        if (!normalized) {
            continue; // blank after trimming
        }
        rebuild();
        const auto existingIDs = projection_->chipIDs(bundleID);
        const std::set<std::string> existing(existingIDs.begin(), existingIDs.end());
        if (!anchor) {
            auto others = surface_.frames->chipFrames;
            std::erase_if(others, [&](const auto& entry) { return existing.contains(entry.first); });
            if (const auto [nearest, after] = nearestFrameByMidX(others, x); nearest) {
                anchor = std::pair(*nearest, after);
            }
        }
        stores_.order.setExternalBlock(StripOrderStore::ExternalBlock{
            bundleID, anchor ? std::optional(anchor->first) : std::nullopt, anchor && anchor->second, {}});
        if (std::ranges::find(stores_.drawer.bundleIDs(), bundleID) != stores_.drawer.bundleIDs().end()) {
            stores_.drawer.remove(bundleID);
        }
        stores_.kept.add(bundleID);
        syncedLiveOrderIDs_.reset();
        rebuild();
        stores_.order.setExternalBlock(std::nullopt);
        std::string last = "app-" + bundleID;
        for (const std::string& id : projection_->chipIDs(bundleID)) {
            if (!existing.contains(id)) {
                landed.insert(id);
                last = id;
            }
        }
        anchor = std::pair(last, true); // the next application lands right after this one
    }
    if (!landed.empty()) {
        // Landing chips grow in place instead of playing their entrance, for 0.6 s.
        landingEntryIDs_.insert(landed.begin(), landed.end());
        landingTimers_.push_back(services_.scheduler.after(0.6, [this, landed] {
            for (const auto& id : landed) {
                landingEntryIDs_.erase(id);
            }
        }));
    }
}

} // namespace wrenfold
