#include "strip/StripDropReceiver.h"

#include "platform/DesktopRoles.h"
#include "stores/AppSettingsStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"
#include "strip/StripProjectionFeed.h"

#include <algorithm>
#include <map>

namespace wrenfold {

StripDropReceiver::StripDropReceiver(Services services)
    : services_(std::move(services)), dropInspector_(services_.workspace, services_.trash),
      dropDelegate_(dropInspector_, services_.scheduler, services_.trash, services_.hoverTrace),
      externalDrop_({.scheduler = services_.scheduler,
                     .frames = services_.frames,
                     .showTrash = [&settings = services_.stores.settings] { return settings.showTrash(); },
                     .changed = [this] { services_.render(); },
                     .onAppGapPresenceChange = services_.onAppGapPresenceChange,
                     .heldPointer = services_.heldPointer}) {}

bool StripDropReceiver::dragAddsNewAppChip(const std::string& bundleID) const {
    const StripStores& stores = services_.stores;
    return !stores.running.runningBundleIDs().contains(bundleID) &&
           std::ranges::find(stores.messaging.bundleIDs(), bundleID) == stores.messaging.bundleIDs().end() &&
           !platform::isFileManager(bundleID) && services_.feed.projection().chipIDs(bundleID).empty();
}

std::optional<StripChip::Kind> StripDropReceiver::dropTargetKind() const {
    const auto& target = externalDrop_.target();
    if (!externalDrop_.isHoverActive() || !target)
        return std::nullopt;
    if (std::holds_alternative<StripDropRouting::Trash>(*target))
        return StripChip::Kind::trash;
    if (std::holds_alternative<StripDropRouting::Stash>(*target))
        return StripChip::Kind::shelf;
    return std::nullopt;
}

bool StripDropReceiver::showsEject() const {
    const auto& drag = dropInspector_.lastSession();
    return externalDrop_.isHoverActive() && drag && drag->ejectsVolumes;
}

void StripDropReceiver::refreshInputs() {
    using Target = StripDropRouting::Target;
    const StripFrameBox& box = services_.frames;
    const bool showShelf = services_.stores.settings.showShelf();
    const bool showTrash = services_.stores.settings.showTrash();
    const auto& ghost = externalDrop_.ghost();
    const double s = services_.feed.metrics().scale;
    StripFileDropDelegate::Inputs inputs;
    inputs.shelfFrame = [&box, showShelf] {
        return showShelf ? std::optional(box.shelfFrame) : std::nullopt;
    };
    inputs.trashFrame = [&box, showTrash] {
        return showTrash ? std::optional(box.trashFrame) : std::nullopt;
    };
    inputs.folderFrames = [&box] {
        return std::map<std::string, platform::Rect>(box.folderChipFrames.begin(),
                                                     box.folderChipFrames.end());
    };
    inputs.orderedPaths = services_.feed.pinnedFolderPaths();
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
    inputs.onCommitTrash = services_.onCommitTrash;
    if (services_.onCommitDrop) {
        inputs.onCommit = [this](const Target& target, const std::vector<QUrl>& urls) {
            // Only folders are pinned, in their dragged order; files and applications among them are skipped.
            services_.onCommitDrop(target, std::holds_alternative<StripDropRouting::Pin>(target)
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
        services_.render();
    };
    inputs.currentGhostIndex = [this]() -> std::optional<std::int64_t> {
        const auto& g = externalDrop_.ghost();
        return g ? std::optional<std::int64_t>(g->insertIndex) : std::nullopt;
    };
    inputs.currentFrozenWidth = [this] { return externalDrop_.frozenStripWidth(); };
    inputs.currentStripRect = [&box] { return box.stripRootScreenRect; };
    dropDelegate_.setInputs(std::move(inputs));
}

void StripDropReceiver::keepDroppedApps(const std::vector<std::string>& bundleIDs, double x) {
    const StripStores& stores = services_.stores;
    const StripProjectionFeed& feed = services_.feed;
    std::set<std::string> landed;
    std::optional<std::pair<std::string, bool>> anchor; // chip id, after
    for (const std::string& bundleID : bundleIDs) {
        const auto normalized = KeptAppStore::normalizedBundleID(bundleID);
        if (!normalized) {
            continue; // blank after trimming
        }
        services_.render();
        const auto existingIDs = feed.projection().chipIDs(bundleID);
        const std::set<std::string> existing(existingIDs.begin(), existingIDs.end());
        if (!anchor) {
            auto others = services_.frames.chipFrames;
            erase_if(others, [&](const auto& entry) { return existing.contains(entry.first); });
            if (const auto [nearest, after] = nearestFrameByMidX(others, x); nearest) {
                anchor = std::pair(*nearest, after);
            }
        }
        stores.order.setExternalBlock(StripOrderStore::ExternalBlock{
            bundleID, anchor ? std::optional(anchor->first) : std::nullopt, anchor && anchor->second, {}});
        if (std::ranges::find(stores.drawer.bundleIDs(), bundleID) != stores.drawer.bundleIDs().end()) {
            stores.drawer.remove(bundleID);
        }
        stores.kept.add(bundleID);
        services_.feed.forgetSyncedOrder();
        services_.render();
        stores.order.setExternalBlock(std::nullopt);
        std::string last = "app-" + bundleID;
        for (const std::string& id : feed.projection().chipIDs(bundleID)) {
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
