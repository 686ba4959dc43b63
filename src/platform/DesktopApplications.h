#pragma once

#include "platform/Processes.h"
#include "platform/Workspace.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

// What a client window and its process tell about the program that made it. Every field may be missing:
// programs set what their toolkit sets.
struct WindowIdentityHints {
    // The application id the toolkit publishes on the window (GTK's application id, KDE's desktop file).
    std::optional<std::string> applicationId;
    std::optional<std::string> desktopFile;
    // WM_CLASS: the instance (res_name) and the class (res_class).
    std::string classInstance;
    std::string className;
    // The owning process, and what /proc says of it: its executable and its command line.
    std::optional<Pid> pid;
    std::optional<std::filesystem::path> executable;
    std::vector<std::string> commandLine;
    // The application id of a sandbox the process runs in (a Flatpak's), when it runs in one.
    std::optional<std::string> sandboxApplicationId;

    bool operator==(const WindowIdentityHints&) const = default;
};

// One installed application: a freedesktop desktop entry. Its desktop-file id (without ".desktop") is the
// application's bundle identifier, and the entry's file its bundle location.
struct DesktopApplication {
    std::string id;
    std::filesystem::path path;
    // The localized Name.
    std::string name;
    // The Icon key: a theme icon name or an absolute path; empty when the entry names none.
    std::string icon;
    std::vector<std::string> categories;
    std::optional<std::string> startupWMClass;
    // The program the entry's Exec line starts, as written there (a name or a path).
    std::string executable;
    // NoDisplay or Hidden: installed, but not shown in menus.
    bool hidden = false;
    // The ids of the entry's desktop actions ("new-window", ...), in its order.
    std::vector<std::string> actions;

    bool operator==(const DesktopApplication&) const = default;
};

// An entry registered for a type, and whether it is the desktop's default for it.
struct RegisteredApplication {
    std::filesystem::path path;
    std::string name;
    bool isDefault = false;
    bool operator==(const RegisteredApplication&) const = default;
};

// The installed desktop entries, and the one rule that tells which of them a window belongs to. Reads are
// safe from any thread; launches and change notifications happen on the main thread.
class DesktopApplications {
public:
    virtual ~DesktopApplications() = default;

    // Every installed entry, hidden ones included, in the order the data directories rank them.
    virtual std::vector<DesktopApplication> applications() const = 0;
    virtual std::optional<DesktopApplication> application(std::string_view id) const = 0;
    virtual std::optional<DesktopApplication> applicationAt(const std::filesystem::path& entryFile) const = 0;
    // The entry a window belongs to; nothing when none matches.
    virtual std::optional<DesktopApplication> match(const WindowIdentityHints& hints) const = 0;

    // The file manager: the default handler of folders.
    virtual std::optional<DesktopApplication> fileManager() const = 0;
    // The messaging applications: the entries of the Chat and InstantMessaging categories.
    virtual std::vector<DesktopApplication> messagingApplications() const = 0;
    // The entries registered for a MIME type, the desktop's default for it first.
    virtual std::vector<RegisteredApplication> applicationsForType(std::string_view mimeType) const {
        (void)mimeType;
        return {};
    }

    // Starts the entry (with startup notification where the desktop has it), opening `files` when given;
    // the pid of the process it started when it is known.
    virtual std::expected<std::optional<Pid>, std::string>
    launch(const DesktopApplication& application, const std::vector<std::filesystem::path>& files) = 0;

    // Runs one of the entry's desktop actions (its own Exec line). Main thread.
    virtual std::expected<void, std::string> launchAction(const DesktopApplication& application,
                                                          std::string_view action) {
        (void)application;
        return std::unexpected("no desktop action can be run for " + std::string(action));
    }
    // Opens a location (a "file:" URI, or one the desktop's file system layer shows, such as "trash:///")
    // with the application the desktop assigns to its type, started directly from its entry: a folder in the
    // file manager. The error says why nothing took it. Main thread.
    virtual std::expected<void, std::string> openLocation(const std::string& uri) = 0;

    // Calls `handler` on the main thread after entries were installed, changed or removed.
    [[nodiscard]] virtual WorkspaceObservation observeChanges(std::function<void()> handler) = 0;
};

} // namespace wrenfold::platform
