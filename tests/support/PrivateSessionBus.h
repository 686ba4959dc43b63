#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace wrenfold::testing {

// A session bus of the test's own: a dbus-daemon started for it and ended with it, so no test reaches the
// developer's bus (the tests run with an address that cannot connect).
class PrivateSessionBus {
public:
    // None when no dbus-daemon can be started; `whyNot` says why. The services the bus starts on demand get
    // `environment`.
    static std::unique_ptr<PrivateSessionBus>
    start(std::string& whyNot,
          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        auto bus = std::unique_ptr<PrivateSessionBus>(new PrivateSessionBus);
        bus->daemon_.setProcessEnvironment(environment);
        bus->daemon_.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        if (!bus->daemon_.waitForStarted(10000)) {
            whyNot = "dbus-daemon cannot be started (install dbus-daemon)";
            return nullptr;
        }
        while (!bus->daemon_.canReadLine()) {
            if (!bus->daemon_.waitForReadyRead(10000)) {
                whyNot = "dbus-daemon printed no address";
                return nullptr;
            }
        }
        bus->address_ = QString::fromUtf8(bus->daemon_.readLine().trimmed());
        return bus;
    }
    ~PrivateSessionBus() {
        daemon_.kill();
        daemon_.waitForFinished(10000);
        // The daemon, killed, leaves its socket in the temporary folder ("unix:path=/tmp/dbus-…,guid=…").
        const QString key = QStringLiteral("unix:path=");
        if (address_.startsWith(key)) {
            std::error_code ignored;
            std::filesystem::remove(address_.mid(key.size()).section(u',', 0, 0).toStdString(), ignored);
        }
    }

    const QString& address() const { return address_; }

private:
    PrivateSessionBus() = default;
    QProcess daemon_;
    QString address_;
};

// Runs the event loop, where bus messages arrive, until `done` or a generous deadline.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

} // namespace wrenfold::testing
