#pragma once

#include "chips/ChipPainting.h"
#include "platform/Lifetime.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QObject;

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class DispatchQueues;
class Environment;
class Paths;
class Pointer;
class Processes;
class Scheduler;
class Workspace;
} // namespace platform

class AppNameRegistry;
class AppRuntime;
class ChipMenuAssembly;
class DrawerApps;
class DrawerOrderStore;
class DrawerStore;
class HoverTrace;
class KeptAppStore;
class MessagingAppStore;
class RunningApplicationStore;
struct AppActivationServices;
struct DrawerHostContext;
struct HostedDrawer;
struct MenuModel;

// The drawer of every taskbar unit: its launch and membership rules over the stores (shared by every unit's
// capsule and drawer views), the views themselves, the cells' menus and the queue application clicks act on.
// Main thread only.
class DrawerAssembly {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Environment& environment;
        const platform::Paths& paths;
        platform::Workspace& workspace;
        platform::Processes& processes;
        AppNameRegistry& names;
        DrawerStore& drawer;
        DrawerOrderStore& order;
        KeptAppStore& kept;
        MessagingAppStore& messaging;
        RunningApplicationStore& running;
        ChipMenuAssembly& menus;
        // The runtime, built on first use.
        std::function<AppRuntime&()> runtime;
        // Application icons, shared with the strips.
        std::function<ChipIconProvider()> icons;
        // Runs `changed` while `context` lives whenever one of those icons changes; may be absent.
        std::function<void(QObject& context, std::function<void()> changed)> followIconChanges = {};
        // The developer's hover trace, once the launch made it; may be absent.
        std::function<HoverTrace*()> hoverTrace;
        // A secondary click on the capsule: the taskbar's menu at that point of the screen.
        std::function<void(QPoint global)> presentTaskbarMenu = {};
        // Tells a drag from another program resting on the drawer from a lost one; may be absent.
        const platform::Pointer* pointer = nullptr;
        // Tells the user why a click could not start an application.
        std::function<void(const std::string& title, const std::string& message)> presentAlert = {};
    };

    explicit DrawerAssembly(Services services);
    ~DrawerAssembly();
    DrawerAssembly(const DrawerAssembly&) = delete;
    DrawerAssembly& operator=(const DrawerAssembly&) = delete;

    // What launcher chips and drawer cells activate, reopen and launch applications with.
    AppActivationServices appActivationServices();
    // A unit's capsule and drawer views over the runtime and stores.
    HostedDrawer makeDrawerViews(const DrawerHostContext& context);
    // A drawer cell's context menu; nothing before the drawer exists or without the services menus need.
    void cannotLaunch(const std::string& bundleID);
    std::optional<MenuModel> cellMenu(const std::string& bundleID);

private:
    Services services_;
    std::unique_ptr<DrawerApps> apps_;
    std::shared_ptr<platform::DispatchQueue> actionQueue_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
