#include "chips/AppActivation.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include "platform/DispatchQueue.h"
#include "platform/Processes.h"

#include <algorithm>

namespace wrenfold {

std::vector<platform::RunningApplication> runningRegularApps(const platform::Workspace& workspace,
                                                             const platform::Processes& processes,
                                                             const std::string& bundleID) {
    auto apps = workspace.runningApplications(bundleID);
    std::erase_if(apps, [&](const platform::RunningApplication& app) {
        return app.activationPolicy != platform::ActivationPolicy::regular || app.pid < 1 ||
               !processes.isAlive(app.pid);
    });
    return apps;
}

void unhideAndActivateFirst(platform::Workspace& workspace,
                            const std::vector<platform::RunningApplication>& apps) {
    for (const auto& app : apps) {
        workspace.unhide(app);
    }
    if (!apps.empty()) {
        workspace.activate(apps.front(), platform::kActivateIgnoringOtherApps);
    }
}

void hideEach(platform::Workspace& workspace, const std::vector<platform::RunningApplication>& apps) {
    for (const auto& app : apps) {
        workspace.hide(app);
    }
}

void terminateEach(platform::Workspace& workspace, const std::vector<platform::RunningApplication>& apps) {
    for (const auto& app : apps) {
        workspace.terminate(app);
    }
}

void forceTerminateEach(platform::Workspace& workspace,
                        const std::vector<platform::RunningApplication>& apps) {
    for (const auto& app : apps) {
        workspace.forceTerminate(app);
    }
}

void activateOrLaunch(AppActivationServices& services, const std::string& bundleID, bool isRunning,
                      bool finderHasRealWindow, const std::function<void()>& launch,
                      const std::function<void()>& onPrimaryAction) {
    if (!isRunning) {
        launch();
        return;
    }
    auto& workspace = services.workspace;
    const auto instances = runningRegularApps(workspace, services.processes, bundleID);
    if (!platform::isFileManager(bundleID)) {
        if (std::ranges::any_of(instances,
                                [](const platform::RunningApplication& app) { return app.isActive; })) {
            hideEach(workspace, instances);
            return;
        }
        const auto url = workspace.urlForApplication(bundleID);
        if (!url) {
            return;
        }
        for (const auto& app : instances) {
            workspace.unhide(app);
        }
        workspace.openApplication(*url, platform::OpenConfiguration{}, nullptr);
        if (onPrimaryAction) {
            onPrimaryAction();
        }
        return;
    }
    for (const auto& app : instances) {
        workspace.unhide(app);
    }
    if (finderHasRealWindow) {
        if (!instances.empty()) {
            workspace.activate(instances.front(), platform::kActivateIgnoringOtherApps);
        }
    } else if (services.openNewFinderWindow) {
        services.windowActionQueue.async(services.openNewFinderWindow);
    }
    if (onPrimaryAction) {
        onPrimaryAction();
    }
}

void reopenApplication(AppActivationServices& services, const std::string& bundleID) {
    auto& workspace = services.workspace;
    for (const auto& app : runningRegularApps(workspace, services.processes, bundleID)) {
        workspace.unhide(app);
    }
    if (const auto url = workspace.urlForApplication(bundleID)) {
        workspace.openApplication(*url, platform::OpenConfiguration{}, nullptr);
    }
}

} // namespace wrenfold
