#include "platform/host/FreedesktopFinderScripting.h"

#include <QDateTime>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

constexpr std::int32_t kIOError = -36; // ioErr: an item could not be moved or removed

// The "[Trash Info]" record kept beside a trashed item: its original path, percent-encoded, and when it was
// trashed.
std::string trashInfo(const std::filesystem::path& original) {
    const QByteArray path = QUrl::toPercentEncoding(QString::fromStdString(original.string()), "/");
    const QString date = QDateTime::currentDateTime().toString(Qt::ISODate).left(19);
    return "[Trash Info]\nPath=" + path.toStdString() + "\nDeletionDate=" + date.toStdString() + "\n";
}

// Creates the record under a name no other item uses; the name chosen for the item in files/.
std::expected<std::string, std::error_code> reserveName(const std::filesystem::path& info,
                                                        const std::filesystem::path& item) {
    const std::string stem = item.filename().string();
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::string name = attempt == 1 ? stem : stem + "." + std::to_string(attempt);
        const auto record = info / (name + ".trashinfo");
        const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::unexpected(std::error_code(errno, std::generic_category()));
        }
        const std::string text = trashInfo(item);
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (!written) {
            ::unlink(record.c_str());
            return std::unexpected(std::make_error_code(std::errc::io_error));
        }
        return name;
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

} // namespace

FreedesktopFinderScripting::FreedesktopFinderScripting(std::filesystem::path home) : home_(std::move(home)) {}

std::filesystem::path FreedesktopFinderScripting::trashFolder() const {
    return home_ / ".local/share/Trash";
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
    std::filesystem::create_directories(filesFolder(), error);
    std::filesystem::create_directories(infoFolder(), error);
    if (error)
        return std::unexpected(error);
    std::filesystem::permissions(trashFolder(), std::filesystem::perms::owner_all, error);
    const auto name = reserveName(infoFolder(), item);
    if (!name)
        return std::unexpected(name.error());
    // rename() never crosses file systems and never replaces: the name was reserved above.
    if (::renameat2(AT_FDCWD, item.c_str(), AT_FDCWD, (filesFolder() / *name).c_str(), RENAME_NOREPLACE) !=
        0) {
        const std::error_code failed(errno, std::generic_category());
        std::filesystem::remove(infoFolder() / (*name + ".trashinfo"), error);
        return std::unexpected(failed);
    }
    return {};
}

std::expected<std::string, ScriptFailure> FreedesktopFinderScripting::runScript(std::string_view) {
    return std::unexpected(ScriptFailure{"Finder is not running (-600)"});
}

std::int32_t FreedesktopFinderScripting::automationPermission(bool) {
    return automation::kGranted;
}

std::expected<std::int64_t, std::int32_t> FreedesktopFinderScripting::countTrashItems() {
    std::int64_t count = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(filesFolder(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++count;
    }
    return count;
}

std::expected<std::vector<std::string>, std::int32_t> FreedesktopFinderScripting::trashItemURLs() {
    std::vector<std::string> urls;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(filesFolder(), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        const bool isDirectory =
            it->symlink_status(statusError).type() == std::filesystem::file_type::directory;
        QString url =
            QUrl::fromLocalFile(QString::fromStdString(it->path().string())).toString(QUrl::FullyEncoded);
        if (isDirectory)
            url += QLatin1Char('/');
        urls.push_back(url.toStdString());
    }
    return urls;
}

std::int32_t FreedesktopFinderScripting::emptyTrash(bool) {
    std::int32_t result = 0;
    for (const auto& folder : {filesFolder(), infoFolder()}) {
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

std::int32_t FreedesktopFinderScripting::reveal(const std::string&) {
    return appleevent::kProcessNotFound;
}

std::int32_t FreedesktopFinderScripting::reopen() {
    return appleevent::kProcessNotFound;
}

} // namespace wrenfold::platform
