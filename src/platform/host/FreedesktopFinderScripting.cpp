#include "platform/host/FreedesktopFinderScripting.h"

#include "platform/FileManagerItems.h"
#include "platform/FileNames.h"
#include "platform/MountedVolumes.h"

#include <QDateTime>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

constexpr std::int32_t kIOError = -36; // ioErr: an item could not be moved or removed

// The "[Trash Info]" record kept beside a trashed item: its original path, percent-encoded byte for byte (a
// name need not be UTF-8), and when it was trashed.
std::string trashInfo(const std::filesystem::path& original) {
    const QString date = QDateTime::currentDateTime().toString(Qt::ISODate).left(19);
    return "[Trash Info]\nPath=" + percentEncodedPath(original) + "\nDeletionDate=" + date.toStdString() +
           "\n";
}

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Writes the record under `name`, created exclusively so two items never share a name.
std::expected<void, std::error_code> writeRecord(const std::filesystem::path& record,
                                                 const std::filesystem::path& item) {
    const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::unexpected(lastError());
    const std::string text = trashInfo(item);
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) {
        ::unlink(record.c_str());
        return std::unexpected(std::make_error_code(std::errc::io_error));
    }
    return {};
}

std::size_t nameLimit(const std::filesystem::path& folder) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

constexpr std::string_view kRecordExtension = ".trashinfo";

// Moves `item` into the Trash folder `trash`, its record holding `recorded` (absolute, or relative to the
// volume that holds the Trash).
std::expected<void, std::error_code> moveIntoTrash(const std::filesystem::path& item,
                                                   const std::filesystem::path& trash,
                                                   const std::filesystem::path& recorded) {
    const auto files = trash / "files";
    const auto info = trash / "info";
    // The record's name adds its extension to the item's, and both must fit their folders.
    const std::size_t limit = std::min(nameLimit(files), nameLimit(info) - kRecordExtension.size());
    const std::string original = item.filename().string();
    std::error_code error;
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string tag = attempt == 1 ? std::string() : "." + std::to_string(attempt);
        const std::string name = std::string(utf8Prefix(original, limit - tag.size())) + tag;
        const auto stored = files / name;
        const auto record = info / (name + std::string(kRecordExtension));
        // An item left in files/ without its record holds its name as much as a recorded one.
        struct stat status {};
        if (::lstat(stored.c_str(), &status) == 0)
            continue;
        if (errno != ENOENT)
            return std::unexpected(lastError());
        if (const auto written = writeRecord(record, recorded); !written) {
            if (written.error() == std::errc::file_exists)
                continue;
            return std::unexpected(written.error());
        }
        // rename() never crosses file systems and never replaces.
        if (::renameat2(AT_FDCWD, item.c_str(), AT_FDCWD, stored.c_str(), RENAME_NOREPLACE) == 0)
            return {};
        const std::error_code failed = lastError();
        std::filesystem::remove(record, error);
        if (failed != std::errc::file_exists)
            return std::unexpected(failed);
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

// The mounted volume that holds `item` itself (not only its place in the tree): the deepest mount point above
// it on the same device.
std::optional<std::filesystem::path> volumeHolding(const std::filesystem::path& item,
                                                   const std::vector<MountedVolume>& volumes) {
    std::optional<std::filesystem::path> best;
    for (const auto& volume : volumes) {
        const auto relative = item.lexically_relative(volume.mountPoint);
        if (relative.empty() || relative == "." || *relative.begin() == "..")
            continue;
        if (!best || volume.mountPoint.string().size() > best->string().size())
            best = volume.mountPoint;
    }
    struct stat own {};
    struct stat top {};
    if (best &&
        (::lstat(item.c_str(), &own) != 0 || ::stat(best->c_str(), &top) != 0 || own.st_dev != top.st_dev))
        return std::nullopt;
    return best;
}

} // namespace

FreedesktopFinderScripting::FreedesktopFinderScripting(std::filesystem::path homeTrash,
                                                       const MountedVolumes* volumes,
                                                       const FileManagerItems* fileManager)
    : homeTrash_(std::move(homeTrash)), volumes_(volumes), fileManager_(fileManager),
      userID_(std::to_string(::getuid())) {}

std::vector<std::filesystem::path> FreedesktopFinderScripting::volumeTrashFolders() const {
    std::vector<std::filesystem::path> folders;
    if (!volumes_)
        return folders;
    for (const auto& volume : volumes_->volumes())
        std::ranges::move(platform::volumeTrashFolders(volume.mountPoint, userID_),
                          std::back_inserter(folders));
    return folders;
}

