#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The real executable on the built-in demo: trusted for Accessibility, so the launch starts the window
// tracker, and a SIGTERM still ends it cleanly.
TEST(Delegate, DemoLaunchStartsTheTrackerAndQuitsOnSigterm) {
    wrenfold::testing::TempDir home;
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(WRENFOLD_EXECUTABLE), {});
    ASSERT_TRUE(process.waitForStarted(30000));

    QByteArray err;
    while (!(err.contains(":app-tracker]") && err.contains("[launch] wrenfold started"))) {
        ASSERT_TRUE(process.waitForReadyRead(30000)) << err.toStdString();
        err += process.readAllStandardError();
    }
    EXPECT_TRUE(err.contains("permission launch")) << err.toStdString();

    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    err += process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("[terminate] wrenfold stopped"));
}

} // namespace
