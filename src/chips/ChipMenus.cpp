#include "chips/ChipMenus.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include "chips/AppActivation.h"
#include "chips/AppMenuFragments.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"

#include <algorithm>

namespace wrenfold {

namespace {

constexpr const char* kKeepTitle = "Keep in Taskbar";
constexpr const char* kMessagingTitle = "Pin to Left Side of Taskbar";

bool isFinder(const std::optional<std::string>& bundleID) {
    return platform::isFileManager(bundleID);
}

void appendMembershipRows(MenuModel& menu, const std::vector<LauncherMembershipItem>& items) {
    for (const auto& membership : items) {
        auto& item = menu.add(ClosureMenuItem::action(membership.label, membership.action));
        item.isOn = membership.isChecked.value_or(false);
    }
}

} // namespace

void toggleKeptMembership(KeptAppStore& kept, const std::string& bundleID, bool isKept) {
    if (!KeptAppStore::normalizedBundleID(bundleID)) {
        return;
    }
    if (isKept) {
        kept.remove(bundleID);
    } else {
        kept.add(bundleID);
    }
}

void toggleMessagingMembership(bool isMessaging, MessagingAppStore& messaging, KeptAppStore& kept,
                               const std::string& bundleID) {
    if (isMessaging) {
        messaging.remove(bundleID);
        return;
    }
    if (bundleID.empty() || platform::isFileManager(bundleID)) {
        return;
    }
    // A new messaging application also joins the kept apps.
    if (messaging.add(bundleID)) {
        kept.add(bundleID);
    }
}

std::vector<LauncherMembershipItem> membershipItems(KeptAppStore& kept, MessagingAppStore& messaging,
                                                    const std::string& bundleID) {
    const auto normalized = KeptAppStore::normalizedBundleID(bundleID);
    const bool isKept = normalized && kept.contains(*normalized);
    const auto& messagingIDs = messaging.bundleIDs();
    const bool isMessaging = std::ranges::find(messagingIDs, bundleID) != messagingIDs.end();
    std::vector<LauncherMembershipItem> items;
    items.push_back(
        {kKeepTitle, isKept, [&kept, bundleID, isKept] { toggleKeptMembership(kept, bundleID, isKept); }});
    if (!platform::isFileManager(bundleID)) {
        items.push_back({kMessagingTitle, isMessaging, [&messaging, &kept, bundleID, isMessaging] {
                             toggleMessagingMembership(isMessaging, messaging, kept, bundleID);
                         }});
    }
    return items;
}

std::vector<LauncherMenuItemKind> launcherMenuPlan(bool isRunning, bool isHidden, bool hasWindowEntries,
                                                   bool hasMembershipItems) {
    using enum LauncherMenuItemKind;
    if (!isRunning) {
        return hasMembershipItems ? std::vector{open, recentDocuments, membership} : std::vector{open};
    }
    std::vector<LauncherMenuItemKind> plan;
    if (hasWindowEntries) {
        plan.push_back(windowList);
    }
    plan.push_back(recentDocuments);
    plan.push_back(isHidden ? show : hide);
    if (hasMembershipItems) {
        plan.push_back(membership);
    }
    plan.push_back(quit);
    return plan;
}

MenuModel buildLauncherChipMenu(const LauncherChipMenuInput& input, AppMenuFragments& fragments) {
    MenuModel menu;
    const auto entries = input.isRunning && input.windowEntriesProvider ? input.windowEntriesProvider()
                                                                        : std::vector<WindowMenuEntry>{};
    const auto plan =
        launcherMenuPlan(input.isRunning, input.isHidden, !entries.empty(), !input.membershipItems.empty());
    // Show, hide and quit act only on instances that really run, whatever the chip believes.
    const auto instances = runningRegularApps(fragments.workspace(), fragments.processes(), input.bundleID);
    auto& workspace = fragments.workspace();
    for (const auto section : plan) {
        switch (section) {
        case LauncherMenuItemKind::open:
            menu.add(ClosureMenuItem::action("Open", [input] {
                const auto trace = [&](std::string_view line) {
                    if (input.launchTrace)
                        input.launchTrace(line);
                };
                if (input.isLaunching) {
                    trace("launch ignored while launching");
                    return;
                }
                trace(input.onLaunch && input.onLaunch() ? "runtime accepted launch"
                                                         : "runtime rejected launch");
            }));
            break;
        case LauncherMenuItemKind::windowList:
            appendWindowList(menu, entries, input.onActivateWindow, input.hasDiamondSymbol);
            break;
        case LauncherMenuItemKind::recentDocuments:
            if (isFinder(input.bundleID)) {
                fragments.appendRecentFolders(menu);
            } else {
                fragments.appendMostUsedFiles(menu, input.bundleID);
            }
            break;
        case LauncherMenuItemKind::show:
            if (!instances.empty()) {
                menu.add(ClosureMenuItem::action(
                    "Show", [&workspace, instances] { unhideAndActivateFirst(workspace, instances); }));
            }
            break;
        case LauncherMenuItemKind::hide:
            if (!instances.empty()) {
                menu.add(ClosureMenuItem::action(
                    "Hide", [&workspace, instances] { hideEach(workspace, instances); }));
            }
            break;
        case LauncherMenuItemKind::membership:
            menu.addSeparatorIfNeeded();
            appendMembershipRows(menu, input.membershipItems);
            break;
        case LauncherMenuItemKind::quit:
            if (!instances.empty()) {
                menu.addSeparatorIfNeeded();
                fragments.appendQuitItems(
                    menu, input.bundleID,
                    input.forceQuitOverride
                        ? input.forceQuitOverride
                        : [&workspace, instances] { forceTerminateEach(workspace, instances); },
                    [&workspace, instances] { terminateEach(workspace, instances); });
            }
            break;
        }
    }
    return menu;
}

MenuModel buildWindowChipMenu(const WindowChipMenuInput& input, const WindowChipMenuActions& actions,
                              AppMenuFragments& fragments) {
    MenuModel menu;
    const auto& bundleID = input.item.bundleIdentifier;
    const bool finder = isFinder(bundleID);
    if (input.showsWindowListInMenu && bundleID) {
        appendWindowList(menu, input.windowEntries, actions.activateWindow, input.hasDiamondSymbol);
    }
    if (finder) {
        fragments.appendRecentFolders(menu);
    } else if (bundleID) {
        fragments.appendMostUsedFiles(menu, bundleID);
    }
    const auto perform = [&actions](UserIntentAction action) {
        return [perform = actions.perform, action] { perform(action); };
    };
    const bool hidden = input.displayStatus == "hidden";
    if (finder) {
        fragments.appendFinderEntries(menu);
    }
    if (input.item.isAppLevelFallback) {
        menu.add(ClosureMenuItem::action(
            hidden ? "Show" : "Hide", perform(hidden ? UserIntentAction::activate : UserIntentAction::hide)));
    } else {
        menu.add(ClosureMenuItem::action("New Window", perform(UserIntentAction::newWindow)));
        const bool minimized = input.displayStatus == "minimized";
        menu.add(ClosureMenuItem::action(
            minimized ? "Restore" : "Minimize",
            perform(minimized ? UserIntentAction::activate : UserIntentAction::minimize)));
        menu.add(
            ClosureMenuItem::action(hidden ? "Show" : "Hide App",
                                    perform(hidden ? UserIntentAction::activate : UserIntentAction::hide)));
    }
    if (bundleID) {
        std::vector<LauncherMembershipItem> items;
        if (input.isKept || input.canKeep)
            items.push_back({kKeepTitle, input.isKept, actions.toggleKept});
        if (!finder) {
            items.push_back({kMessagingTitle, input.isMessaging, actions.toggleMessaging});
        }
        menu.addSeparator();
        appendMembershipRows(menu, items);
    }
    menu.addSeparator();
    if (!input.item.isAppLevelFallback) {
        menu.add(ClosureMenuItem::action("Close Window", actions.closeMemberWindows));
    }
    fragments.appendQuitItems(menu, bundleID, nullptr, perform(UserIntentAction::quit));
    return menu;
}

} // namespace wrenfold
