#pragma once

#include "platform/LauncherBadges.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <mutex>

namespace wrenfold::platform {

class SystemLog;

// The launcher-entry badges applications announce on the session bus ("com.canonical.Unity.LauncherEntry"
// "Update" signals, as docks on this platform read them). An application's badge goes when it leaves the
// bus. Construct and destroy on the main thread, whose event loop delivers the signals.
class DBusLauncherBadges final : public QObject, public LauncherBadges, protected QDBusContext {
    Q_OBJECT

public:
    static constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";

    // Listens on `bus`; none (said once in the log) when the bus is not connected.
    static std::unique_ptr<DBusLauncherBadges> listen(const QDBusConnection& bus, SystemLog& log);

    std::map<std::string, std::string> badges() const override;

private Q_SLOTS:
    void update(const QString& appUri, const QVariantMap& properties);
    void nameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    explicit DBusLauncherBadges(const QDBusConnection& bus);

    struct Entry {
        LauncherEntryState state;
        QString sender;
    };
    QDBusConnection bus_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

} // namespace wrenfold::platform
