#pragma once

#include "platform/AppIcons.h"

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace wrenfold::platform {

class Workspace;

// Icons and bundle states of the simulated desktop. An icon is generated: a rounded square in a colour of its
// bundle identifier with the application's initial, so every application looks different and the same on
// every run; an identifier ending in ".mono" gets a black glyph on a clear ground instead. Bundles are those
// added here and those the workspace has installed (with a fixed status); tests update, replace and remove
// them to exercise freshness checks.
class SimAppIcons final : public AppIcons {
public:
    explicit SimAppIcons(const Workspace* workspace = nullptr) : workspace_(workspace) {}

    std::optional<QImage> iconForFile(const std::filesystem::path& path) const override;
    std::optional<FileStatus> status(const std::filesystem::path& path) const override;

    // A bundle exists at `path`, drawn for `bundleIdentifier` (else its Info dictionary's, else its name).
    void addBundle(const std::filesystem::path& path, std::optional<std::string> bundleIdentifier = {});
    // Updated in place: the bundle's status changes, its Info.plist is rewritten and its icon looks
    // different.
    void updateBundle(const std::filesystem::path& path);
    // Replaced by another copy at the same path: a new inode.
    void replaceBundle(const std::filesystem::path& path);
    void removeBundle(const std::filesystem::path& path);

    // How many icons were read so far.
    int iconReadCount() const { return iconReads_.load(); }

    static constexpr int kIconPixels = 64;

private:
    struct Bundle {
        std::string identifier;
        FileStatus bundle;
        FileStatus infoPlist;
        int generation = 0;
    };

    // The bundle at `path` (added, or installed in the workspace and not removed); the caller holds mutex_.
    std::optional<Bundle> bundleLocked(const std::filesystem::path& path) const;
    Bundle& registeredLocked(const std::filesystem::path& path);

    const Workspace* workspace_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, Bundle> bundles_;
    std::set<std::filesystem::path> removed_;
    std::uint64_t nextInode_ = 1000;
    std::int64_t nextSecond_ = 1'700'000'000;
    mutable std::atomic<int> iconReads_{0};
};

} // namespace wrenfold::platform
