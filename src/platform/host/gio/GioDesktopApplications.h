#pragma once

#include "platform/DesktopApplications.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace wrenfold::platform {

// The desktop entries below the "applications" folders of the given data directories, read with GIO's
// desktop-app-info (localized names; an entry whose TryExec or Exec program is missing is left out, as GIO
// does). An id found in a higher-ranked directory hides the same id further down. The catalog is re-read on
// the main thread when a folder changes or the desktop's default applications do; reads take the current
// snapshot from any thread. Launch and destroy on the main thread, whose event loop runs GLib's main context
// (Qt's does on Linux); construct there, or on a thread without a GLib context of its own, whose monitors
// then report to that same main context.
class GioDesktopApplications final : public DesktopApplications {
public:
    // Announces the launch of an entry that asks for startup notification (StartupNotify=true) and returns
    // the startup id the started program is handed in DESKTOP_STARTUP_ID; nothing when the desktop has none.
    using StartupNotifier = std::function<std::optional<std::string>(const DesktopApplication&)>;

    // `dataDirectories` in rank order, the user's data home first (`xdgDataDirectories` of the environment).
    explicit GioDesktopApplications(std::vector<std::filesystem::path> dataDirectories,
                                    StartupNotifier startupNotifier = {});
    ~GioDesktopApplications() override;
    GioDesktopApplications(const GioDesktopApplications&) = delete;
    GioDesktopApplications& operator=(const GioDesktopApplications&) = delete;

    std::vector<DesktopApplication> applications() const override;
    std::optional<DesktopApplication> application(std::string_view id) const override;
    std::optional<DesktopApplication> applicationAt(const std::filesystem::path& entryFile) const override;
    std::optional<DesktopApplication> match(const WindowIdentityHints& hints) const override;
    std::optional<DesktopApplication> fileManager() const override;
    std::vector<DesktopApplication> messagingApplications() const override;
    std::vector<RegisteredApplication> applicationsForType(std::string_view mimeType) const override;
    std::expected<std::optional<Pid>, std::string>
    launch(const DesktopApplication& application, const std::vector<std::filesystem::path>& files) override;
    std::expected<void, std::string> launchAction(const DesktopApplication& application,
                                                  std::string_view action) override;
    std::expected<void, std::string> openLocation(const std::string& uri) override;
    [[nodiscard]] WorkspaceObservation observeChanges(std::function<void()> handler) override;

private:
    struct Catalog;
    struct Monitors;

    std::shared_ptr<const Catalog> catalog() const;
    void reload();
    void changed();
    // Starts the entry's program on the URIs (which it must take as URIs unless they are files).
    std::expected<std::optional<Pid>, std::string> launchUris(const DesktopApplication& application,
                                                              const std::vector<std::string>& uris);

    std::vector<std::filesystem::path> dataDirectories_;
    StartupNotifier startupNotifier_;
    mutable std::mutex mutex_;
    std::shared_ptr<const Catalog> catalog_;
    std::map<std::uint64_t, std::function<void()>> handlers_;
    std::uint64_t nextHandler_ = 0;
    std::unique_ptr<Monitors> monitors_;
};

} // namespace wrenfold::platform
