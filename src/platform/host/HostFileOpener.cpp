#include "platform/host/HostFileOpener.h"

#include "platform/DesktopApplications.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace wrenfold::platform {

bool HostFileOpener::open(const std::filesystem::path& file) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    std::string reason = "no application on this desktop opens it";
    if (applications_) {
        const auto opened = applications_->openLocation(url.toString(QUrl::FullyEncoded).toStdString());
        if (opened)
            return true;
        reason = opened.error();
    } else if (QDesktopServices::openUrl(url)) {
        return true;
    }
    if (cannotOpen_)
        cannotOpen_(file, reason);
    return false;
}

bool HostFileOpener::openLocation(const std::string& uri) {
    return applications_ && applications_->openLocation(uri).has_value();
}

std::vector<FileOpener::Application>
HostFileOpener::applicationsFor(const std::filesystem::path& file) const {
    if (!applications_)
        return {};
    const auto type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(file.string()));
    std::vector<Application> result;
    for (const auto& entry : applications_->applicationsForType(type.name().toStdString()))
        result.push_back({entry.path, entry.name, entry.isDefault});
    return result;
}

void HostFileOpener::open(const std::filesystem::path& file, const std::filesystem::path& application,
                          std::function<void(bool opened)> completion) {
    if (const auto entry = applications_ ? applications_->applicationAt(application) : std::nullopt) {
        const bool launched = applications_->launch(*entry, {file}).has_value();
        if (completion)
            completion(launched);
        return;
    }
    const QFileInfo program(QString::fromStdString(application.string()));
    // The file goes as one argument, never through a shell.
    const bool opened =
        program.isFile() && program.isExecutable() &&
        QProcess::startDetached(program.absoluteFilePath(), {QString::fromStdString(file.string())});
    if (completion) {
        completion(opened);
    }
}

} // namespace wrenfold::platform
