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

} // namespace wrenfold::platform
