#pragma once

#include "stores/ScreenTopologySnapshot.h"

#include <functional>
#include <memory>

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class DispatchQueue;
class DispatchQueues;
class Environment;
class HotKeys;
class LauncherBadges;
class Processes;
class Scheduler;
class SessionEvents;
class SystemLog;
class UserDefaults;
class Workspace;
} // namespace platform

class AppMembershipController;
class AppSettingsStore;
class BadgeStore;
class DisplayTopologyStore;
class DrawerOrderStore;
class DrawerStore;
class GlobalHotKeyMonitor;
class KeptAppStore;
class KeptLaunchCommands;
class MessagingAppStore;
class RunningApplicationStore;
class StripOrderStore;
class WindowInventoryAnomalyLog;

// The persisted stores the process keeps for its whole life, with the badge reader's queue, app membership
// and the edge-toggle hot key. Built in the order of the members below and destroyed in reverse: the hot key
// and app membership first, the display topology last; the badge store goes before the queue it reads on.
// Main thread only.
class AppStores final {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Environment& environment;
        platform::SystemLog& log;
        platform::UserDefaults& defaults;
        platform::Workspace& workspace;
        platform::Accessibility& accessibility;
        platform::Processes& processes;
        platform::HotKeys& hotKeys;
        // Where the strip order says why it discarded a saved order.
        WindowInventoryAnomalyLog& inventoryLog;
        // The displays at launch.
        ScreenTopologySnapshot topology;
        // The badges the desktop's launcher entries carry; without them badges are read from the native
        // Vuze.
        const platform::LauncherBadges* launcherBadges = nullptr;
        // The session manager's wakes and session switches, where the workspace does not announce them.
        platform::SessionEvents* sessionEvents = nullptr;
    };

    explicit AppStores(Services services);
    ~AppStores();
    AppStores(const AppStores&) = delete;
    AppStores& operator=(const AppStores&) = delete;

    DisplayTopologyStore& displayTopology() { return *displayTopology_; }
    DrawerStore& drawer() { return *drawer_; }
    MessagingAppStore& messaging() { return *messaging_; }
    BadgeStore& badges() { return *badges_; }
    KeptAppStore& kept() { return *kept_; }
    const KeptLaunchCommands& keptLaunchCommands() const { return *keptLaunchCommands_; }
    DrawerOrderStore& drawerOrder() { return *drawerOrder_; }
    AppSettingsStore& settings() { return *settings_; }
    RunningApplicationStore& running() { return *running_; }
    // Built on first use: the order is read back only once the taskbar shows the strip.
    StripOrderStore& stripOrder();
    // Built on first use, when the app starts.
    AppMembershipController& membership();

    // The edge-toggle hot key with the stored shortcut, registered at once (taken over from an older copy
    // that was asked to quit, once it lets it go); a press calls pressed. Built once the install location is
    // usable; none before.
    void createEdgeToggleHotKey(std::function<void()> pressed, bool olderCopyQuitting);
    GlobalHotKeyMonitor* edgeToggleHotKey() const { return edgeToggleHotKey_.get(); }

private:
    platform::Clock& clock_;
    platform::UserDefaults& defaults_;
    platform::Processes& processes_;
    platform::HotKeys& hotKeys_;
    platform::Scheduler& scheduler_;
    platform::SystemLog& log_;
    WindowInventoryAnomalyLog& inventoryLog_;

    std::unique_ptr<DisplayTopologyStore> displayTopology_;
    std::unique_ptr<DrawerStore> drawer_;
    std::unique_ptr<MessagingAppStore> messaging_;
    std::shared_ptr<platform::DispatchQueue> badgeReaderQueue_;
    std::unique_ptr<BadgeStore> badges_;
    std::unique_ptr<KeptAppStore> kept_;
    std::unique_ptr<KeptLaunchCommands> keptLaunchCommands_;
    std::unique_ptr<StripOrderStore> stripOrder_;
    std::unique_ptr<DrawerOrderStore> drawerOrder_;
    std::unique_ptr<AppSettingsStore> settings_;
    std::unique_ptr<RunningApplicationStore> running_;
    std::unique_ptr<AppMembershipController> membership_;
    std::unique_ptr<GlobalHotKeyMonitor> edgeToggleHotKey_;
};

} // namespace wrenfold
