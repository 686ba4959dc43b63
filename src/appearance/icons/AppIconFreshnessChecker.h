#pragma once

#include "appearance/icons/AppIconStamp.h"
#include "platform/Lifetime.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class AppIcons;
class DispatchQueue;
class DispatchQueues;
class Scheduler;
} // namespace platform

// Re-reads the stamps of a set of bundles off the main thread and hands them back. At most one check runs;
// any number of requests during it collapse into one more check after it.
class AppIconFreshnessChecker {
public:
    struct Entry {
        std::string key;
        std::filesystem::path path;
        std::optional<AppIconStamp> stamp;
        bool operator==(const Entry&) const = default;
    };
    // Both run on the main thread: what to check, and the same entries with fresh stamps.
    using Snapshot = std::function<std::vector<Entry>()>;
    using DidCheck = std::function<void(std::vector<Entry>)>;

    AppIconFreshnessChecker(const platform::AppIcons& icons, platform::Scheduler& scheduler,
                            platform::DispatchQueues& queues, Snapshot snapshot, DidCheck didCheck);

    // Main thread.
    void check();
    bool isChecking() const { return isChecking_; }

    // The keys of `entries` whose previous stamp, recorded under the key and the entry's path, differs from
    // the entry's (nothing and something differ). Entries without a previous record do not count.
    using StampsByPath = std::map<std::string, std::optional<AppIconStamp>>;
    static std::set<std::string> changedKeys(const std::map<std::string, StampsByPath>& old,
                                             const std::vector<Entry>& entries);

private:
    const platform::AppIcons& icons_;
    platform::Scheduler& scheduler_;
    std::shared_ptr<platform::DispatchQueue> queue_;
    Snapshot snapshot_;
    DidCheck didCheck_;
    bool isChecking_ = false;
    bool needsAnotherCheck_ = false;
    // Results of a check still running when the checker goes are dropped.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
