#pragma once

#include "chips/AppActivation.h"
#include "chips/ChipMenus.h"
#include "drawer/DrawerAppDrop.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

class AppRuntime;
class DrawerOrderStore;
class DrawerStore;
class KeptAppStore;
class MessagingAppStore;
class RunningApplicationStore;

// The stores the capsule and the drawer panel read, shared by reference.
struct DrawerStores {
    AppRuntime& runtime;
    DrawerStore& drawer;
    DrawerOrderStore& order;
    KeptAppStore& kept;
    MessagingAppStore& messaging;
    RunningApplicationStore& running;
};

// What the drawer's two views need of the system besides the stores.
struct DrawerViewServices {
    // Application icons by bundle identifier at a size in points; a null image draws a plain tile.
    std::function<QImage(const std::string& key, double points)> icons;
    std::function<std::string(const std::string& bundleID)> displayName;
    DrawerAppDrop::ApplicationResolver resolveApplication;
};

// What the drawer's two views show and do with its applications. `changed` is emitted whenever a store the
// views draw from changed.
class DrawerApps final : public QObject {
    Q_OBJECT

public:
    // `cannotLaunch` tells the user that an application the runtime refused to launch has nothing to start.
    DrawerApps(DrawerStores stores, AppActivationServices activation,
               std::function<void(const std::string& bundleID)> cannotLaunch = {}, QObject* parent = nullptr);

    const DrawerStores& stores() const { return stores_; }

    // The drawer's members in display order, each once, that are kept or running: a member that is neither
    // stays in the drawer but is not shown.
    std::vector<std::string> listedBundleIDs() const;
    // The applications with at least one real window in the runtime's snapshot.
    std::set<std::string> windowedBundleIDs() const;
    // The action windows of the application's chips, in the strip's order.
    std::vector<std::string> windowIDsOf(const std::string& bundleID) const;
    bool isLaunching(const std::string& bundleID) const;
    // A freshly launched application shows its launching state until its first window is known.
    bool isRunningForDisplay(const std::string& bundleID) const;
    bool isHidden(const std::string& bundleID) const;

    // A click on an application: nothing while it launches; a stopped one is launched; a running one is
    // hidden when active, else its windows are brought back as their chips' clicks would (reopened when it
    // has no window). `onPrimaryAction` runs after a launch the runtime accepted, or after bringing one
    // forward.
    void primaryClick(const std::string& bundleID, const std::function<void()>& onPrimaryAction);
    // "Keep in Taskbar" and, for messaging applications other than Finder, "Pin to Left Side of Taskbar".
    std::vector<LauncherMembershipItem> membershipItems(const std::string& bundleID) const;
    // Dropped applications move to the placement in the drawer's display order; those not yet in the drawer
    // or kept are added, so a stopped one shows in the drawer.
    void addDroppedApplications(const std::vector<std::string>& bundleIDs,
                                const DrawerAppDrop::Placement& placement);
    // What a cell's context menu is built from; its owner adds the window list it can name.
    LauncherChipMenuInput cellMenuInput(const std::string& bundleID) const;

Q_SIGNALS:
    void changed();

private:
    DrawerStores stores_;
    AppActivationServices activation_;
    std::function<void(const std::string& bundleID)> cannotLaunch_;
};

} // namespace wrenfold
