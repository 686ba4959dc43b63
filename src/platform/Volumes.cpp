#include "platform/Volumes.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace wrenfold::platform {

std::optional<bool> isOnReadOnlyVolume(const std::filesystem::path& path) {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return (info.f_flag & ST_RDONLY) != 0;
}

bool isExistingDirectory(const std::filesystem::path& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::filesystem::path> removableVolumeRoots() {
    return {"/Volumes", "/media", "/run/media", "/mnt"};
}

namespace {

enum class MountState { unmounted, mountPoint, folder };

// Missing, or an empty folder on its parent's device, is an unmounted volume's place.
MountState mountState(const std::filesystem::path& folder) {
    struct stat info {};
    struct stat parent {};
    if (::stat(folder.c_str(), &info) != 0) {
        return MountState::unmounted;
    }
    if (::stat(folder.parent_path().c_str(), &parent) == 0 && info.st_dev != parent.st_dev) {
        return MountState::mountPoint;
    }
    std::error_code ec;
    return S_ISDIR(info.st_mode) && std::filesystem::is_empty(folder, ec) && !ec ? MountState::unmounted
                                                                                 : MountState::folder;
}

} // namespace

bool isMountPoint(const std::filesystem::path& path) {
    struct stat info {};
    struct stat parent {};
    return ::stat(path.c_str(), &info) == 0 && ::stat(path.parent_path().c_str(), &parent) == 0 &&
           info.st_dev != parent.st_dev;
}

bool isOnUnmountedVolume(const std::filesystem::path& path, const std::vector<std::filesystem::path>& roots) {
    const auto normal = path.lexically_normal();
    for (const auto& root : roots) {
        const auto relative = normal.lexically_relative(root.lexically_normal());
        if (relative.empty() || *relative.begin() == "..") {
            continue;
        }
        auto folder = root;
        int depth = 0;
        // The last component is the document itself, never a volume.
        for (auto it = relative.begin(); it != relative.end() && std::next(it) != relative.end() && depth < 2;
             ++it, ++depth) {
            folder /= *it;
            switch (mountState(folder)) {
            case MountState::unmounted:
                return true;
            case MountState::mountPoint:
                return false;
            case MountState::folder:
                break;
            }
        }
    }
    return false;
}

} // namespace wrenfold::platform
