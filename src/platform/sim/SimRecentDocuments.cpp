#include "platform/sim/SimRecentDocuments.h"

#include <algorithm>

namespace wrenfold::platform {

void SimRecentDocuments::setList(const std::string& listName, std::vector<std::filesystem::path> documents,
                                 Date stamp) {
    {
        std::lock_guard lock(mutex_);
        lists_[listName] = List{std::move(documents), stamp};
    }
    notify();
}

void SimRecentDocuments::removeList(const std::string& listName) {
    {
        std::lock_guard lock(mutex_);
        lists_.erase(listName);
    }
    notify();
}

void SimRecentDocuments::markFolder(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    folders_.push_back(path);
}

std::size_t SimRecentDocuments::documentReads() const {
    std::lock_guard lock(mutex_);
    return documentReads_;
}

std::map<std::string, Date> SimRecentDocuments::listStamps() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, Date> stamps;
    for (const auto& [name, list] : lists_) {
        stamps[name] = list.stamp;
    }
    return stamps;
}

std::vector<std::filesystem::path>
SimRecentDocuments::pick(const std::vector<std::filesystem::path>& documents, std::size_t limit,
                         bool foldersOnly) const {
    std::vector<std::filesystem::path> result;
    for (const auto& document : documents) {
        if (result.size() >= limit) {
            break;
        }
        if ((!foldersOnly || std::ranges::find(folders_, document) != folders_.end()) &&
            std::ranges::find(result, document) == result.end()) {
            result.push_back(document);
        }
    }
    return result;
}

std::vector<std::filesystem::path> SimRecentDocuments::documents(std::string_view listName, std::size_t limit,
                                                                 bool foldersOnly) const {
    std::lock_guard lock(mutex_);
    ++documentReads_;
    const auto found = lists_.find(listName);
    return found == lists_.end() ? std::vector<std::filesystem::path>{}
                                 : pick(found->second.documents, limit, foldersOnly);
}

std::vector<std::filesystem::path> SimRecentDocuments::allDocuments(std::size_t limit,
                                                                    bool foldersOnly) const {
    std::lock_guard lock(mutex_);
    std::vector<std::filesystem::path> all;
    for (const auto& [name, list] : lists_) {
        all.insert(all.end(), list.documents.begin(), list.documents.end());
    }
    return pick(all, limit, foldersOnly);
}

WorkspaceObservation SimRecentDocuments::watch(std::function<void()> changed) {
    std::lock_guard lock(mutex_);
    const int id = nextWatcher_++;
    watchers_[id] = std::move(changed);
    return WorkspaceObservation([this, id, alive = lifetime_.token()] {
        if (alive.isAlive()) {
            std::lock_guard held(mutex_);
            watchers_.erase(id);
        }
    });
}

void SimRecentDocuments::notify() {
    std::vector<std::function<void()>> watchers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, watcher] : watchers_) {
            watchers.push_back(watcher);
        }
    }
    for (const auto& watcher : watchers) {
        watcher();
    }
}

} // namespace wrenfold::platform
