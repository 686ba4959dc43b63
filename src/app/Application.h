#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueues;
class Environment;
class Scheduler;
class SystemLog;
class UserDefaults;
} // namespace platform

// The composition root: builds the host services and runs until the user or a signal ends the process.
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // Turns SIGINT and SIGTERM into a clean quit of the main loop.
    void installSignalHandlers();
    int run();

private:
    std::unique_ptr<platform::Environment> environment_;
    std::unique_ptr<platform::Clock> clock_;
    std::unique_ptr<platform::SystemLog> log_;
    std::unique_ptr<platform::Scheduler> scheduler_;
    std::unique_ptr<platform::DispatchQueues> queues_;
    std::unique_ptr<platform::UserDefaults> defaults_;
    QSocketNotifier* signalNotifier_ = nullptr;
};

} // namespace wrenfold
