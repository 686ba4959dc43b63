#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace wrenfold::platform {

// One mounted file system as the mount table lists it.
struct MountedVolume {
    std::filesystem::path mountPoint;
    std::string fileSystemType;
    // What is mounted: a device ("/dev/sdb1"), a server's share, or a name for a pseudo file system.
    std::string source;
    bool operator==(const MountedVolume&) const = default;
};

// Watching ends when this is destroyed; no callback runs afterwards.
class MountObservation {
public:
    virtual ~MountObservation() = default;
};

// The observers of one volume list, kept on the main thread: each observation removes itself when destroyed,
// even after the list itself is gone.
class MountObservers {
public:
    [[nodiscard]] std::unique_ptr<MountObservation> add(std::function<void()> onChange);
    // Calls every observer; one may end its own or another observation meanwhile.
    void notify() const;

private:
    struct State {
        std::map<std::uint64_t, std::function<void()>> callbacks;
        std::uint64_t next = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The volumes a user sees mounted (removable and user-visible mounts, never the root file system or pseudo
// and network file systems), told on the main thread when they change, and ejected on request.
class MountedVolumes {
public:
    virtual ~MountedVolumes() = default;
    // The volumes mounted now, in the mount table's order. Safe from any thread.
    virtual std::vector<MountedVolume> volumes() const = 0;
    // `onChange` runs on the main thread after a volume was mounted or unmounted. Main thread only.
    [[nodiscard]] virtual std::unique_ptr<MountObservation> observe(std::function<void()> onChange) = 0;
    // Unmounts (and where the device allows, ejects) the volume mounted at `mountPoint`. Blocks until done;
    // call it off the main thread.
    virtual std::expected<void, std::error_code> eject(const std::filesystem::path& mountPoint) = 0;
};

// ---- The mount table ("/proc/self/mountinfo") and the volumes a user sees.

// Every well-formed line of a mountinfo text, in order; a line that is not well formed (too few fields, no
// "-" separator, a bad escape, a mount point that is not an absolute, normal path) is skipped. Names have
// their octal escapes ("\040" for a space) undone.
std::vector<MountedVolume> parseMountInfo(std::string_view text);

// "\ooo" octal escapes undone; nothing when an escape is malformed or names a NUL byte.
std::optional<std::string> unescapeMountField(std::string_view field);

// The folders user-visible volumes are mounted under on this machine: "/media", "/run/media" and "/mnt".
std::vector<std::filesystem::path> visibleVolumeRoots();

// The mounts a file manager shows: local file systems mounted strictly below one of `roots`, not hidden (no
// component of the mount point below its root starts with "."). When one mount point is listed twice, the
// later mount hides the earlier one.
std::vector<MountedVolume> userVisibleVolumes(const std::vector<MountedVolume>& mounts,
                                              const std::vector<std::filesystem::path>& roots);

// ---- A volume's freedesktop Trash ($topdir/.Trash/$uid and $topdir/.Trash-$uid).

// The Trash folders of the volume at `topdir` for the user `userID` that exist now, in this order:
// "$topdir/.Trash/$uid" only when ".Trash" is a real folder (not a symbolic link) with the sticky bit, and
// "$topdir/.Trash-$uid" when it is a real folder.
std::vector<std::filesystem::path> volumeTrashFolders(const std::filesystem::path& topdir,
                                                      std::string_view userID);

// The Trash folder new items of the volume at `topdir` go to: "$topdir/.Trash/$uid" when ".Trash" is usable
// (made 0700 when missing), else "$topdir/.Trash-$uid" (made 0700 when missing). Its "files" and "info"
// folders are made too.
std::expected<std::filesystem::path, std::error_code>
volumeTrashFolderForNewItems(const std::filesystem::path& topdir, std::string_view userID);

} // namespace wrenfold::platform
