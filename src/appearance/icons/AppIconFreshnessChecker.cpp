#include "appearance/icons/AppIconFreshnessChecker.h"

#include "platform/AppIcons.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DispatchQueue.h"

namespace wrenfold {

AppIconFreshnessChecker::AppIconFreshnessChecker(const platform::AppIcons& icons,
                                                 platform::Scheduler& scheduler,
                                                 platform::DispatchQueues& queues, Snapshot snapshot,
                                                 DidCheck didCheck)
    : icons_(icons), scheduler_(scheduler),
      queue_(queues.make(std::string(platform::kBundleIdentifier) + ".app-icon-freshness",
                         platform::QueueKind::serial, platform::QualityOfService::utility)),
      snapshot_(std::move(snapshot)), didCheck_(std::move(didCheck)) {}

void AppIconFreshnessChecker::check() {
    if (isChecking_) {
        needsAnotherCheck_ = true;
        return;
    }
    std::vector<Entry> entries = snapshot_();
    if (entries.empty()) {
        return;
    }
    isChecking_ = true;
    const platform::AppIcons& icons = icons_;
    platform::asyncThenMain(
        *queue_, scheduler_, lifetime_.token(),
        [&icons, entries = std::move(entries)]() mutable {
            std::vector<std::filesystem::path> paths;
            paths.reserve(entries.size());
            for (const Entry& entry : entries)
                paths.push_back(entry.path);
            std::vector<std::optional<AppIconStamp>> stamps = AppIconStamp::readAll(icons, paths);
            for (std::size_t i = 0; i < entries.size(); ++i)
                entries[i].stamp = std::move(stamps[i]);
            return entries;
        },
        [this](std::vector<Entry> checked) {
            didCheck_(std::move(checked));
            isChecking_ = false;
            if (needsAnotherCheck_) {
                needsAnotherCheck_ = false;
                check();
            }
        });
}

std::set<std::string> AppIconFreshnessChecker::changedKeys(const std::map<std::string, StampsByPath>& old,
                                                           const std::vector<Entry>& entries) {
    std::set<std::string> changed;
    for (const Entry& entry : entries) {
        const auto byPath = old.find(entry.key);
        if (byPath == old.end()) {
            continue;
        }
        const auto previous = byPath->second.find(entry.path.string());
        if (previous != byPath->second.end() && previous->second != entry.stamp) {
            changed.insert(entry.key);
        }
    }
    return changed;
}

} // namespace wrenfold
