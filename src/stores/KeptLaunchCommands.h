#pragma once

#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <QObject>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class UserDefaults;
} // namespace platform

class KeptAppStore;

// What starts a kept application that has no bundle or desktop entry (a program started from a terminal):
// its command line, taken from a running copy when it is kept (or, kept before, when it next runs) and
// persisted under "keptAppLaunchCommandsV1" while it stays kept. Main thread only.
class KeptLaunchCommands final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kKey = "keptAppLaunchCommandsV1";

    KeptLaunchCommands(platform::UserDefaults& defaults, platform::Workspace& workspace,
                       const KeptAppStore& kept, platform::SystemLog& log, QObject* parent = nullptr);

    // The kept command line, program first; empty when none is kept.
    std::vector<std::string> command(std::string_view bundleID) const;
    // Whether something can start the application again: its desktop entry or bundle, else a kept command
    // or, for one about to be kept, the command line of a running copy.
    bool canStart(std::string_view bundleID) const;

private:
    // A program named after its window's class: no desktop entry starts it.
    static bool hasNoEntry(std::string_view bundleID);
    std::vector<std::string> runningCommand(std::string_view bundleID) const;
    void follow();
    void save();

    platform::UserDefaults& defaults_;
    const platform::Workspace& workspace_;
    platform::WorkspaceObservation launches_;
    const KeptAppStore& kept_;
    platform::Logger logger_;
    std::map<std::string, std::vector<std::string>, std::less<>> commands_;
};

} // namespace wrenfold