std::vector<std::filesystem::path> FreedesktopFinderScripting::allTrashFolders() const {
    auto folders = volumeTrashFolders();
    folders.insert(folders.begin(), trashFolder());
    return folders;
}

std::filesystem::path FreedesktopFinderScripting::trashFolder() const {
    return homeTrash_;
}

std::filesystem::path FreedesktopFinderScripting::filesFolder() const {
    return trashFolder() / "files";
}

std::filesystem::path FreedesktopFinderScripting::infoFolder() const {
    return trashFolder() / "info";
}

std::expected<void, std::error_code>
FreedesktopFinderScripting::trashItem(const std::filesystem::path& path) const {
    std::error_code error;
    const auto item = std::filesystem::absolute(path, error).lexically_normal();
    if (error)
        return std::unexpected(error);
    if (!std::filesystem::exists(std::filesystem::symlink_status(item, error)))
        return std::unexpected(std::make_error_code(std::errc::no_such_file_or_directory));
    for (const auto& trash : allTrashFolders()) {
        const auto inside = item.lexically_relative(trash.lexically_normal());
        if (!inside.empty() && *inside.begin() != "..")
            return std::unexpected(std::make_error_code(std::errc::operation_not_permitted));
    }
    if (volumes_) {
        if (const auto topdir = volumeHolding(item, volumes_->volumes())) {
            const auto trash = volumeTrashFolderForNewItems(*topdir, userID_);
            if (!trash)
                return std::unexpected(trash.error());
            return moveIntoTrash(item, *trash, item.lexically_relative(*topdir));
        }
    }
    std::filesystem::create_directories(filesFolder(), error);
    std::filesystem::create_directories(infoFolder(), error);
    if (error)
        return std::unexpected(error);
    std::filesystem::permissions(trashFolder(), std::filesystem::perms::owner_all, error);
    return moveIntoTrash(item, trashFolder(), item);
}

std::expected<std::string, ScriptFailure> FreedesktopFinderScripting::runScript(std::string_view) {
    return std::unexpected(ScriptFailure{"Finder is not running (-600)"});
}

std::int32_t FreedesktopFinderScripting::automationPermission(bool) {
    return automation::kGranted;
}

std::expected<std::int64_t, std::int32_t> FreedesktopFinderScripting::countTrashItems() {
    std::int64_t count = 0;
    for (const auto& trash : allTrashFolders()) {
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(trash / "files", error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            ++count;
        }
    }
    return count;
}

std::expected<std::vector<std::string>, std::int32_t> FreedesktopFinderScripting::trashItemURLs() {
    std::vector<std::string> urls;
    for (const auto& trash : allTrashFolders()) {
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(trash / "files", error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            std::error_code statusError;
            const bool isDirectory =
                it->symlink_status(statusError).type() == std::filesystem::file_type::directory;
            urls.push_back(fileURL(it->path()) + (isDirectory ? "/" : ""));
        }
    }
    return urls;
}

std::int32_t FreedesktopFinderScripting::emptyTrash(bool) {
    std::int32_t result = 0;
    std::vector<std::filesystem::path> folders;
    for (const auto& trash : allTrashFolders()) {
        folders.push_back(trash / "files");
        folders.push_back(trash / "info");
    }
    for (const auto& folder : folders) {
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(folder, error);
             !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
            std::error_code removeError;
            std::filesystem::remove_all(it->path(), removeError);
            if (removeError)
                result = kIOError;
        }
    }
    return result;
}

std::int32_t FreedesktopFinderScripting::deleteItems(const std::vector<std::string>& paths, bool) {
    std::int32_t result = 0;
    for (const auto& path : paths) {
        if (!trashItem(path))
            result = kIOError;
    }
    return result;
}

std::int32_t FreedesktopFinderScripting::activate() {
    return appleevent::kProcessNotFound;
}

std::int32_t FreedesktopFinderScripting::openTrash() {
    return appleevent::kProcessNotFound;
}

std::int32_t FreedesktopFinderScripting::reveal(const std::string& path) {
    // A folder's URL, and so its path, ends in "/".
    std::filesystem::path item(path);
    if (item.filename().empty())
        item = item.parent_path();
    // The file manager's Trash names the home's items by their names in "files"; a volume's it names its own
    // way, so those, and everything else, fall back.
    if (!fileManager_ || item.filename().empty() || item.parent_path() != filesFolder())
        return appleevent::kProcessNotFound;
    return fileManager_->showItems({"trash:///" + percentEncodedPath(item.filename())})
               ? 0
               : appleevent::kProcessNotFound;
}

std::int32_t FreedesktopFinderScripting::reopen() {
    return appleevent::kProcessNotFound;
}

} // namespace wrenfold::platform
