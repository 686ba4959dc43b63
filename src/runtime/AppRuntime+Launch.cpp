#include "runtime/AppRuntime.h"

#include "model/AppLaunchTargetDecision.h"
#include "platform/Workspace.h"

namespace wrenfold {

namespace {

std::optional<AppLaunchTargetDecision::Candidate> candidateFor(const platform::Workspace& workspace,
                                                               const std::filesystem::path& url) {
    const auto info = workspace.infoDictionary(url);
    return AppLaunchTargetDecision::makeCandidate(url, info ? &*info : nullptr);
}

} // namespace

void AppRuntime::traceLaunch(const std::string& line) const {
    if (switches_.launchTraceEnabled && printLine_)
        printLine_("[launch] " + line);
}

std::optional<platform::RunningApplication>
AppRuntime::runningNonRegularInstance(const std::string& bundleID, bool declaresNoWindow) const {
    for (const auto& app : workspace_.runningApplications(bundleID)) {
        if (app.pid < 1 || !processes_.isAlive(app.pid) || !app.isFinishedLaunching)
            continue;
        if (app.activationPolicy == platform::ActivationPolicy::accessory ||
            (app.activationPolicy == platform::ActivationPolicy::prohibited && declaresNoWindow))
            return app;
    }
    return std::nullopt;
}

bool AppRuntime::launchApp(const std::string& bundleID) {
    std::optional<AppLaunchTargetDecision::Candidate> candidate;
    if (!bundleID.empty()) {
        std::optional<AppLaunchTargetDecision::Candidate> preferred;
        if (const auto url = workspace_.urlForApplication(bundleID))
            preferred = candidateFor(workspace_, *url);
        std::vector<AppLaunchTargetDecision::Candidate> all;
        for (const auto& url : workspace_.urlsForApplications(bundleID))
            all.push_back(*candidateFor(workspace_, url));
        candidate = AppLaunchTargetDecision::choose(all, preferred);
    }
    if (!candidate) {
        launchLogger_.error("launch rejected: app URL missing bundleID={}", {platform::pub(bundleID)});
        traceLaunch("REJECT bid=" + bundleID + " reason=no-app-url");
        return false;
    }
    if (launchSessions_.bundleIDs().contains(bundleID)) {
        traceLaunch("REJECT bid=" + bundleID + " reason=session-active");
        return false;
    }
    const auto target = LaunchSessions::quotedPath(AppLaunchTargetDecision::resolvedLocation(candidate->url));
    if (const auto running = runningNonRegularInstance(bundleID, candidate->declaresNoWindow)) {
        traceLaunch("REOPEN bid=" + bundleID + " pid=" + std::to_string(running->pid) +
                    " policy=" + std::string(LaunchSessions::policyText(running)) + " target=" + target +
                    " reason=running-non-regular");
        workspace_.openApplication(candidate->url, platform::OpenConfiguration{}, nullptr);
        return true;
    }
    launchSessions_.begin({.bundleID = bundleID,
                           .url = candidate->url,
                           .target = target,
                           .declaresNoWindow = candidate->declaresNoWindow});
    return true;
}

} // namespace wrenfold
