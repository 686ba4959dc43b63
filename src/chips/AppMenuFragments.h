#pragma once

#include "chips/ClosureMenuItem.h"
#include "platform/Scheduler.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class FileOpener;
class Processes;
class RecentDocuments;
class WindowServer;
class Workspace;
} // namespace platform

class DocumentUsageStore;

// One row of a recent-documents or recent-folders block.
struct RecentMenuEntry {
    std::string title;
    std::filesystem::path url;
    bool operator==(const RecentMenuEntry&) const = default;
};

// The blocks the chip menus are assembled from: an application's "Most Used Files", Finder's "Recent
// Folders", Finder's own entries and the quit block. Main thread; the lists are read while the menu is built.
class AppMenuFragments {
public:
    struct Services {
        platform::Workspace& workspace;
        const platform::Processes& processes;
        platform::Scheduler& scheduler;
        platform::RecentDocuments& recentDocuments;
        platform::FileOpener& fileOpener;
        // Where the keys typed into Finder are made and posted.
        platform::WindowServer& windowServer;
        // Nothing while document usage is off: the block then ranks the recent list alone.
        DocumentUsageStore* documentUsage = nullptr;
        // The program's own bundle identifier: it offers no force quit of itself.
        std::optional<std::string> ownBundleID;
    };

    static constexpr std::size_t kRecentFolderLimit = 12;
    static constexpr platform::TimeInterval kFinderShortcutDelay = 0.08;
    // Both items open the file manager's location entry, Ctrl+L here (Command is Ctrl on this desktop): its
    // way to a typed folder and to a server's address alike.
    static constexpr std::uint16_t kLKey = 37;

    explicit AppMenuFragments(Services services) : services_(std::move(services)) {}

    // The folders the user used lately, most recent first.
    std::vector<RecentMenuEntry> recentFolders(std::size_t limit) const;
    // A disabled heading, one row per entry with its file's icon, and a separator; nothing for no entries.
    static void appendRecentEntries(MenuModel& menu, const std::string& title,
                                    const std::vector<RecentMenuEntry>& entries,
                                    const std::function<void(const std::filesystem::path&)>& onOpen);
    // Finder's "Recent Folders" block, opening each folder with the file manager.
    void appendRecentFolders(MenuModel& menu);
    // The application's documents ranked by use; a picked one is counted and opened with the application.
    void appendMostUsedFiles(MenuModel& menu, const std::optional<std::string>& bundleID);
    // "Go to Folder…" and "Connect to Server…", then a separator.
    void appendFinderEntries(MenuModel& menu);
    // Brings the file manager forward and, 0.08 s later, types its location key into it.
    void sendFinderShortcut();
    // "Quit App", and "Force Quit" as its Option alternate unless there is no identifier or it is our own.
    void appendQuitItems(MenuModel& menu, const std::optional<std::string>& bundleID,
                         std::function<void()> forceQuitOverride, std::function<void()> quit);
    void forceQuit(const std::string& bundleID, const std::function<void()>& override);

    platform::Workspace& workspace() { return services_.workspace; }
    const platform::Processes& processes() const { return services_.processes; }

private:
    void openDocument(const std::filesystem::path& file,
                      const std::optional<std::filesystem::path>& application);

    Services services_;
    platform::TimerHandle finderShortcut_;
};

} // namespace wrenfold
