#include "app/AppDelegate.h"

#include "chips/AppActivation.h"
#include "chips/AppMenuFragments.h"
#include "chips/ChipAnimationTrace.h"
#include "chips/ChipIntents.h"
#include "chips/ChipMenus.h"
#include "chips/LauncherLaunchTrace.h"
#include "folders/PinnedFolderAssembly.h"
#include "model/AppDisplayNameCache.h"
#include "model/OptimisticWindowState.h"
#include "runtime/AppRuntime.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "strip/StripChip.h"
#include "trash/TrashAndShelfAssembly.h"

#include <algorithm>

namespace wrenfold {

ChipAnimationTrace& AppDelegate::chipAnimationTrace() {
    if (!chipAnimationTrace_) {
        chipAnimationTrace_ =
            std::make_unique<ChipAnimationTrace>(services_.environment, services_.paths, services_.clock,
                                                 services_.scheduler, services_.queues, services_.log);
    }
    return *chipAnimationTrace_;
}

AppMenuFragments* AppDelegate::menuFragments() {
    if (!services_.fileOpener || !services_.recentDocuments) {
        return nullptr;
    }
    if (!menuFragments_) {
        menuFragments_ = std::make_unique<AppMenuFragments>(
            AppMenuFragments::Services{.workspace = services_.workspace,
                                       .processes = services_.processes,
                                       .scheduler = services_.scheduler,
                                       .recentDocuments = *services_.recentDocuments,
                                       .fileOpener = *services_.fileOpener,
                                       .windowServer = services_.windowServer,
                                       .documentUsage = documentUsageStore(),
                                       .ownBundleID = services_.bundleIdentifier});
    }
    return menuFragments_.get();
}

std::vector<WindowMenuEntry> AppDelegate::windowEntries(const std::string& bundleID) {
    const auto& snapshot = runtime().snapshot();
    const auto name = resolveAppDisplayName(services_.workspace, *appNames_, bundleID).value_or(bundleID);
    return windowMenuEntries(snapshot.windows, snapshot.orderedWindowIDs, bundleID, name);
}

std::optional<MenuModel> AppDelegate::chipMenu(const StripChip& chip, std::function<void()> openShelf) {
    if (chip.kind == StripChip::Kind::pinnedFolder) {
        return pinnedFolders_->chipMenu(chip.entryID);
    }
    if (chip.kind == StripChip::Kind::trash || chip.kind == StripChip::Kind::shelf) {
        return trashAndShelf_->zoneChipMenu(chip, std::move(openShelf));
    }
    if (!menuFragments()) {
        return std::nullopt;
    }
    AppRuntime& runtime = this->runtime();
    const IntentSink sink = [&runtime](UserIntentAction action, const WindowID& id) {
        runtime.performIntent(action, id);
    };
    const auto windowEntries = [this](const std::string& bundleID) { return this->windowEntries(bundleID); };
    auto& kept = *keptAppStore_;
    auto& messaging = *messagingStore_;

    if (chip.window) {
        const StripItem& item = chip.window->item;
        WindowChipMenuInput input;
        input.item = item;
        input.displayStatus = item.status;
        input.showsWindowListInMenu = chip.showsWindowListInMenu;
        const auto& predictions = runtime.optimisticStatesByWindowID();
        if (const auto found = predictions.find(item.actionWindowID); found != predictions.end()) {
            input.displayStatus = std::string(rawValue(found->second.status));
        }
        if (const auto& bundleID = item.bundleIdentifier) {
            if (input.showsWindowListInMenu)
                input.windowEntries = windowEntries(*bundleID);
            const auto normalized = KeptAppStore::normalizedBundleID(*bundleID);
            input.isKept = normalized && kept.contains(*normalized);
            input.isMessaging =
                std::ranges::find(messaging.bundleIDs(), *bundleID) != messaging.bundleIDs().end();
        }
        const bool isKept = input.isKept;
        const bool isMessaging = input.isMessaging;
        const auto bundleID = item.bundleIdentifier.value_or("");
        return buildWindowChipMenu(
            input,
            {.perform = [item,
                         sink](UserIntentAction action) { WindowChipIntents::perform(item, action, sink); },
             .activateWindow =
                 [sink](const std::string& id) { WindowChipIntents::activateWindow(WindowID{id}, sink); },
             .closeMemberWindows = [item, sink] { WindowChipIntents::closeMemberWindows(item, sink); },
             .toggleKept = [&kept, bundleID, isKept] { toggleKeptMembership(kept, bundleID, isKept); },
             .toggleMessaging =
                 [&messaging, &kept, bundleID, isMessaging] {
                     toggleMessagingMembership(isMessaging, messaging, kept, bundleID);
                 }},
            *menuFragments_);
    }
    if (chip.kind != StripChip::Kind::launcher) {
        return std::nullopt;
    }
    const auto instances = runningRegularApps(services_.workspace, services_.processes, chip.bundleID);
    LauncherChipMenuInput input{
        .bundleID = chip.bundleID,
        .isRunning = chip.isRunning,
        .isHidden = !instances.empty() &&
                    std::ranges::all_of(instances, [](const auto& app) { return app.isHidden; }),
        .isLaunching = chip.isLaunching,
        .windowEntriesProvider = [windowEntries,
                                  bundleID = chip.bundleID] { return windowEntries(bundleID); },
        .membershipItems = membershipItems(kept, messaging, chip.bundleID),
        .onActivateWindow =
            [sink](const std::string& id) { WindowChipIntents::activateWindow(WindowID{id}, sink); },
        .onLaunch = [&runtime, bundleID = chip.bundleID] { return runtime.launchApp(bundleID); },
        .launchTrace = LauncherLaunchTrace(services_.environment, services_.clock, services_.printLine)
                           .forChip(chip.bundleID),
        .forceQuitOverride = {},
        .hasDiamondSymbol = false};
    return buildLauncherChipMenu(input, *menuFragments_);
}

} // namespace wrenfold
