#pragma once

#include "platform/sim/SimScenario.h"

#include <QString>

#include <expected>
#include <memory>
#include <string>

class QSocketNotifier;

namespace wrenfold {

class AppDelegate;

namespace platform {
class AppActivation;
class Clock;
class DispatchQueues;
class Environment;
class HttpClient;
class Paths;
class Scheduler;
class SimDesktop;
class SimHotKeys;
class SystemLog;
class UserDefaults;
} // namespace platform

// The composition root: builds the host services and runs until the user or a signal ends the process.
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Builds the simulated desktop from the scenario file, or from the built-in demo when `scenarioFile` is
    // empty, starts its timeline and launches the application delegate over it. The error says what is wrong
    // with the file, and where.
    std::expected<void, std::string> startDesktop(const QString& scenarioFile);
    // Turns SIGINT and SIGTERM into a quit request to the delegate, which ends the main loop.
    void installSignalHandlers();
    int run();

private:
    std::unique_ptr<platform::Environment> environment_;
    std::unique_ptr<platform::Clock> clock_;
    std::unique_ptr<platform::SystemLog> log_;
    std::unique_ptr<platform::Scheduler> scheduler_;
    std::unique_ptr<platform::DispatchQueues> queues_;
    std::unique_ptr<platform::Paths> paths_;
    std::unique_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<platform::SimDesktop> desktop_;
    platform::SimScenario::Run scenarioRun_;
    std::unique_ptr<platform::SimHotKeys> hotKeys_;
    std::unique_ptr<platform::AppActivation> activation_;
    std::unique_ptr<platform::HttpClient> httpClient_;
    // Declared after the desktop, so it goes before the services it runs on.
    std::shared_ptr<AppDelegate> delegate_;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
};

} // namespace wrenfold
