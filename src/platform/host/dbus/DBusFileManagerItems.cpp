#include "platform/host/dbus/DBusFileManagerItems.h"

#include <QDBusMessage>
#include <QStringList>

namespace wrenfold::platform {

DBusFileManagerItems::DBusFileManagerItems(const QDBusConnection& bus, SystemLog& log,
                                           std::chrono::milliseconds timeout)
    : bus_(bus), log_(log, "FileManager"), timeout_(timeout) {}

bool DBusFileManagerItems::showItems(const std::vector<std::string>& uris) const {
    if (!bus_.isConnected())
        return false;
    auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    QStringList list;
    for (const auto& uri : uris)
        list << QString::fromStdString(uri);
    // No startup notification id: the file manager raises its window as any other it opens.
    call << list << QString();
    const auto answer = bus_.call(call, QDBus::Block, static_cast<int>(timeout_.count()));
    if (answer.type() == QDBusMessage::ReplyMessage)
        return true;
    log_.info("[files] the file manager did not show the items: {}", {pub(answer.errorName().toStdString())});
    return false;
}

} // namespace wrenfold::platform
