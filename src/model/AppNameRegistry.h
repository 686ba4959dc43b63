#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class Workspace;
}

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
    // Loads from the installed bundles and running applications of `workspace`, which must outlive it.
    explicit AppNameRegistry(const platform::Workspace& workspace);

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

// The names a bundle declares, most specific first: the localized Info dictionary's display name and name,
// the plain Info dictionary's, then the bundle's file name without its extension. Values as written.
std::vector<std::string> installedBundleNames(const platform::Workspace& workspace,
                                              const std::filesystem::path& bundleURL);
// The normalised names of the installed application with the bundle identifier; none when it is not
// installed.
AppNameRegistry::NameSet loadAppBundleNames(const platform::Workspace& workspace,
                                            const std::string& bundleID);
// The localized name of the first running instance; none when none runs or it reports no name.
std::optional<std::string> runningAppLocalizedName(const platform::Workspace& workspace,
                                                   const std::string& bundleID);

} // namespace wrenfold
