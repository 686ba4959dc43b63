#include "platform/MountedVolumes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <ranges>
#include <sys/stat.h>

namespace wrenfold::platform {

namespace {

// File systems no file manager shows as a volume: the kernel's own, containers' and desktop helpers'.
constexpr std::array<std::string_view, 30> kPseudoFileSystems{
    "proc",       "sysfs",   "devtmpfs",        "devpts",      "tmpfs",      "ramfs",  "cgroup",  "cgroup2",
    "securityfs", "debugfs", "tracefs",         "configfs",    "fusectl",    "pstore", "bpf",     "mqueue",
    "hugetlbfs",  "autofs",  "binfmt_misc",     "efivarfs",    "rpc_pipefs", "nsfs",   "overlay", "squashfs",
    "selinuxfs",  "binder",  "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "nfsd"};

// Network shares are not local volumes, so they keep no Trash of ours.
constexpr std::array<std::string_view, 14> kNetworkFileSystems{
    "nfs", "nfs4", "cifs",  "smb3", "smbfs",     "sshfs", "fuse.sshfs",
    "9p",  "afs",  "ncpfs", "ceph", "glusterfs", "davfs", "fuse.rclone"};

bool isOctal(char c) {
    return c >= '0' && c <= '7';
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (const auto field : std::views::split(line, ' '))
        fields.emplace_back(field.begin(), field.end());
    return fields;
}

// An absolute path in its one normal spelling: no ".", "..", empty component or trailing "/".
bool isNormalAbsolutePath(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return false;
    if (path == "/")
        return true;
    return !path.ends_with('/') && std::filesystem::path(path).lexically_normal().string() == path;
}

bool isRealFolder(const std::filesystem::path& path, bool sticky = false) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (!sticky || (info.st_mode & S_ISVTX));
}

// Makes a private folder; an existing one must be a real folder.
bool makePrivateFolder(const std::filesystem::path& path) {
    return (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) && isRealFolder(path);
}

class Observation final : public MountObservation {
public:
    explicit Observation(std::function<void()> end) : end_(std::move(end)) {}
    ~Observation() override { end_(); }

private:
    std::function<void()> end_;
};

} // namespace

std::unique_ptr<MountObservation> MountObservers::add(std::function<void()> onChange) {
    const auto id = state_->next++;
    state_->callbacks.emplace(id, std::move(onChange));
    return std::make_unique<Observation>([weak = std::weak_ptr(state_), id] {
        if (const auto state = weak.lock())
            state->callbacks.erase(id);
    });
}

void MountObservers::notify() const {
    const auto state = state_;
    const auto callbacks = state->callbacks;
    for (const auto& [id, callback] : callbacks)
        if (state->callbacks.contains(id))
            callback();
}

std::optional<std::string> unescapeMountField(std::string_view field) {
    std::string result;
    result.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            result.push_back(field[i]);
            continue;
        }
        if (i + 3 >= field.size() || !isOctal(field[i + 1]) || !isOctal(field[i + 2]) ||
            !isOctal(field[i + 3]))
            return std::nullopt;
        const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
        if (value == 0 || value > 0xff)
            return std::nullopt;
        result.push_back(static_cast<char>(value));
        i += 3;
    }
    return result;
}

std::vector<MountedVolume> parseMountInfo(std::string_view text) {
    std::vector<MountedVolume> mounts;
    for (const auto range : std::views::split(text, '\n')) {
        const std::string_view line(range.begin(), range.end());
        const auto fields = splitFields(line);
        const auto separator = std::ranges::find(fields, std::string_view("-"));
        // Six fixed fields before the optional ones, the separator, then the type and the source.
        if (separator == fields.end() || separator - fields.begin() < 6 || fields.end() - separator < 3)
            continue;
        auto mountPoint = unescapeMountField(fields[4]);
        auto type = unescapeMountField(*(separator + 1));
        auto source = unescapeMountField(*(separator + 2));
        if (!mountPoint || !type || !source || type->empty() || !isNormalAbsolutePath(*mountPoint))
            continue;
        mounts.push_back({std::move(*mountPoint), std::move(*type), std::move(*source)});
    }
    return mounts;
}

std::vector<std::filesystem::path> visibleVolumeRoots() {
    return {"/media", "/run/media", "/mnt"};
}

std::vector<MountedVolume> userVisibleVolumes(const std::vector<MountedVolume>& mounts,
                                              const std::vector<std::filesystem::path>& roots) {
    std::vector<MountedVolume> shown;
    for (const auto& mount : mounts) {
        // A later mount on the same place hides the earlier one, whatever it is.
        std::erase_if(shown,
                      [&](const MountedVolume& earlier) { return earlier.mountPoint == mount.mountPoint; });
        if (std::ranges::find(kPseudoFileSystems, mount.fileSystemType) != kPseudoFileSystems.end() ||
            std::ranges::find(kNetworkFileSystems, mount.fileSystemType) != kNetworkFileSystems.end())
            continue;
        const bool visible = std::ranges::any_of(roots, [&](const std::filesystem::path& root) {
            const auto relative = mount.mountPoint.lexically_relative(root.lexically_normal());
            if (relative.empty() || relative == ".")
                return false;
            return std::ranges::none_of(
                relative, [](const std::filesystem::path& part) { return part.string().starts_with('.'); });
        });
        if (visible)
            shown.push_back(mount);
    }
    return shown;
}

std::vector<std::filesystem::path> volumeTrashFolders(const std::filesystem::path& topdir,
                                                      std::string_view userID) {
    std::vector<std::filesystem::path> folders;
    const auto shared = topdir / ".Trash" / std::string(userID);
    if (isRealFolder(topdir / ".Trash", true) && isRealFolder(shared))
        folders.push_back(shared);
    const auto own = topdir / (".Trash-" + std::string(userID));
    if (isRealFolder(own))
        folders.push_back(own);
    return folders;
}

std::expected<std::filesystem::path, std::error_code>
volumeTrashFolderForNewItems(const std::filesystem::path& topdir, std::string_view userID) {
    const auto shared = topdir / ".Trash" / std::string(userID);
    const auto own = topdir / (".Trash-" + std::string(userID));
    for (const auto& folder : {shared, own}) {
        if (folder == shared && !isRealFolder(topdir / ".Trash", true))
            continue;
        if (makePrivateFolder(folder) && makePrivateFolder(folder / "files") &&
            makePrivateFolder(folder / "info"))
            return folder;
    }
    return std::unexpected(std::error_code(errno ? errno : EACCES, std::generic_category()));
}

} // namespace wrenfold::platform
