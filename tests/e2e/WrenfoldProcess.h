#pragma once

#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <initializer_list>
#include <string>
#include <string_view>

#include <csignal>

namespace wrenfold::testing {

// The real executable, started offscreen with a private home; what it writes to standard error is kept in
// `err` as it is read.
struct WrenfoldProcess {
    static constexpr int kWaitMilliseconds = 30000;

    TempDir home;
    QProcess process;
    QByteArray err;

    bool start(const QStringList& arguments = {}) {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(WRENFOLD_EXECUTABLE), arguments);
        return process.waitForStarted(kWaitMilliseconds);
    }

    // Reads standard error until it holds every one of `texts`; false when the program falls silent first.
    bool waitFor(std::initializer_list<std::string_view> texts) {
        const auto seen = [&] {
            for (const std::string_view text : texts) {
                if (!err.contains(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))))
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

    void signal(int number) { ::kill(static_cast<pid_t>(process.processId()), number); }

    // Waits for the program to end and keeps the rest of what it wrote.
    bool finish() {
        const bool finished = process.waitForFinished(kWaitMilliseconds);
        err += process.readAllStandardError();
        return finished;
    }

    bool wrote(std::string_view text) const {
        return err.contains(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    }
    std::string errors() const { return err.toStdString(); }
};

} // namespace wrenfold::testing
