#include "platform/host/HostFileOpener.h"

#include "platform/DesktopApplications.h"

#include <QDesktopServices>
#include <QFileInfo>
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

void HostFileOpener::open(const std::filesystem::path& file, const std::filesystem::path& application,
                          std::function<void(bool opened)> completion) {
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
