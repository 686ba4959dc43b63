#pragma once

#include "folders/FolderContentsLoader.h"
#include "folders/FolderModes.h"
#include "platform/Lifetime.h"

#include <QObject>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace wrenfold {

namespace platform {
class DirectoryEvents;
class DispatchQueue;
class Scheduler;
} // namespace platform
class DirectoryWatcher;

// The items of the folder a grid pop-up shows: listed off the main thread on the shared reload queue, sorted,
// kept fresh by watching the folder, and published only when they changed. Every reload takes a new
// generation and only the newest result is applied, so a slow listing of a folder left behind never lands.
// Main thread only; one model per grid view.
class FolderPopupModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kReloadQueueLabel = "com.ostrel.wrenfold.v2.folder-popup-reload";

    struct Services {
        // None: the shown folder is listed once per load and not followed.
        platform::DirectoryEvents* directoryEvents = nullptr;
        platform::Scheduler& scheduler;
        // The serial reload queue all models share.
        std::shared_ptr<platform::DispatchQueue> reloadQueue;
    };

    // With `initialEntries` (a listing the opener already holds) the grid draws at once.
    FolderPopupModel(Services services, FolderSortOrder sortOrder,
                     std::optional<std::vector<FolderContentsLoader::Entry>> initialEntries = std::nullopt,
                     QObject* parent = nullptr);
    ~FolderPopupModel() override;

    const std::vector<FolderContentsLoader::Entry>& entries() const { return entries_; }
    bool loadFailed() const { return loadFailed_; }
    bool didFirstLoad() const { return didFirstLoad_; }

    // Shows `folder`: watches it instead of the previous one and lists it.
    void load(const std::filesystem::path& folder);
    void reload(const std::filesystem::path& folder);
    // Stops following the folder (the pop-up went away); a listing under way may still land.
    void stopWatching();

Q_SIGNALS:
    void entriesChanged();
    void loadFailedChanged();
    void didFirstLoadChanged();

private:
    using Listing = std::expected<std::vector<FolderContentsLoader::Entry>, std::error_code>;
    void apply(std::int64_t generation, Listing listing);

    Services services_;
    FolderSortOrder sortOrder_;
    std::vector<FolderContentsLoader::Entry> entries_;
    bool loadFailed_ = false;
    bool didFirstLoad_ = false;
    std::unique_ptr<DirectoryWatcher> watcher_;
    std::int64_t generation_ = 0;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
