#include "platform/host/dbus/DBusLauncherBadges.h"

#include "platform/SystemLog.h"

#include <QDBusMessage>

namespace wrenfold::platform {

namespace {
// The protocol sends only the properties that changed.
void applyProperties(LauncherEntryState& state, const QVariantMap& properties) {
    if (const auto count = properties.find(QStringLiteral("count")); count != properties.end()) {
        bool ok = false;
        const auto value = count->toLongLong(&ok);
        if (ok)
            state.count = value;
    }
    if (const auto visible = properties.find(QStringLiteral("count-visible")); visible != properties.end())
        state.countVisible = visible->toBool();
    if (const auto urgent = properties.find(QStringLiteral("urgent")); urgent != properties.end())
        state.urgent = urgent->toBool();
}
} // namespace

DBusLauncherBadges::DBusLauncherBadges(const QDBusConnection& bus) : bus_(bus) {}

std::unique_ptr<DBusLauncherBadges> DBusLauncherBadges::listen(const QDBusConnection& bus, SystemLog& log) {
    Logger logger(log, "Badge");
    if (!bus.isConnected()) {
        logger.info("[badges] no session bus, launcher badges are off: {}",
                    {pub(bus.lastError().message().toStdString())});
        return nullptr;
    }
    std::unique_ptr<DBusLauncherBadges> badges(new DBusLauncherBadges(bus));
    QDBusConnection connection = bus;
    const bool listening =
        connection.connect(QString(), QString(), QString::fromLatin1(kInterface), QStringLiteral("Update"),
                           badges.get(), SLOT(update(QString, QVariantMap))) &&
        connection.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                           QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                           badges.get(), SLOT(nameOwnerChanged(QString, QString, QString)));
    if (!listening) {
        logger.error("[badges] cannot listen for launcher badges: {}",
                     {pub(connection.lastError().message().toStdString())});
        return nullptr;
    }
    return badges;
}

std::map<std::string, std::string> DBusLauncherBadges::badges() const {
    std::map<std::string, std::string> result;
    std::scoped_lock lock(mutex_);
    for (const auto& [id, entry] : entries_) {
        if (auto text = launcherBadgeText(entry.state))
            result.emplace(id, std::move(*text));
    }
    return result;
}

void DBusLauncherBadges::update(const QString& appUri, const QVariantMap& properties) {
    const auto id = launcherEntryApplicationId(appUri.toStdString());
    if (!id)
        return;
    const QString sender = calledFromDBus() ? message().service() : QString();
    std::scoped_lock lock(mutex_);
    Entry& entry = entries_[*id];
    entry.sender = sender;
    applyProperties(entry.state, properties);
}

void DBusLauncherBadges::nameOwnerChanged(const QString& name, const QString&, const QString& newOwner) {
    if (!newOwner.isEmpty())
        return;
    std::scoped_lock lock(mutex_);
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.sender == name; });
}

} // namespace wrenfold::platform
