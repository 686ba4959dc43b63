#pragma once

#include "model/VuzeSnapshot.h"
#include "platform/SystemLog.h"

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class Paths;
class Processes;
class WindowServer;
class Workspace;
} // namespace platform

// Writes the taskbar debug report: a published snapshot beside what Accessibility and the window server show
// live. The outcome goes to the log only.
class DebugSnapshotExport {
public:
    struct Services {
        platform::Accessibility& accessibility;
        platform::Clock& clock;
        platform::Workspace& workspace;
        platform::WindowServer& windowServer;
        platform::Processes& processes;
        const platform::Paths& paths;
        platform::SystemLog& systemLog;
    };

    explicit DebugSnapshotExport(Services services);

    void write(const VuzeSnapshot& snapshot) const;

private:
    Services services_;
    platform::Logger logger_;
};

} // namespace wrenfold
