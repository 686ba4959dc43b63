#include "runtime/AppRuntime.h"

#include "model/AppLaunchTargetDecision.h"
#include "model/StripItem.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>

namespace wrenfold {

namespace {

using LaunchGateDecision::ReleaseReason;

constexpr std::array<platform::TimeInterval, 3> kPolicyCheckpoints{1.5, 3.0, 5.0};

std::string seconds3(platform::TimeInterval seconds) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f", seconds);
    return text.data();
}

std::string flag(bool value) {
    return value ? "1" : "0";
}

std::string quotedPath(const std::filesystem::path& path) {
    return nlohmann::json(path.string()).dump();
}

std::string_view policyText(const std::optional<platform::RunningApplication>& app) {
    if (!app)
        return "unknown";
    switch (LaunchGateDecision::activationPolicy(app->activationPolicy)) {
    case LaunchGateDecision::ActivationPolicy::regular:
        return "regular";
    case LaunchGateDecision::ActivationPolicy::accessory:
        return "accessory";
    case LaunchGateDecision::ActivationPolicy::prohibited:
        return "prohibited";
    case LaunchGateDecision::ActivationPolicy::unknown:
        break;
    }
    return "unknown";
}

std::string_view reasonText(ReleaseReason reason) {
    switch (reason) {
    case ReleaseReason::openFailed:
        return "openFailed";
    case ReleaseReason::realWindow:
        return "realWindow";
    case ReleaseReason::processGone:
        return "processGone";
    case ReleaseReason::accessoryProcess:
        return "accessoryProcess";
    case ReleaseReason::timeout:
        break;
    }
    return "timeout";
}

std::string errorText(platform::WorkspaceError error) {
    return error == platform::WorkspaceError::applicationNotFound ? "The application could not be found."
                                                                  : "The application could not be launched.";
}

std::optional<AppLaunchTargetDecision::Candidate> candidateFor(const platform::Workspace& workspace,
                                                               const std::filesystem::path& url) {
    const auto info = workspace.infoDictionary(url);
    return AppLaunchTargetDecision::makeCandidate(url, info ? &*info : nullptr);
}

} // namespace

void AppRuntime::traceLaunch(const std::string& line) const {
    if (launchTraceEnabled_ && printLine_)
        printLine_("[launch] " + line);
}

void AppRuntime::republishLaunchingBundleIDs() {
    auto bundleIDs = launchSessions_.bundleIDs();
    if (bundleIDs == launchingBundleIDs_)
        return;
    launchingBundleIDs_ = std::move(bundleIDs);
    Q_EMIT launchingBundleIDsChanged();
}

