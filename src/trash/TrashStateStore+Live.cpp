#include "platform/DirectoryEvents.h"
#include "platform/DispatchQueue.h"
#include "platform/FileListing.h"
#include "platform/MountedVolumes.h"
#include "platform/Sound.h"
#include "platform/host/FreedesktopFinderScripting.h"
#include "trash/FinderTrashClient.h"
#include "trash/TrashDirectoryWatcher.h"
#include "trash/TrashStateStore.h"

#include <QString>

#include <cerrno>
#include <sys/stat.h>

namespace wrenfold {

namespace {

// Without folder watching the store still refreshes on activations and after its own changes.
class NoTrashDirectoryObserver final : public TrashDirectoryObserving {
public:
    void start(std::function<void()>) override {}
    void stop() override {}
};

// The Trash folders: the home's, made (private) when missing so that they can be watched from the first
// moment, then the mounted volumes' that exist (a volume's is made only when something is trashed there).
std::vector<std::filesystem::path> trashDirectories(const platform::FreedesktopFinderScripting& trash) {
    std::vector<std::filesystem::path> folders{trash.filesFolder(), trash.infoFolder()};
    for (const auto& folder : folders) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(trash.trashFolder(), std::filesystem::perms::owner_all, error);
    }
    for (const auto& volumeTrash : trash.volumeTrashFolders()) {
        folders.push_back(volumeTrash / "files");
        folders.push_back(volumeTrash / "info");
    }
    return folders;
}

// Neither an application, a volume, the root, nor a volume's root (a mount point: its device differs from
// its parent's).
bool isPlainTrashableItem(const std::string& path) {
    const std::filesystem::path item = std::filesystem::path(path).lexically_normal();
    if (item.empty() || item == "/" || item.is_relative())
        return false;
    if (QString::fromStdString(item.extension().string())
            .compare(QStringLiteral(".app"), Qt::CaseInsensitive) == 0)
        return false;
    struct stat own {};
    struct stat parent {};
    if (::lstat(item.c_str(), &own) != 0)
        return true; // the trasher reports what is wrong with it
    const auto up = item.has_filename() ? item.parent_path() : item.parent_path().parent_path();
    return ::stat(up.c_str(), &parent) != 0 || parent.st_dev == own.st_dev;
}

bool itemExists(const std::string& path) {
    struct stat status {};
    // Only "no such file" counts as gone; an item that cannot be examined is still there.
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

std::string displayName(const std::string& path) {
    const auto name = std::filesystem::path(path).lexically_normal().filename().string();
    return name.empty() ? path : name;
}

} // namespace

TrashStateStore::Services TrashStateStore::liveServices(LiveInputs in) {
    auto trash = in.trash;
    auto client = std::make_shared<FinderTrashClient>(
        FinderTrashClient::Services{*trash, in.queues, in.scheduler, in.log, in.openTrashFolder});
    std::unique_ptr<TrashDirectoryObserving> observer;
    if (in.directoryEvents) {
        observer = std::make_unique<TrashDirectoryWatcher>([trash] { return trashDirectories(*trash); },
                                                           *in.directoryEvents, in.workQueue, in.scheduler,
                                                           in.volumes);
    } else {
        observer = std::make_unique<NoTrashDirectoryObserver>();
    }
    return Services{
        .scheduler = in.scheduler,
        .workQueue = in.workQueue,
        .workspace = in.workspace,
        .client = std::move(client),
        .directoryObserver = std::move(observer),
        .fileTrasher = [trash](const std::string& path) { return trash->trashItem(path); },
        .changeStamp = [trash] { return TrashChangeStamp::capture(trashDirectories(*trash)); },
        .confirmEmpty = std::move(in.confirmEmpty),
        .beep = std::move(in.beep),
        .effects =
            TrashDropEffects{
                // No separate recycler here: the same move into the Trash, item by item.
                .recycle =
                    [trash, &queue = in.workQueue](const std::vector<std::string>& paths,
                                                   std::function<void()> completion) {
                        queue.async([trash, paths, completion = std::move(completion)] {
                            for (const auto& path : paths)
                                (void)trash->trashItem(path);
                            completion();
                        });
                    },
                // Without the mounted volumes nothing can be ejected: the eject is reported as failed.
                .eject = [volumes =
                              in.volumes](const std::string& path) -> std::expected<void, std::error_code> {
                    if (!volumes)
                        return std::unexpected(std::make_error_code(std::errc::operation_not_supported));
                    auto mountPoint = std::filesystem::path(path).lexically_normal();
                    if (!mountPoint.has_filename() && mountPoint != mountPoint.root_path())
                        mountPoint = mountPoint.parent_path();
                    return volumes->eject(mountPoint);
                },
                .itemExists = itemExists,
                .displayName = displayName,
                .playTrashSound =
                    [sound = in.sound] {
                        if (sound)
                            sound->playEvent(kTrashSoundEvent);
                    },
                .notify = std::move(in.notify)},
        .isPlainTrashableItem = isPlainTrashableItem};
}

} // namespace wrenfold
