#include "folders/FolderPopupModel.h"

#include "folders/DirectoryWatcher.h"
#include "platform/DispatchQueue.h"

namespace wrenfold {

FolderPopupModel::FolderPopupModel(Services services, FolderSortOrder sortOrder,
                                   std::optional<std::vector<FolderContentsLoader::Entry>> initialEntries,
                                   QObject* parent)
    : QObject(parent), services_(std::move(services)), sortOrder_(sortOrder) {
    if (initialEntries) {
        entries_ = std::move(*initialEntries);
        didFirstLoad_ = true;
    }
}

FolderPopupModel::~FolderPopupModel() {
    lifetime_.end();
}

void FolderPopupModel::load(const std::filesystem::path& folder) {
    watcher_.reset();
    if (services_.directoryEvents) {
        watcher_ = DirectoryWatcher::make(*services_.directoryEvents, services_.scheduler, folder,
                                          DirectoryWatcher::kDebounce,
                                          lifetime_.token().guard([this, folder] { reload(folder); }));
    }
    reload(folder);
}

void FolderPopupModel::stopWatching() {
    watcher_.reset();
}

void FolderPopupModel::reload(const std::filesystem::path& folder) {
    const auto generation = ++generation_;
    platform::asyncThenMain(
        *services_.reloadQueue, services_.scheduler, lifetime_.token(),
        [folder] { return FolderContentsLoader::listEntries(folder); },
        [this, generation](Listing listing) { apply(generation, std::move(listing)); });
}

void FolderPopupModel::apply(std::int64_t generation, Listing listing) {
    if (generation != generation_)
        return; // overtaken by a newer reload
    if (listing) {
        auto sorted = FolderContentsLoader::sorted(std::move(*listing), sortOrder_);
        if (sorted != entries_) {
            entries_ = std::move(sorted);
            Q_EMIT entriesChanged();
        }
        if (loadFailed_) {
            loadFailed_ = false;
            Q_EMIT loadFailedChanged();
        }
    } else {
        if (!entries_.empty()) {
            entries_.clear();
            Q_EMIT entriesChanged();
        }
        if (!loadFailed_) {
            loadFailed_ = true;
            Q_EMIT loadFailedChanged();
        }
    }
    if (!didFirstLoad_) {
        didFirstLoad_ = true;
        Q_EMIT didFirstLoadChanged();
    }
}

} // namespace wrenfold
