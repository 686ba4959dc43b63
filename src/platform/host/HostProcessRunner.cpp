#include "platform/host/HostProcessRunner.h"

#include <QProcess>
#include <QStringList>

#include <cmath>

namespace wrenfold::platform {

std::expected<void, ProcessRunError> HostProcessRunner::run(const std::string& executable,
                                                            const std::vector<std::string>& arguments,
                                                            TimeInterval timeout) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    QStringList args;
    for (const auto& argument : arguments)
        args.append(QString::fromStdString(argument));
    process.start(QString::fromStdString(executable), args);
    if (!process.waitForStarted())
        return std::unexpected(ProcessRunError{ProcessRunError::Kind::launchFailed, executable, -1});
    const int millis = static_cast<int>(std::ceil(std::max(timeout, 0.0) * 1000));
    if (!process.waitForFinished(millis)) {
        process.kill();
        process.waitForFinished();
        return std::unexpected(ProcessRunError{ProcessRunError::Kind::timedOut, executable, -1});
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return std::unexpected(ProcessRunError{ProcessRunError::Kind::exitStatus, executable, status});
    }
    return {};
}

} // namespace wrenfold::platform
