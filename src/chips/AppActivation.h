#pragma once

#include "platform/BundleIdentifiers.h"
#include "platform/Workspace.h"

#include <functional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class Processes;
} // namespace platform

// The live regular instances of an application, in the system's order: a pid below 1 and a process the
// kernel no longer knows are left out; one we may not signal still counts.
std::vector<platform::RunningApplication> runningRegularApps(const platform::Workspace& workspace,
                                                             const platform::Processes& processes,
                                                             const std::string& bundleID);

// The chip menus' commands over a list of instances, in order; their results are not examined.
void unhideAndActivateFirst(platform::Workspace& workspace,
                            const std::vector<platform::RunningApplication>& apps);
void hideEach(platform::Workspace& workspace, const std::vector<platform::RunningApplication>& apps);
void terminateEach(platform::Workspace& workspace, const std::vector<platform::RunningApplication>& apps);
void forceTerminateEach(platform::Workspace& workspace,
                        const std::vector<platform::RunningApplication>& apps);

// What an application chip's click needs of the system.
struct AppActivationServices {
    platform::Workspace& workspace;
    const platform::Processes& processes;
    // Opens a new Finder window; runs on the window-action queue, never on the main thread.
    std::function<void()> openNewFinderWindow;
    platform::DispatchQueue& windowActionQueue;
};

// A launcher chip's click: a stopped application is launched; a running one other than Finder is hidden when
// it is active and otherwise brought forward; Finder is brought forward, with a new window when it has none.
void activateOrLaunch(AppActivationServices& services, const std::string& bundleID, bool isRunning,
                      bool finderHasRealWindow, const std::function<void()>& launch,
                      const std::function<void()>& onPrimaryAction);

// A running application without windows: every instance is unhidden and the application is opened again,
// which brings it forward with a window; nothing opens when the workspace cannot locate it.
void reopenApplication(AppActivationServices& services, const std::string& bundleID);

} // namespace wrenfold
