#include "platform/host/dbus/DBusLogindSessionEvents.h"

#include "platform/SystemLog.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace wrenfold::platform {

namespace {
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
} // namespace

DBusLogindSessionEvents::DBusLogindSessionEvents(const QDBusConnection& bus) : bus_(bus) {}

std::unique_ptr<DBusLogindSessionEvents> DBusLogindSessionEvents::listen(const QDBusConnection& bus,
                                                                         std::uint32_t pid, SystemLog& log) {
    Logger logger(log, "session");
    const QString service = QString::fromLatin1(kService);
    if (!bus.isConnected()) {
        logger.info("[session] no system bus, wakes and session switches are not followed: {}",
                    {pub(bus.lastError().message().toStdString())});
        return nullptr;
    }
    if (!bus.interface() || !bus.interface()->isServiceRegistered(service).value()) {
        logger.info("[session] no logind on the system bus, wakes and session switches are not followed");
        return nullptr;
    }
    std::unique_ptr<DBusLogindSessionEvents> events(new DBusLogindSessionEvents(bus));
    QDBusConnection connection = bus;
    connection.connect(service, kManagerPath, kManagerInterface, QStringLiteral("PrepareForSleep"),
                       events.get(), SLOT(prepareForSleep(bool)));
    // Asked without waiting: the system bus may be slow, and the start must not wait for it.
    auto* watcher = new QDBusPendingCallWatcher(
        connection.asyncCall(QDBusMessage::createMethodCall(service, kManagerPath, kManagerInterface,
                                                            QStringLiteral("GetSessionByPID"))
                             << pid),
        events.get());
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, events.get(),
        [raw = events.get(), logger, service](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> session = *finished;
            if (session.isError()) {
                logger.info("[session] this process is in no logind session, session switches are "
                            "not followed: {}",
                            {pub(session.error().message().toStdString())});
                return;
            }
            raw->followsSession_ = raw->bus_.connect(
                service, session.value().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), raw,
                SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        });
    return events;
}

WorkspaceObservation DBusLogindSessionEvents::observe(std::function<void(SessionEvent)> handler) {
    return observers_.add(std::move(handler));
}

void DBusLogindSessionEvents::prepareForSleep(bool start) {
    if (!start)
        observers_.post(SessionEvent::didWake);
}

void DBusLogindSessionEvents::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                       const QStringList&) {
    if (interface != kSessionInterface)
        return;
    if (const auto active = changed.find(QStringLiteral("Active")); active != changed.end())
        observers_.post(active->toBool() ? SessionEvent::sessionDidBecomeActive
                                         : SessionEvent::sessionDidResignActive);
}

} // namespace wrenfold::platform
