#pragma once

#include "appearance/icons/AppIconFreshnessChecker.h"
#include "appearance/icons/IconImage.h"
#include "platform/Lifetime.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <map>
#include <string>

namespace wrenfold {

class AppIconRevision;
class IconBitmapCache;

// Application icons by bundle identifier, found through the workspace and cached for the process. Whenever
// an application is activated the cached icons' bundles are stamped again off the main thread; icons whose
// bundle changed are dropped with their bitmaps and the icon revision moves, so views ask again. Main thread.
class AppIconResolver {
public:
    struct Services {
        platform::Workspace& workspace;
        const platform::AppIcons& icons;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::SystemLog& log;
    };

    static constexpr std::size_t kCapacity = 512;
    static constexpr double kIconPoints = 32;

    AppIconResolver(Services services, IconBitmapCache& bitmaps, AppIconRevision& revision);

    // Never fails: an application that cannot be found gets the generic application icon.
    IconImage icon(const std::string& bundleIdentifier);

    // Drops the small one-pixel-per-point representations (below 128 points), unless nothing would remain.
    static void trimRepresentations(IconImage& image);
    // The icon of an application that cannot be found.
    static IconImage genericApplicationIcon();

    AppIconFreshnessChecker& freshnessChecker() { return checker_; }

private:
    struct CachedIcon {
        IconImage image;
        std::optional<std::filesystem::path> path;
        std::optional<AppIconStamp> stamp;
    };

    std::vector<AppIconFreshnessChecker::Entry> freshnessSnapshot() const;
    void didCheck(const std::vector<AppIconFreshnessChecker::Entry>& entries);
    // Drops the cached icon of an application found without a bundle, which its windows may now give.
    void forgetWithoutBundle(const std::string& bundleIdentifier);
    IconImage imageAt(const std::filesystem::path& path, const std::string& bundleIdentifier) const;
    // The icon the application's windows carry, else the generic one.
    IconImage windowIconOr(const std::string& bundleIdentifier) const;

    Services services_;
    IconBitmapCache& bitmaps_;
    AppIconRevision& revision_;
    platform::Logger logger_;
    std::map<std::string, CachedIcon> cache_;
    std::map<std::string, std::filesystem::path> lastKnownPaths_;
    AppIconFreshnessChecker checker_;
    platform::WorkspaceObservation activationObserver_;
    platform::WorkspaceObservation launchObserver_;
    platform::Lifetime lifetime_;
    platform::WorkspaceObservation iconChangeObserver_;
};

} // namespace wrenfold
