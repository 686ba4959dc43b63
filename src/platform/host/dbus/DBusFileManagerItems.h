#pragma once

#include "platform/FileManagerItems.h"
#include "platform/SystemLog.h"

#include <QDBusConnection>

#include <chrono>

namespace wrenfold::platform {

// The file manager's "org.freedesktop.FileManager1" service on the session bus, started by the bus when it
// is activatable. Without an owner, or when the call fails or outlasts `timeout`, the items are not shown
// (said in the log) and the caller falls back. Safe from any thread.
class DBusFileManagerItems final : public FileManagerItems {
public:
    DBusFileManagerItems(const QDBusConnection& bus, SystemLog& log,
                         std::chrono::milliseconds timeout = std::chrono::seconds(2));

    bool showItems(const std::vector<std::string>& uris) const override;

private:
    QDBusConnection bus_;
    Logger log_;
    std::chrono::milliseconds timeout_;
};

} // namespace wrenfold::platform
