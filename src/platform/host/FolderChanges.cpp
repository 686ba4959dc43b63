#include "platform/host/FolderChanges.h"

#include <array>
#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace wrenfold::platform {

FolderChanges::~FolderChanges() {
    if (notices_ >= 0)
        ::close(notices_);
}

bool FolderChanges::watch(const std::filesystem::path& top, const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    if (unavailable_)
        return false;
    if (notices_ < 0) {
        notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notices_ < 0) {
            unavailable_ = true;
            return false;
        }
    }
    std::filesystem::path path = top;
    if (!watchOne(path.string()))
        return errno == ENOENT || errno == ENOTDIR;
    for (const auto& part : folder.lexically_relative(top)) {
        if (part == ".")
            continue;
        path /= part;
        if (!watchOne(path.string()))
            return errno == ENOENT || errno == ENOTDIR; // made later, it shows in the folder above
    }
    return true;
}

bool FolderChanges::watchOne(const std::string& folder) {
    if (watched_.contains(folder))
        return true;
    constexpr std::uint32_t kChanges =
        IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (::inotify_add_watch(notices_, folder.c_str(), kChanges) < 0)
        return false;
    watched_.insert(folder);
    return true;
}

std::uint64_t FolderChanges::generation() {
    std::lock_guard lock(mutex_);
    if (notices_ < 0)
        return generation_;
    alignas(inotify_event) std::array<char, 4096> notices{};
    bool changed = false;
    while (::read(notices_, notices.data(), notices.size()) > 0)
        changed = true;
    if (changed) {
        ::close(notices_);
        notices_ = -1;
        watched_.clear();
        ++generation_;
    }
    return generation_;
}

} // namespace wrenfold::platform
