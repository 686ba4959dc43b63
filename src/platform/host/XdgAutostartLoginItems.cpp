#include "platform/host/XdgAutostartLoginItems.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <system_error>

namespace wrenfold::platform {

namespace {

// Exec values quote arguments with double quotes, escaping `"`, `` ` ``, `$` and `\` inside them.
std::string quotedExec(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool isEnabledEntry(const QByteArray& contents) {
    // An entry switched off by "Hidden=true" (how desktops disable a user's entry) is not a login item.
    for (const auto& line : contents.split('\n'))
        if (line.trimmed() == "Hidden=true")
            return false;
    return contents.contains("[Desktop Entry]");
}

} // namespace

XdgAutostartLoginItems::XdgAutostartLoginItems(std::filesystem::path autostartFolder,
                                               std::string bundleIdentifier, std::filesystem::path executable)
    : folder_(std::move(autostartFolder)), bundleIdentifier_(std::move(bundleIdentifier)),
      executable_(std::move(executable)) {}

std::filesystem::path XdgAutostartLoginItems::entryPath() const {
    return folder_ / (bundleIdentifier_ + ".desktop");
}

LoginItemStatus XdgAutostartLoginItems::status() const {
    if (bundleIdentifier_.empty())
        return LoginItemStatus::unsupported;
    QFile file(QString::fromStdString(entryPath().string()));
    if (!file.open(QIODevice::ReadOnly))
        return LoginItemStatus::off;
    return isEnabledEntry(file.readAll()) ? LoginItemStatus::on : LoginItemStatus::off;
}

std::expected<void, LoginItemError> XdgAutostartLoginItems::setEnabled(bool enabled) {
    if (bundleIdentifier_.empty())
        return std::unexpected(LoginItemError::unsupported);
    std::error_code error;
    if (!enabled) {
        if (!std::filesystem::exists(entryPath(), error))
            return {};
        if (!std::filesystem::remove(entryPath(), error) || error)
            return std::unexpected(LoginItemError::writeFailed);
        return {};
    }
    if (!QDir().mkpath(QString::fromStdString(folder_.string())))
        return std::unexpected(LoginItemError::writeFailed);
    const std::string contents =
        "[Desktop Entry]\nType=Application\nName=Wrenfold\nExec=" + quotedExec(executable_.string()) +
        "\nX-GNOME-Autostart-enabled=true\n";
    QSaveFile file(QString::fromStdString(entryPath().string()));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(contents.data(), static_cast<qint64>(contents.size())) !=
            static_cast<qint64>(contents.size()) ||
        !file.commit())
        return std::unexpected(LoginItemError::writeFailed);
    return {};
}

} // namespace wrenfold::platform
