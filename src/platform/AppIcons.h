#pragma once

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

// What `stat` tells about one file-system entry: enough to notice that a bundle was replaced or updated.
struct FileStatus {
    std::uint64_t inode = 0;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;
    std::int64_t modificationSeconds = 0;
    std::int64_t modificationNanoseconds = 0;

    bool operator==(const FileStatus&) const = default;
};

// The icons of application bundles and files, and the file states that tell when they changed. Safe to call
// from any thread: freshness checks read statuses on a worker queue.
class AppIcons {
public:
    virtual ~AppIcons() = default;
    // The icon the system shows for the bundle or file at `path`; nothing when it has none of its own.
    virtual std::optional<QImage> iconForFile(const std::filesystem::path& path) const = 0;
    // The entry's status; nothing when it cannot be read (it does not exist, say).
    virtual std::optional<FileStatus> status(const std::filesystem::path& path) const = 0;
    // The statuses of `paths` read together, as one freshness check reads them: what they share is looked
    // at once.
    virtual std::vector<std::optional<FileStatus>>
    statuses(const std::vector<std::filesystem::path>& paths) const {
        std::vector<std::optional<FileStatus>> read;
        read.reserve(paths.size());
        for (const auto& path : paths)
            read.push_back(status(path));
        return read;
    }
    // The icon a running application's windows show of their own, for an application whose bundle has none;
    // nothing when its windows have none (or the system keeps none).
    virtual std::optional<QImage> iconOfRunningApplication(std::string_view bundleIdentifier) const {
        (void)bundleIdentifier;
        return std::nullopt;
    }
    // Tells `changed`, on the main thread, of each application whose windows' icon changed, so an icon shown
    // from them is asked for again. One observer at a time, an empty function ends it; where windows carry no
    // icons, never told.
    virtual void
    observeRunningIconChanges(std::function<void(const std::string& bundleIdentifier)> changed) const {
        (void)changed;
    }
};

} // namespace wrenfold::platform
