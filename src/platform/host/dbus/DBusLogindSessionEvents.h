#pragma once

#include "platform/SessionEvents.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <memory>

namespace wrenfold::platform {

class SystemLog;

// logind on the system bus: "PrepareForSleep" ending is a wake, and the "Active" property of this process's
// session tells when the session becomes active or stops being so. Construct, observe and destroy on the
// main thread, whose event loop delivers the signals.
class DBusLogindSessionEvents final : public QObject, public SessionEvents {
    Q_OBJECT

public:
    static constexpr const char* kService = "org.freedesktop.login1";

    // Listens on `bus` for logind, and for the session that holds `pid`; none (said once in the log) when
    // the bus is not connected or logind is not on it. A process outside any session hears only wakes.
    static std::unique_ptr<DBusLogindSessionEvents> listen(const QDBusConnection& bus, std::uint32_t pid,
                                                           SystemLog& log);

    WorkspaceObservation observe(std::function<void(SessionEvent)> handler) override;
    // Whether this process's session was found, and its activations are followed.
    bool followsSession() const { return followsSession_; }

private Q_SLOTS:
    void prepareForSleep(bool start);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);

private:
    explicit DBusLogindSessionEvents(const QDBusConnection& bus);

    QDBusConnection bus_;
    SessionEventObservers observers_;
    bool followsSession_ = false;
};

} // namespace wrenfold::platform
