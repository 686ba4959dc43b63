#include "platform/LibraryFilesMove.h"

#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wrenfold::platform {

namespace fs = std::filesystem;

namespace {

bool isRealDirectory(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Across file systems a rename fails; the file is copied (private) and the original removed.
std::error_code moveFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error != std::errc::cross_device_link)
        return error;
    error.clear();
    if (!fs::copy_file(from, to, fs::copy_options::none, error))
        return error;
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, error);
    if (!error)
        fs::remove(from, error);
    return error;
}

void moveFolder(const fs::path& from, const fs::path& to, const Logger& logger) {
    if (!isRealDirectory(from))
        return;
    std::vector<fs::path> folders{from};
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(from, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        if (entry->is_symlink(error)) {
            continue;
        }
        if (entry->is_directory(error)) {
            folders.push_back(entry->path());
            continue;
        }
        if (!entry->is_regular_file(error))
            continue;
        const fs::path target = to / fs::relative(entry->path(), from);
        std::error_code exists;
        if (fs::symlink_status(target, exists).type() != fs::file_type::not_found) {
            logger.notice("[paths] kept {}; the earlier {} stays where it was",
                          {priv(target.string()), priv(entry->path().string())});
            continue;
        }
        if (auto made = makePrivateDirectory(target.parent_path()); !made) {
            logger.error("[paths] cannot make {}: {}",
                         {priv(target.parent_path().string()), pub(made.error().message())});
            continue;
        }
        if (const auto moved = moveFile(entry->path(), target)) {
            logger.error("[paths] cannot move {} to {}: {}",
                         {priv(entry->path().string()), priv(target.string()), pub(moved.message())});
            continue;
        }
        logger.info("[paths] moved {} to {}", {priv(entry->path().string()), priv(target.string())});
    }
    if (error)
        logger.error("[paths] cannot read {}: {}", {priv(from.string()), pub(error.message())});
    // Deepest first; a folder that still holds a file stays.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        ::rmdir(folder->c_str());
}

} // namespace

void moveLibraryFiles(const Paths& paths, SystemLog& log) {
    const Paths earlier = paths.libraryLayout();
    if (earlier.preferences() == paths.preferences())
        return;
    const Logger logger(log, "paths");
    moveFolder(earlier.preferences(), paths.preferences(), logger);
    moveFolder(earlier.logs(), paths.logs(), logger);
    moveFolder(earlier.applicationSupport(), paths.applicationSupport(), logger);
    ::rmdir(earlier.library().c_str());
}

} // namespace wrenfold::platform
