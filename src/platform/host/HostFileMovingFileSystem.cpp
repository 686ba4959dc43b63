#include "platform/host/HostFileMovingFileSystem.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace wrenfold::platform {
namespace fs = std::filesystem;
namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Magic numbers of the file systems that compare names without case.
constexpr long kMsdosMagic = 0x4d44;
constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kNtfsMagic = 0x5346544e;

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::expected<void, std::error_code> syncPath(const fs::path& path, int flags) {
    const Descriptor d{::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC)};
    if (d.fd < 0 || ::fsync(d.fd) != 0)
        return std::unexpected(lastError());
    return {};
}

std::expected<void, std::error_code> copyFile(const fs::path& from, const fs::path& to,
                                              const struct stat& info) {
    const Descriptor in{::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0)
        return std::unexpected(lastError());
    // Exclusive: the copy never takes over a name that appeared meanwhile.
    const Descriptor out{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
    if (out.fd < 0)
        return std::unexpected(lastError());
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(in.fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::unexpected(lastError());
        if (count == 0)
            break;
        for (ssize_t done = 0; done < count;) {
            const ssize_t written = ::write(out.fd, buffer + done, static_cast<std::size_t>(count - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return std::unexpected(lastError());
            done += written;
        }
    }
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::futimens(out.fd, times);
    if (::fchmod(out.fd, info.st_mode & 07777) != 0 || ::fsync(out.fd) != 0)
        return std::unexpected(lastError());
    return {};
}

// Copies what is at `from` (a folder with everything in it) to the new name `to`, each file synced.
std::expected<void, std::error_code> copyTree(const fs::path& from, const fs::path& to) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0)
        return std::unexpected(lastError());
    if (S_ISREG(info.st_mode))
        return copyFile(from, to, info);
    if (S_ISLNK(info.st_mode)) {
        std::error_code error;
        const fs::path target = fs::read_symlink(from, error);
        if (error)
            return std::unexpected(error);
        if (::symlink(target.c_str(), to.c_str()) != 0)
            return std::unexpected(lastError());
        return {};
    }
    if (!S_ISDIR(info.st_mode))
        return std::unexpected(std::make_error_code(std::errc::operation_not_supported));
    if (::mkdir(to.c_str(), 0700) != 0)
        return std::unexpected(lastError());
    std::error_code error;
    for (auto it = fs::directory_iterator(from, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (auto copied = copyTree(it->path(), to / it->path().filename()); !copied)
            return copied;
    }
    if (error)
        return std::unexpected(error);
    if (::chmod(to.c_str(), info.st_mode & 07777) != 0)
        return std::unexpected(lastError());
    return syncPath(to, O_DIRECTORY);
}

} // namespace

bool HostFileMovingFileSystem::fileExists(const fs::path& path) const {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::expected<void, std::error_code> HostFileMovingFileSystem::moveItem(const fs::path& from,
                                                                        const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return std::unexpected(lastError());
    // No no-replace rename on this file system: a hard link fails when the name exists. Folders cannot be
    // linked, and are refused rather than risk replacing what appeared at the destination.
    if (::link(from.c_str(), to.c_str()) != 0)
        return std::unexpected(lastError());
    if (::unlink(from.c_str()) != 0) {
        const auto error = lastError();
        ::unlink(to.c_str());
        return std::unexpected(error);
    }
    return {};
}

std::expected<void, std::error_code> HostFileMovingFileSystem::copyItem(const fs::path& from,
                                                                        const fs::path& to) {
    if (fileExists(to))
        return std::unexpected(std::make_error_code(std::errc::file_exists));
    if (auto copied = copyTree(from, to); !copied)
        return copied;
    // The new name itself is on the disk before anyone relies on the copy.
    return syncPath(to.parent_path(), O_DIRECTORY);
}

void HostFileMovingFileSystem::removeItemIfExists(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::expected<std::optional<std::string>, std::error_code>
HostFileMovingFileSystem::volumeIdentity(const fs::path& path) const {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::unexpected(lastError());
    return std::to_string(static_cast<unsigned long long>(info.st_dev));
}

bool HostFileMovingFileSystem::isDirectory(const fs::path& path) const {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

bool HostFileMovingFileSystem::isSymbolicLink(const fs::path& path) const {
    std::error_code ignored;
    return fs::is_symlink(path, ignored);
}

std::optional<fs::path> HostFileMovingFileSystem::resolvingLinks(const fs::path& path) const {
    std::error_code error;
    auto resolved = fs::canonical(path, error);
    if (error)
        return std::nullopt;
    return resolved;
}

bool HostFileMovingFileSystem::volumeIsCaseSensitive(const fs::path& path) const {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0)
        return false;
    const long type = static_cast<long>(info.f_type);
    return type != kMsdosMagic && type != kExfatMagic && type != kNtfsMagic;
}

std::size_t HostFileMovingFileSystem::maximumNameLength(const fs::path& folder) const {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

} // namespace wrenfold::platform
