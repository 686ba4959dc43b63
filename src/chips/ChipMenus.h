#pragma once

#include "chips/ClosureMenuItem.h"
#include "chips/WindowMenuEntry.h"
#include "model/StripItem.h"
#include "model/UserIntent.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

class AppMenuFragments;
class KeptAppStore;
class MessagingAppStore;

// ---- Membership

// One membership item a launcher chip's owner offers: no state, checked, or explicitly unchecked.
struct LauncherMembershipItem {
    std::string label;
    std::optional<bool> isChecked;
    std::function<void()> action;
};

// Kept-app and messaging toggles; each acts on the state the menu showed when it was built.
void toggleKeptMembership(KeptAppStore& kept, const std::string& bundleID, bool isKept);
void toggleMessagingMembership(bool isMessaging, MessagingAppStore& messaging, KeptAppStore& kept,
                               const std::string& bundleID);
// "Keep in Taskbar" and, except for Finder, "Pin to Left Side of Taskbar", with the states read now.
std::vector<LauncherMembershipItem> membershipItems(KeptAppStore& kept, MessagingAppStore& messaging,
                                                    const std::string& bundleID);

// ---- Launcher chip

enum class LauncherMenuItemKind { open, windowList, recentDocuments, show, hide, quit, membership };

std::vector<LauncherMenuItemKind> launcherMenuPlan(bool isRunning, bool isHidden, bool hasWindowEntries,
                                                   bool hasMembershipItems);

// What a launcher chip's menu is built from; the menu keeps copies, so it outlives the chip.
struct LauncherChipMenuInput {
    std::string bundleID;
    bool isRunning = false;
    bool isHidden = false;
    bool isLaunching = false;
    // Asked only while the application runs.
    std::function<std::vector<WindowMenuEntry>()> windowEntriesProvider;
    std::vector<LauncherMembershipItem> membershipItems;
    std::function<void(const std::string&)> onActivateWindow;
    // True when the runtime accepted the launch.
    std::function<bool()> onLaunch;
    // The launch trace's lines ("runtime accepted launch" …).
    std::function<void(std::string_view)> launchTrace;
    // Overrides the force quit of the application's instances.
    std::function<void()> forceQuitOverride;
    bool hasDiamondSymbol = false;
};

MenuModel buildLauncherChipMenu(const LauncherChipMenuInput& input, AppMenuFragments& fragments);

// ---- Window chip

struct WindowChipMenuInput {
    StripItem item;
    // The optimistic status of the action window when there is one, else the item's own.
    std::string displayStatus;
    bool showsWindowListInMenu = false;
    // The application's window list, read from the runtime's snapshot when the menu opens.
    std::vector<WindowMenuEntry> windowEntries;
    bool isKept = false;
    // Whether a kept chip of the application could start it again; "Keep" is offered only then.
    bool canKeep = true;
    bool isMessaging = false;
    bool hasDiamondSymbol = false;
};

struct WindowChipMenuActions {
    // An intent for the chip's action window.
    std::function<void(UserIntentAction)> perform;
    std::function<void(const std::string&)> activateWindow;
    // One close intent per member window.
    std::function<void()> closeMemberWindows;
    std::function<void()> toggleKept;
    std::function<void()> toggleMessaging;
};

MenuModel buildWindowChipMenu(const WindowChipMenuInput& input, const WindowChipMenuActions& actions,
                              AppMenuFragments& fragments);

} // namespace wrenfold
