#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace wrenfold {

// The names an application is known by (Info dictionary names, bundle file name, a fixed alias and the name
// its running instance reports), so that a window titled with nothing but the application's name can be
// recognised. Safe from any thread: the lock guards the map only, and loaders run without it.
class AppNameRegistry {
public:
    using NameSet = std::set<std::string>;
    // Normalised names read from the installed bundle.
    using BundleNamesLoader = std::function<NameSet(const std::string& bundleID)>;
    // The name a running instance reports; none when none runs.
    using RunningNameLoader = std::function<std::optional<std::string>(const std::string& bundleID)>;

    AppNameRegistry(BundleNamesLoader bundleNamesLoader, RunningNameLoader runningNameLoader);

    // The application's normalised names (possibly none).
    NameSet names(const std::string& bundleID);
    void noteRunningName(std::string_view name, const std::string& bundleID);
    bool isKnownName(std::string_view name, const std::string& bundleID);
    void forget(const std::string& bundleID);

    // How names and titles are compared: trimmed, lower-cased, in canonical form; empty when nothing remains.
    static std::string normalizedName(std::string_view name);

private:
    struct Entry {
        NameSet names;
        bool sawRunningName = false; // complete: the loaders are not asked again
    };

    std::optional<Entry> entry(const std::string& bundleID) const;
    NameSet baseNames(const std::string& bundleID) const;
    // Unites `entry` with whatever is stored by now and returns the united names.
    NameSet store(const std::string& bundleID, Entry entry);

    BundleNamesLoader bundleNamesLoader_;
    RunningNameLoader runningNameLoader_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

} // namespace wrenfold
