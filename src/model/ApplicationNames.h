#pragma once

#include "model/AppDisplayNameCache.h"
#include "model/AppNameRegistry.h"
#include "platform/Workspace.h"

#include <string>
#include <vector>

namespace wrenfold {

// The applications' names for the life of the process: the names each is known by, for recognising a
// messaging application's main window, and the name chips, tooltips and menus show for it. Both are forgotten
// whenever the application launches or terminates, for as long as this lives. The lookups are safe from any
// thread; the workspace's notifications arrive on the main thread.
class ApplicationNames final {
public:
    // `workspace` must outlive it.
    explicit ApplicationNames(platform::Workspace& workspace);
    ApplicationNames(const ApplicationNames&) = delete;
    ApplicationNames& operator=(const ApplicationNames&) = delete;

    AppNameRegistry& registry() { return registry_; }
    // Cached, resolved on a miss; the bundle identifier when nothing better is known.
    std::string displayName(const std::string& bundleID);

private:
    platform::Workspace& workspace_;
    AppNameRegistry registry_;
    AppDisplayNameCache displayNames_;
    // Ended first, before the names they refresh.
    std::vector<platform::WorkspaceObservation> launchObservations_;
};

} // namespace wrenfold
