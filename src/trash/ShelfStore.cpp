#include "trash/ShelfStore.h"

#include "chips/StandardizedPath.h"
#include "platform/DispatchQueue.h"
#include "platform/SystemLog.h"
#include "stores/StoredStringList.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <sys/stat.h>

namespace wrenfold {

ShelfStore::ShelfStore(platform::UserDefaults& defaults, platform::DispatchQueue& queue,
                       platform::Scheduler& scheduler, platform::SystemLog& log, std::string home,
                       QObject* parent)
    : QObject(parent), defaults_(defaults), queue_(queue), scheduler_(scheduler), home_(std::move(home)),
      itemPaths_(storedLocalPaths(storedStringList(defaults, kKey).value_or(std::vector<std::string>{}),
                                  home_, platform::Logger(log, "shelf"), kKey)) {}

ShelfStore::~ShelfStore() {
    lifetime_.end();
}

void ShelfStore::publish(std::vector<std::string> paths) {
    itemPaths_ = std::move(paths);
    storeStringList(defaults_, kKey, itemPaths_);
    Q_EMIT itemPathsChanged();
}

void ShelfStore::add(const std::vector<std::string>& paths) {
    std::vector<std::string> incoming;
    for (const auto& path : paths) {
        auto local = standardizedLocalPath(path, home_);
        if (local && std::ranges::find(incoming, *local) == incoming.end())
            incoming.push_back(std::move(*local));
    }
    if (incoming.empty())
        return;
    std::vector<std::string> next = incoming;
    for (const auto& parked : itemPaths_) {
        if (std::ranges::find(incoming, parked) == incoming.end())
            next.push_back(parked);
    }
    if (next != itemPaths_)
        publish(std::move(next));
}

void ShelfStore::remove(const std::string& path) {
    const auto standardized = standardizedPath(path, home_);
    auto next = itemPaths_;
    if (std::erase(next, standardized) > 0)
        publish(std::move(next));
}

void ShelfStore::clear() {
    if (!itemPaths_.empty())
        publish({});
}

void ShelfStore::prune(std::function<void(bool)> completion) {
    platform::asyncThenMain(
        queue_, scheduler_, lifetime_.token(),
        [paths = itemPaths_] {
            std::set<std::string> gone;
            for (const auto& path : paths) {
                struct stat status {};
                if (::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR))
                    gone.insert(path);
            }
            return gone;
        },
        [this, completion = std::move(completion)](std::set<std::string> gone) {
            // Paths added while the checks ran were not checked and stay.
            auto next = itemPaths_;
            std::erase_if(next, [&](const std::string& path) { return gone.contains(path); });
            const bool changed = next != itemPaths_;
            if (changed)
                publish(std::move(next));
            if (completion)
                completion(changed);
        });
}

} // namespace wrenfold
