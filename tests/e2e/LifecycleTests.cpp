#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Starts wrenfold offscreen with a private home and waits until it says it has started.
struct RunningWrenfold {
    wrenfold::testing::TempDir home;
    QProcess process;

    bool start() {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(WRENFOLD_EXECUTABLE), {});
        if (!process.waitForStarted(30000)) return false;
        QByteArray err;
        while (!err.contains("[launch] wrenfold started")) {
            if (!process.waitForReadyRead(30000)) return false;
            err += process.readAllStandardError();
        }
        return true;
    }
};

TEST(Lifecycle, ExitsCleanlyOnSigtermAndSigint) {
    for (int signal : {SIGTERM, SIGINT}) {
        RunningWrenfold app;
        ASSERT_TRUE(app.start()) << app.process.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(app.process.processId()), signal);
        ASSERT_TRUE(app.process.waitForFinished(30000));
        EXPECT_EQ(app.process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.process.exitCode(), 0) << "signal " << signal;
    }
}

} // namespace
