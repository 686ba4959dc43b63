#include "platform/host/HostFileMovingFileSystem.h"

#include <cerrno>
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
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error)
        return std::unexpected(error);
    return {};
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

} // namespace wrenfold::platform
