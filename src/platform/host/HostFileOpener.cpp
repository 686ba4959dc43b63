#include "platform/host/HostFileOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace wrenfold::platform {

bool HostFileOpener::open(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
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
