#include "platform/FileListing.h"

#include <QString>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

Date toDate(const statx_timestamp& time) {
    return Date{static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9};
}

FileItemStatus::Type typeOf(unsigned mode) {
    if (S_ISDIR(mode))
        return FileItemStatus::Type::directory;
    if (S_ISLNK(mode))
        return FileItemStatus::Type::symbolicLink;
    if (S_ISREG(mode))
        return FileItemStatus::Type::file;
    return FileItemStatus::Type::other;
}

// statx relative to an open folder, so a listing reads each entry without resolving the folder's path again.
std::expected<FileItemStatus, std::error_code> statusAt(int dirfd, const char* name,
                                                        std::filesystem::path path) {
    struct statx info {};
    if (::statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_MTIME | STATX_CTIME | STATX_BTIME, &info) != 0)
        return std::unexpected(std::error_code(errno, std::generic_category()));
    FileItemStatus status{.path = std::move(path),
                          .type = typeOf(info.stx_mode),
                          .modified = toDate(info.stx_mtime),
                          .statusChanged = toDate(info.stx_ctime),
                          .created = std::nullopt};
    if (info.stx_mask & STATX_BTIME)
        status.created = toDate(info.stx_btime);
    return status;
}

} // namespace

std::expected<FileItemStatus, std::error_code> fileItemStatus(const std::filesystem::path& path) {
    return statusAt(AT_FDCWD, path.c_str(), path);
}

std::expected<std::vector<FileItemStatus>, std::error_code>
listVisibleEntries(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::unexpected(std::error_code(errno, std::generic_category()));
    // closedir closes `fd` too.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), &::closedir);
    if (!dir) {
        const std::error_code error(errno, std::generic_category());
        ::close(fd);
        return std::unexpected(error);
    }
    std::vector<FileItemStatus> items;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry)
            break;
        if (entry->d_name[0] == '.')
            continue;
        auto path = folder / entry->d_name;
        auto status = statusAt(fd, entry->d_name, path);
        if (!status) {
            FileItemStatus unread;
            unread.path = std::move(path);
            status = std::move(unread);
        }
        items.push_back(std::move(*status));
    }
    if (errno != 0)
        return std::unexpected(std::error_code(errno, std::generic_category()));
    return items;
}

} // namespace wrenfold::platform

namespace wrenfold::platform {

bool isExecutableFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

} // namespace wrenfold::platform
