#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace wrenfold {

namespace platform {
class AppIcons;
}

// A bundle's file-system state: a different stamp means the application was replaced or updated, so its
// icon may have changed.
struct AppIconStamp {
    std::uint64_t bundleInode = 0;
    std::int64_t bundleChangeSeconds = 0;
    std::int64_t bundleChangeNanoseconds = 0;
    bool infoPlistExists = false;
    std::uint64_t infoPlistInode = 0;
    std::int64_t infoPlistModificationSeconds = 0;
    std::int64_t infoPlistModificationNanoseconds = 0;

    bool operator==(const AppIconStamp&) const = default;

    // Nothing when the bundle itself cannot be read; its "Contents/Info.plist" may be missing. Any thread.
    static std::optional<AppIconStamp> read(const platform::AppIcons& icons,
                                            const std::filesystem::path& path);
    // The stamps of `paths` in order, read together (see `AppIcons::statuses`).
    static std::vector<std::optional<AppIconStamp>> readAll(const platform::AppIcons& icons,
                                                            const std::vector<std::filesystem::path>& paths);
};

} // namespace wrenfold
