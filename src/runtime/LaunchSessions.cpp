#include "runtime/LaunchSessions.h"

#include "model/AppLaunchTargetDecision.h"
#include "model/StripItem.h"
#include "platform/Clock.h"
#include "platform/ProcessLauncher.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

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

LaunchSessions::LaunchSessions(Services services, Hooks hooks)
    : services_(services), hooks_(std::move(hooks)), logger_(services.systemLog, "Launch") {}

std::string LaunchSessions::quotedPath(const std::filesystem::path& path) {
    return nlohmann::json(path.string()).dump();
}

std::string_view LaunchSessions::policyText(const std::optional<platform::RunningApplication>& app) {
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

void LaunchSessions::trace(const std::string& line) const {
    if (hooks_.trace)
        hooks_.trace(line);
}

void LaunchSessions::republish() {
    auto bundleIDs = sessions_.bundleIDs();
    if (bundleIDs == bundleIDs_)
        return;
    bundleIDs_ = std::move(bundleIDs);
    hooks_.bundleIDsChanged();
}

LaunchSessions::WindowIdentities
LaunchSessions::realWindowIdentities(const VuzeSnapshot& snapshot, const std::string& bundleID,
                                     std::optional<platform::Pid> launched) const {
    WindowIdentities identities;
    const auto& processes = services_.processes;
    for (const auto& item : StripItem::makeItems(snapshot.windows, snapshot.orderedWindowIDs)) {
        if ((item.bundleIdentifier != bundleID && item.pid != launched) || item.isAppLevelFallback ||
            item.pid < 1 || !processes.isAlive(item.pid))
            continue;
        if (const auto startTime = processes.startTime(item.pid))
            identities.insert({item.id, item.pid, *startTime});
    }
    return identities;
}

std::optional<platform::RunningApplication>
LaunchSessions::runningNonRegularInstance(const std::string& bundleID, bool declaresNoWindow) const {
    for (const auto& app : services_.workspace.runningApplications(bundleID)) {
        if (app.pid < 1 || !services_.processes.isAlive(app.pid) || !app.isFinishedLaunching)
            continue;
        if (app.activationPolicy == platform::ActivationPolicy::accessory ||
            (app.activationPolicy == platform::ActivationPolicy::prohibited && declaresNoWindow))
            return app;
    }
    return std::nullopt;
}

bool LaunchSessions::launch(const std::string& bundleID) {
    std::optional<AppLaunchTargetDecision::Candidate> candidate;
    if (!bundleID.empty()) {
        std::optional<AppLaunchTargetDecision::Candidate> preferred;
        if (const auto url = services_.workspace.urlForApplication(bundleID))
            preferred = candidateFor(services_.workspace, *url);
        std::vector<AppLaunchTargetDecision::Candidate> all;
        for (const auto& url : services_.workspace.urlsForApplications(bundleID))
            all.push_back(*candidateFor(services_.workspace, url));
        candidate = AppLaunchTargetDecision::choose(all, preferred);
    }
    if (!candidate) {
        if (services_.launcher && hooks_.launchCommand) {
            if (const auto command = hooks_.launchCommand(bundleID); !command.empty())
                return launchByCommand(bundleID, command);
        }
        logger_.error("launch rejected: app URL missing bundleID={}", {platform::pub(bundleID)});
        trace("REJECT bid=" + bundleID + " reason=no-app-url");
        return false;
    }
    if (bundleIDs_.contains(bundleID)) {
        trace("REJECT bid=" + bundleID + " reason=session-active");
        return false;
    }
    const auto target = quotedPath(AppLaunchTargetDecision::resolvedLocation(candidate->url));
    if (const auto running = runningNonRegularInstance(bundleID, candidate->declaresNoWindow)) {
        trace("REOPEN bid=" + bundleID + " pid=" + std::to_string(running->pid) + " policy=" +
              std::string(policyText(running)) + " target=" + target + " reason=running-non-regular");
        services_.workspace.openApplication(candidate->url, platform::OpenConfiguration{}, nullptr);
        return true;
    }
    begin({.bundleID = bundleID,
           .url = candidate->url,
           .target = target,
           .declaresNoWindow = candidate->declaresNoWindow});
    return true;
}

bool LaunchSessions::launchByCommand(const std::string& bundleID, const std::vector<std::string>& command) {
    if (bundleIDs_.contains(bundleID)) {
        trace("REJECT bid=" + bundleID + " reason=session-active");
        return false;
    }
    if (!services_.launcher->startDetached(command.front(), {command.begin() + 1, command.end()})) {
        logger_.error("launch failed: the command of bundleID={} did not start", {platform::pub(bundleID)});
        trace("REJECT bid=" + bundleID + " reason=command-failed");
        return false;
    }
    begin({.bundleID = bundleID, .url = {}, .target = quotedPath(command.front())});
    return true;
}

void LaunchSessions::begin(const Launch& launch) {
    const auto& bundleID = launch.bundleID;
    const auto startedAt = services_.clock.uptime();
    Session session;
    session.bundleID = bundleID;
    session.startedAt = startedAt;
    session.baselineRealWindows = realWindowIdentities(hooks_.published(), bundleID, std::nullopt);
    session.bundleDeclaresNoWindow = launch.declaresNoWindow;
    const auto tasks = session.tasks;
    const auto baselineCount = session.baselineRealWindows.size();
    const auto token = sessions_.insert(session, bundleID);
    // The registry hands the token out; the session keeps its own copy for the trace.
    session.token = token;
    sessions_.replaceValue(session, bundleID, token);
    republish();

    trace("START bid=" + bundleID + " token=" + std::to_string(token) + " t=" + seconds3(startedAt) +
          " baseline=" + std::to_string(baselineCount) + " target=" + launch.target +
          " createsNewApplicationInstance=0 allowsRunningApplicationSubstitution=0");

    const auto owner = lifetime_.token();
    auto evaluateLater = owner.guard([this, bundleID, token] { evaluate(bundleID, token, nullptr); });
    for (const auto checkpoint : kPolicyCheckpoints)
        tasks->push_back(
            services_.scheduler.after(startedAt + checkpoint - services_.clock.uptime(), evaluateLater));
    tasks->push_back(services_.scheduler.after(LaunchGateDecision::kTimeout, evaluateLater));

    // A program started from its command line has no open to wait for: its windows end the session.
    if (launch.url.empty())
        return;
    services_.workspace.openApplication(
        launch.url, platform::OpenConfiguration{},
        owner.guard([this, bundleID, token, target = launch.target](
                        std::expected<platform::RunningApplication, platform::WorkspaceError> result) {
            handleOpenCompletion(bundleID, token, target, result);
        }));
}

void LaunchSessions::handleOpenCompletion(
    const std::string& bundleID, Token token, const std::string& targetPath,
    const std::expected<platform::RunningApplication, platform::WorkspaceError>& result) {
    std::optional<platform::RunningApplication> app;
    if (result)
        app = *result;
    std::optional<platform::ProcessIdentity> identity;
    const auto& processes = services_.processes;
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

    auto session = sessions_.value(bundleID, token);
    if (!session) {
        trace("SUPERSEDED" + details);
        return;
    }
    if (app)
        session->app.emplace(services_.workspace, *app);
    session->processIdentity = identity;
    session->openFailed = !result;
    sessions_.replaceValue(*session, bundleID, token);
    if (!result) {
        logger_.error("openApplication failed bundleID={} error={}",
                      {platform::pub(bundleID), platform::pub(errorText(result.error()))});
    }
    trace("OPENED" + details);
    evaluate(bundleID, token, nullptr);
}

void LaunchSessions::evaluate(const std::string& bundleID, Token token, const VuzeSnapshot* snapshot) {
    const auto session = sessions_.value(bundleID, token);
    if (!session) {
        trace("SUPERSEDED bid=" + bundleID + " token=" + std::to_string(token));
        return;
    }
    const auto& processes = services_.processes;
    const auto elapsed = std::max(0.0, services_.clock.uptime() - session->startedAt);
    // The launched process's windows count whatever application they are shown as: a wrapper's program
    // that another entry names is still what the launch started.
    const auto launched =
        session->processIdentity ? std::optional(session->processIdentity->pid) : std::nullopt;
    const auto current = realWindowIdentities(snapshot ? *snapshot : hooks_.published(), bundleID, launched);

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
    for (const auto& other : services_.workspace.runningApplications(bundleID)) {
        if ((app && other.pid == app->pid) || other.activationPolicy != platform::ActivationPolicy::regular ||
            other.pid < 1 || !processes.isAlive(other.pid))
            continue;
        facts.otherRegularInstanceAlive = true;
        break;
    }
    const auto verdict = LaunchGateDecision::decide(facts, elapsed);
    if (hooks_.trace)
        traceEvaluation(*session, facts, verdict, elapsed);
    if (verdict.releaseReason)
        release(bundleID, token, *verdict.releaseReason, elapsed);
}

void LaunchSessions::traceEvaluation(const Session& session, const LaunchGateDecision::Facts& facts,
                                     const LaunchGateDecision::Verdict& verdict,
                                     platform::TimeInterval elapsed) {
    const auto app = session.app ? std::optional(session.app->latest()) : std::nullopt;
    const auto tri = [&](bool value) { return app ? flag(value) : std::string("-1"); };
    const auto classification =
        "fail=" + flag(facts.openFailed) + " win=" + flag(facts.realWindowAppeared) +
        " alive=" + tri(facts.processAlive.value_or(false)) + " gen=" + tri(facts.isSameProcess) +
        " policy=" + std::string(policyText(app)) + " fin=" + tri(facts.isFinishedLaunching) +
        " decl=" + tri(facts.bundleDeclaresNoWindow) + " other=" + flag(facts.otherRegularInstanceAlive) +
        " verdict=" +
        (verdict.isHold() ? "hold" : "release(" + std::string(reasonText(*verdict.releaseReason)) + ")");
    // An unchanged classification is written once per session.
    if (session.lastTraceClassification == classification)
        return;
    auto traced = session;
    traced.lastTraceClassification = classification;
    sessions_.replaceValue(traced, session.bundleID, session.token);
    trace("EVAL bid=" + session.bundleID + " token=" + std::to_string(session.token) +
          " el=" + seconds3(elapsed) + " " + classification);
}

void LaunchSessions::reevaluate(const VuzeSnapshot& snapshot) {
    for (const auto& session : sessions_.values())
        evaluate(session.bundleID, session.token, &snapshot);
}

void LaunchSessions::release(const std::string& bundleID, Token token, ReleaseReason reason,
                             platform::TimeInterval elapsed) {
    const auto removed = sessions_.removeValue(bundleID, token);
    if (!removed) {
        trace("SUPERSEDED bid=" + bundleID + " token=" + std::to_string(token));
        return;
    }
    removed->tasks->clear();
    republish();
    trace("RELEASE bid=" + bundleID + " token=" + std::to_string(token) + " el=" + seconds3(elapsed) +
          " reason=" + std::string(reasonText(reason)));
}

void LaunchSessions::cancelAll() {
    for (const auto& session : sessions_.removeAll())
        session.tasks->clear();
    republish();
}

} // namespace wrenfold
