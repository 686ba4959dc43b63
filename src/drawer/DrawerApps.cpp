#include "drawer/DrawerApps.h"

#include "chips/ChipIntents.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include "model/StripItem.h"
#include "runtime/AppRuntime.h"
#include "stores/AppMembershipController.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/RunningApplicationStore.h"

#include <algorithm>

namespace wrenfold {

DrawerApps::DrawerApps(DrawerStores stores, AppActivationServices activation,
                       std::function<void(const std::string& bundleID)> cannotLaunch, QObject* parent)
    : QObject(parent), stores_(stores), activation_(std::move(activation)),
      cannotLaunch_(std::move(cannotLaunch)) {
    const auto changed = [this] { Q_EMIT this->changed(); };
    connect(&stores_.drawer, &DrawerStore::bundleIDsChanged, this, changed);
    connect(&stores_.order, &DrawerOrderStore::orderChanged, this, changed);
    connect(&stores_.kept, &KeptAppStore::bundleIDsChanged, this, changed);
    connect(&stores_.running, &RunningApplicationStore::runningBundleIDsChanged, this, changed);
    connect(&stores_.running, &RunningApplicationStore::hiddenBundleIDsChanged, this, changed);
    connect(&stores_.runtime, &AppRuntime::launchingBundleIDsChanged, this, changed);
    connect(&stores_.runtime, &AppRuntime::snapshotChanged, this, changed);
}

std::vector<std::string> DrawerApps::listedBundleIDs() const {
    const auto unique = AppMembershipController::orderedUniqueBundleIDs(stores_.drawer.bundleIDs(), {});
    return AppMembershipController::drawerBundleIDsKeptOrRunning(
        stores_.order.ordered(unique), stores_.kept.bundleIDs(), stores_.running.runningBundleIDs());
}

std::set<std::string> DrawerApps::windowedBundleIDs() const {
    const auto& snapshot = stores_.runtime.snapshot();
    std::set<std::string> windowed;
    for (const auto& item : StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs)) {
        if (!item.isAppLevelFallback && item.bundleIdentifier)
            windowed.insert(*item.bundleIdentifier);
    }
    return windowed;
}

bool DrawerApps::isLaunching(const std::string& bundleID) const {
    return stores_.runtime.launchingBundleIDs().contains(bundleID);
}

bool DrawerApps::isRunningForDisplay(const std::string& bundleID) const {
    if (!stores_.running.runningBundleIDs().contains(bundleID))
        return false;
    return !isLaunching(bundleID) || windowedBundleIDs().contains(bundleID);
}

bool DrawerApps::isHidden(const std::string& bundleID) const {
    return stores_.running.runningBundleIDs().contains(bundleID) &&
           stores_.running.hiddenBundleIDs().contains(bundleID);
}

void DrawerApps::primaryClick(const std::string& bundleID, const std::function<void()>& onPrimaryAction) {
    if (isLaunching(bundleID))
        return;
    const auto windowIDs = windowIDsOf(bundleID);
    const bool finderHasRealWindow = platform::isFileManager(bundleID) && !windowIDs.empty();
    const bool running = stores_.running.runningBundleIDs().contains(bundleID);
    auto& runtime = stores_.runtime;
    if (running && !windowIDs.empty() && !platform::isFileManager(bundleID)) {
        const auto instances = runningRegularApps(activation_.workspace, activation_.processes, bundleID);
        const bool active = std::ranges::any_of(
            instances, [](const platform::RunningApplication& app) { return app.isActive; });
        if (!active) {
            // Its windows left the strip for the drawer: they come back as their chips' clicks would bring
            // them, minimized ones restored, the frontmost last so that it ends in front. Reopening would
            // start a second copy of a program that has windows already, or nothing without an entry.
            for (const auto& app : instances)
                activation_.workspace.unhide(app);
            for (auto it = windowIDs.rbegin(); it != windowIDs.rend(); ++it)
                runtime.performIntent(UserIntentAction::activate, WindowID(*it));
            if (onPrimaryAction)
                onPrimaryAction();
            return;
        }
    }
    activateOrLaunch(
        activation_, bundleID, running, finderHasRealWindow,
        [this, &runtime, bundleID, onPrimaryAction] {
            if (!launchFromLauncherChip([&runtime, &bundleID] { return runtime.launchApp(bundleID); },
                                        onPrimaryAction) &&
                cannotLaunch_ && !activation_.workspace.urlForApplication(bundleID))
                cannotLaunch_(bundleID);
        },
        onPrimaryAction);
}

std::vector<std::string> DrawerApps::windowIDsOf(const std::string& bundleID) const {
    const auto& snapshot = stores_.runtime.snapshot();
    std::vector<std::string> ids;
    for (const auto& item : StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs)) {
        if (!item.isAppLevelFallback && item.bundleIdentifier && *item.bundleIdentifier == bundleID)
            ids.push_back(item.actionWindowID);
    }
    return ids;
}

std::vector<LauncherMembershipItem> DrawerApps::membershipItems(const std::string& bundleID) const {
    auto items = wrenfold::membershipItems(stores_.kept, stores_.messaging, bundleID);
    // The drawer offers the messaging pin only to take an application out of the messaging zone.
    if (items.size() > 1 && items[1].isChecked != true)
        items.erase(items.begin() + 1);
    return items;
}

void DrawerApps::addDroppedApplications(const std::vector<std::string>& bundleIDs,
                                        const DrawerAppDrop::Placement& placement) {
    const auto unique = AppMembershipController::orderedUniqueBundleIDs(bundleIDs, {});
    if (unique.empty())
        return;
    for (const auto& bundleID : unique) {
        stores_.drawer.add(bundleID);
        const auto normalized = KeptAppStore::normalizedBundleID(bundleID);
        if (normalized && !stores_.kept.contains(*normalized))
            stores_.kept.add(bundleID);
    }
    // The order once every one is a member: each addition re-syncs the order with the drawer, which drops
    // the applications not yet added, so an order set before would lose all but the first of several.
    stores_.order.move([&unique, &placement, this](const std::vector<std::string>&) {
        return DrawerAppDrop::reorder(stores_.order.ordered(stores_.drawer.bundleIDs()), unique, placement);
    });
}

LauncherChipMenuInput DrawerApps::cellMenuInput(const std::string& bundleID) const {
    const bool running = isRunningForDisplay(bundleID);
    auto& runtime = stores_.runtime;
    return {.bundleID = bundleID,
            .isRunning = running,
            .isHidden = running && isHidden(bundleID),
            .isLaunching = isLaunching(bundleID),
            .windowEntriesProvider = {},
            .membershipItems = membershipItems(bundleID),
            .onActivateWindow =
                [&runtime](const std::string& windowID) {
                    runtime.performIntent(UserIntentAction::activate, WindowID(windowID));
                },
            .onLaunch = [&runtime, bundleID] { return runtime.launchApp(bundleID); },
            .launchTrace = {},
            .forceQuitOverride = {},
            .hasDiamondSymbol = false};
}

} // namespace wrenfold
