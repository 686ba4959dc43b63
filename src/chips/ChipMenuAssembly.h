#pragma once

#include "chips/ChipMenus.h"
#include "platform/Lifetime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Displays;
class DispatchQueues;
class Environment;
class FileOpener;
class Paths;
class Processes;
class RecentDocuments;
class Scheduler;
class SystemLog;
class WindowServer;
class Workspace;
} // namespace platform

class AppMenuFragments;
class AppNameRegistry;
class AppRuntime;
class DocumentUsageStore;
class KeptAppStore;
class MessagingAppStore;
struct MenuModel;
struct StripItem;
struct WindowMenuEntry;

// The context menus of window chips, launcher chips and drawer cells, with what they share: the menus'
// fragments (recent and most used files, Finder windows) and the document usage those count. Main thread
// only.
class ChipMenuAssembly {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Environment& environment;
        const platform::Paths& paths;
        platform::SystemLog& log;
        platform::Workspace& workspace;
        platform::Processes& processes;
        platform::WindowServer& windowServer;
        // Without both, chips have no menu and document usage is off.
        platform::RecentDocuments* recentDocuments = nullptr;
        platform::FileOpener* fileOpener = nullptr;
        std::optional<std::string> ownBundleID;
        // Where a launcher's launch trace goes.
        std::function<void(const std::string&)> printLine;
        AppNameRegistry& names;
        KeptAppStore& kept;
        // Whether something could start the application from a kept chip; without it, anything can.
        std::function<bool(const std::string& bundleID)> canStart;
        MessagingAppStore& messaging;
        // The runtime, built on first use.
        std::function<AppRuntime&()> runtime;
        // Names the desktop of a listed window that is on another one; without it no row says.
        platform::Displays* displays = nullptr;
    };

    explicit ChipMenuAssembly(Services services);
    ~ChipMenuAssembly();
    ChipMenuAssembly(const ChipMenuAssembly&) = delete;
    ChipMenuAssembly& operator=(const ChipMenuAssembly&) = delete;

    // The menu of a window chip, or of a launcher chip; nothing without the services menus need.
    std::optional<MenuModel> windowChipMenu(const StripItem& item, bool showsWindowListInMenu);
    std::optional<MenuModel> launcherChipMenu(const std::string& bundleID, bool isRunning, bool isLaunching);
    // A drawer cell's menu from the drawer's input, with the application's windows listed when it opens.
    std::optional<MenuModel> cellMenu(LauncherChipMenuInput input);
    // An application's windows as menu entries, in the strip's order.
    std::vector<WindowMenuEntry> windowEntries(const std::string& bundleID);

    // ---- Document usage (ChipMenuAssembly+DocumentUsage.cpp)
    // Nothing when there is no recent-documents service.
    DocumentUsageStore* documentUsageStore();
    void startDocumentUsage();
    // Stopping also writes what the last second changed, so quitting loses nothing.
    void stopDocumentUsage();

private:
    AppMenuFragments* menuFragments();

    Services services_;
    // The fragments count with the store, so they go first.
    std::unique_ptr<DocumentUsageStore> documentUsageStore_;
    bool hasLoggedNoRecentDocuments_ = false;
    std::unique_ptr<AppMenuFragments> menuFragments_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
