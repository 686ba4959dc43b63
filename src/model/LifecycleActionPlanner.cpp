#include "model/LifecycleActionPlanner.h"

#include "model/CanonicalText.h"
#include "model/EnvironmentSwitch.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace wrenfold {

namespace {

ActionKind directKind(UserIntentAction action) {
    switch (action) {
    case UserIntentAction::activate:
        return ActionKind::activateWindow;
    case UserIntentAction::minimize:
        return ActionKind::minimizeWindow;
    case UserIntentAction::hide:
        return ActionKind::hideApp;
    case UserIntentAction::close:
        return ActionKind::closeWindow;
    case UserIntentAction::quit:
        return ActionKind::quitApp;
    case UserIntentAction::newWindow:
        return ActionKind::newWindow;
    case UserIntentAction::toggle:
        break;
    }
    return ActionKind::activateWindow;
}

} // namespace

LifecycleActionPlanner::LifecycleActionPlanner(const platform::Environment& environment,
                                               FrontmostTest isAppFrontmost)
    : environment_(environment), isAppFrontmost_(std::move(isAppFrontmost)) {}

LifecycleActionPlanner::FrontmostTest
LifecycleActionPlanner::askingWorkspace(const platform::Workspace& workspace) {
    return [&workspace](std::int32_t pid) {
        const std::optional<platform::RunningApplication> application = workspace.runningApplication(pid);
        return application && application->isActive;
    };
}

PlatformActionRequest LifecycleActionPlanner::plan(const UserIntent& intent,
                                                   const VuzeSnapshot::Windows& windows,
                                                   const OptimisticStates& predictions) {
    const ActionKind kind = intent.action == UserIntentAction::toggle
                                ? planToggle(intent.windowID, windows, predictions)
                                : directKind(intent.action);
    return PlatformActionRequest{kind, intent.windowID};
}

ActionKind LifecycleActionPlanner::planToggle(const WindowID& windowID, const VuzeSnapshot::Windows& windows,
                                              const OptimisticStates& predictions) {
    const auto found = windows.find(windowID);
    if (found == windows.end()) {
        return ActionKind::activateWindow;
    }
    const WindowRecord& record = found->second;
    const bool frontmost = isAppFrontmost_ && isAppFrontmost_(record.pid);
    if (record.id.isAppLevelFallback()) {
        if (platform::isFileManager(record.bundleIdentifier)) {
            return ActionKind::activateWindow;
        }
        return frontmost ? ActionKind::hideApp : ActionKind::activateWindow;
    }
    const auto prediction = predictions.find(windowID.rawValue);
    const WindowStatus effective =
        prediction != predictions.end() ? prediction->second.status : record.status;
    if (effective != WindowStatus::active || !frontmost) {
        return ActionKind::activateWindow;
    }
    if (staleActiveGuard() && isActiveStatusStale(record, windows, predictions)) {
        return ActionKind::activateWindow;
    }
    return ActionKind::minimizeWindow;
}

bool LifecycleActionPlanner::isActiveStatusStale(const WindowRecord& record,
                                                 const VuzeSnapshot::Windows& windows,
                                                 const OptimisticStates& predictions) {
    std::optional<platform::TimeInterval> ownPredictionTime;
    if (const auto own = predictions.find(record.id.rawValue);
        own != predictions.end() && own->second.status == WindowStatus::active) {
        ownPredictionTime = own->second.createdAt;
    }
    return std::any_of(predictions.begin(), predictions.end(), [&](const auto& entry) {
        const auto& [key, state] = entry;
        if (unicodetext::canonicallyEqual(key, record.id.rawValue) || state.status != WindowStatus::active) {
            return false;
        }
        const auto sibling = windows.find(WindowID(key));
        if (sibling == windows.end() || sibling->second.pid != record.pid ||
            sibling->second.status == WindowStatus::active) {
            return false;
        }
        return !ownPredictionTime || *ownPredictionTime <= state.createdAt;
    });
}

bool LifecycleActionPlanner::staleActiveGuard() {
    if (!staleActiveGuard_) {
        staleActiveGuard_ = isEnabled(EnvironmentSwitch::staleActiveGuard, environment_);
    }
    return *staleActiveGuard_;
}

} // namespace wrenfold
