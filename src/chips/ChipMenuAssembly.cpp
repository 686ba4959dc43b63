#include "chips/ChipMenuAssembly.h"

#include "chips/WindowDesktopHint.h"

#include "chips/AppActivation.h"
#include "chips/AppMenuFragments.h"
#include "chips/ChipIntents.h"
#include "chips/DocumentUsageStore.h"
#include "chips/LauncherLaunchTrace.h"
#include "chips/WindowMenuEntry.h"
#include "model/AppDisplayNameCache.h"
#include "model/OptimisticWindowState.h"
#include "runtime/AppRuntime.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"

#include <algorithm>

namespace wrenfold {

ChipMenuAssembly::ChipMenuAssembly(Services services) : services_(std::move(services)) {}

ChipMenuAssembly::~ChipMenuAssembly() = default;

AppMenuFragments* ChipMenuAssembly::menuFragments() {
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
                                       .ownBundleID = services_.ownBundleID});
    }
    return menuFragments_.get();
}

std::vector<WindowMenuEntry> ChipMenuAssembly::windowEntries(const std::string& bundleID) {
    const auto& snapshot = services_.runtime().snapshot();
    const auto name =
        resolveAppDisplayName(services_.workspace, services_.names, bundleID).value_or(bundleID);
    auto entries = windowMenuEntries(snapshot.windows, snapshot.orderedWindowIDs, bundleID, name);
    if (services_.displays) {
        for (auto& entry : entries) {
            const auto record = snapshot.windows.find(WindowID(entry.actionWindowID));
            if (record == snapshot.windows.end() || !record->second.windowNumber)
                continue;
            const std::string display = record->second.displayUUID ? record->second.displayUUID->str() : "";
            if (const auto desktop =
                    otherDesktopNumber(*services_.displays, *record->second.windowNumber, display))
                entry.title = titleWithDesktop(entry.title, *desktop);
        }
    }
    return entries;
}

std::optional<MenuModel> ChipMenuAssembly::windowChipMenu(const StripItem& item, bool showsWindowListInMenu) {
    if (!menuFragments()) {
        return std::nullopt;
    }
    AppRuntime& runtime = services_.runtime();
    const IntentSink sink = [&runtime](UserIntentAction action, const WindowID& id) {
        runtime.performIntent(action, id);
    };
    auto& kept = services_.kept;
    auto& messaging = services_.messaging;
    WindowChipMenuInput input;
    input.item = item;
    input.displayStatus = item.status;
    input.showsWindowListInMenu = showsWindowListInMenu;
    const auto& predictions = runtime.optimisticStatesByWindowID();
    if (const auto found = predictions.find(item.actionWindowID); found != predictions.end()) {
        input.displayStatus = std::string(rawValue(found->second.status));
    }
    if (const auto& bundleID = item.bundleIdentifier) {
        if (input.showsWindowListInMenu)
            input.windowEntries = windowEntries(*bundleID);
        const auto normalized = KeptAppStore::normalizedBundleID(*bundleID);
        input.isKept = normalized && kept.contains(*normalized);
        input.canKeep = !services_.canStart || services_.canStart(bundleID->str());
        input.isMessaging =
            std::ranges::find(messaging.bundleIDs(), bundleID->str()) != messaging.bundleIDs().end();
    }
    const bool isKept = input.isKept;
    const bool isMessaging = input.isMessaging;
    const auto bundleID = item.bundleIdentifier.value_or("");
    return buildWindowChipMenu(
        input,
        {.perform = [item, sink](UserIntentAction action) { WindowChipIntents::perform(item, action, sink); },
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

std::optional<MenuModel> ChipMenuAssembly::launcherChipMenu(const std::string& bundleID, bool isRunning,
                                                            bool isLaunching) {
    if (!menuFragments()) {
        return std::nullopt;
    }
    AppRuntime& runtime = services_.runtime();
    const IntentSink sink = [&runtime](UserIntentAction action, const WindowID& id) {
        runtime.performIntent(action, id);
    };
    const auto instances = runningRegularApps(services_.workspace, services_.processes, bundleID);
    LauncherChipMenuInput input{
        .bundleID = bundleID,
        .isRunning = isRunning,
        .isHidden = !instances.empty() &&
                    std::ranges::all_of(instances, [](const auto& app) { return app.isHidden; }),
        .isLaunching = isLaunching,
        .windowEntriesProvider = [this, bundleID] { return windowEntries(bundleID); },
        .membershipItems = membershipItems(services_.kept, services_.messaging, bundleID),
        .onActivateWindow =
            [sink](const std::string& id) { WindowChipIntents::activateWindow(WindowID{id}, sink); },
        .onLaunch = [&runtime, bundleID] { return runtime.launchApp(bundleID); },
        .launchTrace = LauncherLaunchTrace(services_.environment, services_.clock, services_.printLine)
                           .forChip(bundleID),
        .forceQuitOverride = {},
        .hasDiamondSymbol = false};
    return buildLauncherChipMenu(input, *menuFragments_);
}

std::optional<MenuModel> ChipMenuAssembly::cellMenu(LauncherChipMenuInput input) {
    AppMenuFragments* fragments = menuFragments();
    if (!fragments)
        return std::nullopt;
    input.windowEntriesProvider = [this, token = lifetime_.token(), bundleID = input.bundleID] {
        return token.isAlive() ? windowEntries(bundleID) : std::vector<WindowMenuEntry>{};
    };
    return buildLauncherChipMenu(input, *fragments);
}

} // namespace wrenfold
