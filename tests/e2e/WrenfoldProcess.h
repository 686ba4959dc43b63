#pragma once

#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include <csignal>

namespace wrenfold::testing {

// The real executable, started offscreen with a private home; what it writes to standard error is kept in
// `err` as it is read.
struct WrenfoldProcess {
    static constexpr int kWaitMilliseconds = 30000;

    TempDir home;
    QProcess process;
    QByteArray err;

    // The XDG base directories' defaults under the private home.
    std::filesystem::path preferences() const { return home / ".config/wrenfold"; }
    std::filesystem::path logs() const { return home / ".local/state/wrenfold/com.ostrel.wrenfold.v2"; }

    // `overrides` are set on top of the private home and the offscreen platform.
    bool start(const QStringList& arguments = {},
               std::initializer_list<std::pair<QString, QString>> overrides = {}) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const char* base : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.remove(QString::fromLatin1(base));
        for (const auto& [name, value] : overrides)
            environment.insert(name, value);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(WRENFOLD_EXECUTABLE), arguments);
        return process.waitForStarted(kWaitMilliseconds);
    }
    // Started with `number` already waiting and blocked as the program begins, the earliest a signal can
    // come: it must arrive once the program has its handlers.
    bool startWithSignalWaiting(int number) {
        process.setChildProcessModifier([number] {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, number);
            ::sigprocmask(SIG_BLOCK, &set, nullptr);
            ::raise(number);
        });
        return start({QStringLiteral("--demo")});
    }
    // Started and through its launch.
    bool startAndLaunch() {
        return start({QStringLiteral("--demo")}) && waitFor({"[launch] wrenfold started"});
    }

    // Reads standard error until it holds every one of `texts`; false when the program falls silent first.
    bool waitFor(std::initializer_list<std::string_view> texts) {
        const auto seen = [&] {
            for (const std::string_view text : texts) {
                if (!wrote(text))
                    return false;
            }
            return true;
        };
        while (!seen()) {
            if (!process.waitForReadyRead(kWaitMilliseconds))
                return false;
            err += process.readAllStandardError();
        }
        return true;
    }

    // Keeps what has been written so far without waiting, so a long-running program never blocks on a full
    // pipe while the test does something else.
    void drain() {
        process.waitForReadyRead(0);
        err += process.readAllStandardError();
    }

    // Only to a program still running: the id of one that ended is 0, and a signal to 0 goes to the whole
    // process group, the test runner's included.
    void signal(int number) {
        if (const auto pid = static_cast<pid_t>(process.processId()); pid > 0)
            ::kill(pid, number);
    }

    // Waits for the program to end and keeps the rest of what it wrote.
    bool finish() {
        const bool finished = process.waitForFinished(kWaitMilliseconds);
        err += process.readAllStandardError();
        return finished;
    }
    // Waits for the first thing the program writes; false when it writes nothing.
    bool waitForOutput() {
        while (err.isEmpty()) {
            if (!process.waitForReadyRead(kWaitMilliseconds))
                return false;
            err += process.readAllStandardError();
        }
        return true;
    }

    // Waits for the program to end: true when it ended normally with status 0.
    bool endsCleanly() {
        return finish() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    // Sends the signal and waits for the program to end: true when it ended normally with status 0.
    bool endWith(int number) {
        signal(number);
        return endsCleanly();
    }

    bool wrote(std::string_view text) const {
        return err.contains(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    }
    std::string errors() const { return err.toStdString(); }
};

} // namespace wrenfold::testing
