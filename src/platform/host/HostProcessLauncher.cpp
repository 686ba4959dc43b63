#include "platform/host/HostProcessLauncher.h"

#include <QProcess>
#include <QStringList>

namespace wrenfold::platform {

bool HostProcessLauncher::startDetached(const std::string& executable,
                                        const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments)
        list.append(QString::fromStdString(argument));
    return QProcess::startDetached(QString::fromStdString(executable), list);
}

} // namespace wrenfold::platform