AppRuntime::LaunchWindowIdentities
AppRuntime::realLaunchWindowIdentities(const Windows& windows, const std::vector<WindowID>& orderedWindowIDs,
                                       const std::string& bundleID) const {
    LaunchWindowIdentities identities;
    const auto& processes = processes_;
    for (const auto& item : StripItem::makeItems(windows, orderedWindowIDs)) {
        if (item.bundleIdentifier != bundleID || item.isAppLevelFallback || item.pid < 1 ||
            !processes.isAlive(item.pid))
            continue;
        if (const auto startTime = processes.startTime(item.pid))
            identities.insert({item.id, item.pid, *startTime});
    }
    return identities;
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
    auto& workspace = workspace_;
    std::optional<AppLaunchTargetDecision::Candidate> candidate;
    if (!bundleID.empty()) {
        std::optional<AppLaunchTargetDecision::Candidate> preferred;
        if (const auto url = workspace.urlForApplication(bundleID))
            preferred = candidateFor(workspace, *url);
        std::vector<AppLaunchTargetDecision::Candidate> all;
        for (const auto& url : workspace.urlsForApplications(bundleID))
            all.push_back(*candidateFor(workspace, url));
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
    const auto target = quotedPath(AppLaunchTargetDecision::resolvedLocation(candidate->url));
    const platform::OpenConfiguration configuration;
    if (const auto running = runningNonRegularInstance(bundleID, candidate->declaresNoWindow)) {
        traceLaunch("REOPEN bid=" + bundleID + " pid=" + std::to_string(running->pid) + " policy=" +
                    std::string(policyText(running)) + " target=" + target + " reason=running-non-regular");
        workspace.openApplication(candidate->url, configuration, nullptr);
        return true;
    }

    const auto startedAt = clock_.uptime();
    LaunchSession session;
    session.bundleID = bundleID;
    session.startedAt = startedAt;
    session.baselineRealWindows =
        realLaunchWindowIdentities(snapshot_.windows, snapshot_.orderedWindowIDs, bundleID);
    session.bundleDeclaresNoWindow = candidate->declaresNoWindow;
    const auto tasks = session.tasks;
    const auto baselineCount = session.baselineRealWindows.size();
    const auto token = launchSessions_.insert(session, bundleID);
    // The registry hands the token out; the session keeps its own copy for the trace.
    session.token = token;
    launchSessions_.replaceValue(session, bundleID, token);
    republishLaunchingBundleIDs();

    traceLaunch("START bid=" + bundleID + " token=" + std::to_string(token) + " t=" + seconds3(startedAt) +
                " baseline=" + std::to_string(baselineCount) + " target=" + target +
                " createsNewApplicationInstance=0 allowsRunningApplicationSubstitution=0");

    auto& scheduler = scheduler_;
    auto evaluate = [this, bundleID, token] { evaluateLaunchSession(bundleID, token, nullptr); };
    for (const auto checkpoint : kPolicyCheckpoints)
        tasks->push_back(
            scheduler.after(startedAt + checkpoint - clock_.uptime(), weakly(evaluate)));
    tasks->push_back(scheduler.after(LaunchGateDecision::kTimeout, weakly(evaluate)));

    workspace.openApplication(
        candidate->url, configuration,
        weakly([this, bundleID, token,
                target](std::expected<platform::RunningApplication, platform::WorkspaceError> result) {
            handleLaunchOpenCompletion(bundleID, token, target, result);
        }));
    return true;
}

void AppRuntime::handleLaunchOpenCompletion(
    const std::string& bundleID, LaunchToken token, const std::string& targetPath,
    const std::expected<platform::RunningApplication, platform::WorkspaceError>& result) {
    std::optional<platform::RunningApplication> app;
    if (result)
        app = *result;
    std::optional<platform::ProcessIdentity> identity;
    const auto& processes = processes_;
    if (app && app->pid >= 1 && processes.isAlive(app->pid)) {
        if (const auto startTime = processes.startTime(app->pid))
            identity = platform::ProcessIdentity{app->pid, startTime};
    }
    const auto details =
        " bid=" + bundleID + " token=" + std::to_string(token) + " target=" + targetPath +
        " createsNewApplicationInstance=0 allowsRunningApplicationSubstitution=0 pid=" +
        (app ? std::to_string(app->pid) : "nil") + " policy=" + std::string(policyText(app)) + " returned=" +
        (app && app->bundleURL ? quotedPath(AppLaunchTargetDecision::resolvedLocation(*app->bundleURL))
                               : "nil") +
        " error=" + (result ? "nil" : nlohmann::json(errorText(result.error())).dump());

    auto session = launchSessions_.value(bundleID, token);
    if (!session) {
        traceLaunch("SUPERSEDED" + details);
        return;
    }
    if (app)
        session->app.emplace(workspace_, *app);
    session->processIdentity = identity;
    session->openFailed = !result;
    launchSessions_.replaceValue(*session, bundleID, token);
    if (!result) {
        launchLogger_.error("openApplication failed bundleID={} error={}",
                            {platform::pub(bundleID), platform::pub(errorText(result.error()))});
    }
    traceLaunch("OPENED" + details);
    evaluateLaunchSession(bundleID, token, nullptr);
}

void AppRuntime::evaluateLaunchSession(const std::string& bundleID, LaunchToken token,
                                       const VuzeSnapshot* snapshot) {
    const auto session = launchSessions_.value(bundleID, token);
    if (!session) {
        traceLaunch("SUPERSEDED bid=" + bundleID + " token=" + std::to_string(token));
        return;
    }
    const auto& processes = processes_;
    const auto& published = snapshot ? *snapshot : snapshot_;
    const auto elapsed = std::max(0.0, clock_.uptime() - session->startedAt);
    const auto current = realLaunchWindowIdentities(published.windows, published.orderedWindowIDs, bundleID);

    LaunchGateDecision::Facts facts;
    facts.openFailed = session->openFailed;
    facts.realWindowAppeared = std::ranges::any_of(
        current, [&](const auto& identity) { return !session->baselineRealWindows.contains(identity); });
    const auto app = session->app ? std::optional(session->app->latest()) : std::nullopt;
    if (app) {
        const bool alive = app->pid >= 1 && processes.isAlive(app->pid);
        facts.processAlive = alive;
        facts.isSameProcess = alive && session->processIdentity &&
                              session->processIdentity->isSameProcess(processes.identity(app->pid));
        facts.activationPolicy = LaunchGateDecision::activationPolicy(app->activationPolicy);
        facts.isFinishedLaunching = app->isFinishedLaunching;
        facts.bundleDeclaresNoWindow = session->bundleDeclaresNoWindow;
    }
    for (const auto& other : workspace_.runningApplications(bundleID)) {
        if ((app && other.pid == app->pid) || other.activationPolicy != platform::ActivationPolicy::regular ||
            other.pid < 1 || !processes.isAlive(other.pid))
            continue;
        facts.otherRegularInstanceAlive = true;
        break;
    }
    const auto verdict = LaunchGateDecision::decide(facts, elapsed);

    if (launchTraceEnabled_) {
        const auto tri = [&](bool value) { return app ? flag(value) : std::string("-1"); };
        const auto classification =
            "fail=" + flag(facts.openFailed) + " win=" + flag(facts.realWindowAppeared) +
            " alive=" + tri(facts.processAlive.value_or(false)) + " gen=" + tri(facts.isSameProcess) +
            " policy=" + std::string(policyText(app)) + " fin=" + tri(facts.isFinishedLaunching) +
            " decl=" + tri(facts.bundleDeclaresNoWindow) + " other=" + flag(facts.otherRegularInstanceAlive) +
            " verdict=" +
            (verdict.isHold() ? "hold" : "release(" + std::string(reasonText(*verdict.releaseReason)) + ")");
        // An unchanged classification is written once per session.
        if (session->lastTraceClassification != classification) {
            auto traced = *session;
            traced.lastTraceClassification = classification;
            launchSessions_.replaceValue(traced, bundleID, token);
            traceLaunch("EVAL bid=" + bundleID + " token=" + std::to_string(token) +
                        " el=" + seconds3(elapsed) + " " + classification);
        }
    }
    if (verdict.releaseReason)
        releaseLaunchSession(bundleID, token, *verdict.releaseReason, elapsed);
}

void AppRuntime::reevaluateLaunchSessions(const VuzeSnapshot& snapshot) {
    for (const auto& session : launchSessions_.values())
        evaluateLaunchSession(session.bundleID, session.token, &snapshot);
}

void AppRuntime::releaseLaunchSession(const std::string& bundleID, LaunchToken token, ReleaseReason reason,
                                      platform::TimeInterval elapsed) {
    const auto removed = launchSessions_.removeValue(bundleID, token);
    if (!removed) {
        traceLaunch("SUPERSEDED bid=" + bundleID + " token=" + std::to_string(token));
        return;
    }
    removed->tasks->clear();
    republishLaunchingBundleIDs();
    traceLaunch("RELEASE bid=" + bundleID + " token=" + std::to_string(token) + " el=" + seconds3(elapsed) +
                " reason=" + std::string(reasonText(reason)));
}

void AppRuntime::cancelAllLaunchSessions() {
    for (const auto& session : launchSessions_.removeAll())
        session.tasks->clear();
    republishLaunchingBundleIDs();
}

} // namespace wrenfold
