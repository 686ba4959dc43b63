#include "app/Application.h"

#include "platform/Paths.h"
#include "platform/SystemLog.h"
#include "platform/host/FileUserDefaults.h"
#include "platform/host/HostClock.h"
#include "platform/host/ProcessEnvironment.h"
#include "platform/host/QtScheduler.h"
#include "platform/host/StderrSystemLog.h"
#include "platform/host/ThreadDispatchQueues.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace wrenfold {

namespace {
int signalPipe[2] = {-1, -1};

void forwardSignal(int signal) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] auto written = ::write(signalPipe[0], &byte, 1);
}
} // namespace

Application::Application()
    : environment_(std::make_unique<platform::ProcessEnvironment>()),
      clock_(std::make_unique<platform::HostClock>()),
      log_(std::make_unique<platform::StderrSystemLog>(*clock_)),
      scheduler_(std::make_unique<platform::QtScheduler>()),
      queues_(std::make_unique<platform::ThreadDispatchQueues>()) {
    const auto paths = platform::Paths::fromEnvironment(*environment_);
    defaults_ = std::make_unique<platform::FileUserDefaults>(paths.preferences(), *log_);
}

Application::~Application() = default;

void Application::installSignalHandlers() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        platform::Logger(*log_, "app").error("[signals] cannot create the signal pipe");
        return;
    }
    signalNotifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(signalNotifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] auto got = ::read(signalPipe[1], &byte, 1);
        platform::Logger(*log_, "app").info("[signals] received signal {}, quitting", {platform::pub(std::to_string(byte))});
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Application::run() {
    platform::Logger(*log_, "app").info("[launch] wrenfold started");
    const int status = QCoreApplication::exec();
    platform::Logger(*log_, "app").info("[terminate] wrenfold stopped");
    return status;
}

} // namespace wrenfold
