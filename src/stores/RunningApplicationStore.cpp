#include "stores/RunningApplicationStore.h"

#include "platform/SessionEvents.h"

#include "platform/Clock.h"
#include "platform/Processes.h"

#include <algorithm>

namespace wrenfold {

using platform::ActivationPolicy;
using platform::Pid;
using platform::RunningApplication;
using platform::WorkspaceEvent;
using platform::WorkspaceNotification;
namespace Sweep = RunningStateSweepDecision;

namespace {
constexpr double kSweepWindow = 2.0;

bool isRegular(const RunningApplication& application) {
    return application.activationPolicy == ActivationPolicy::regular;
}
} // namespace

RunningApplicationStore::RunningApplicationStore(platform::Workspace& workspace,
                                                 platform::Scheduler& scheduler, const platform::Clock& clock,
                                                 platform::SystemLog& log,
                                                 GenerationProvider generationProvider,
                                                 ObservationProvider workspaceObservationProvider,
                                                 QObject* parent)
    : QObject(parent), workspace_(workspace), scheduler_(scheduler), clock_(clock),
      generationProvider_(std::move(generationProvider)),
      workspaceObservationProvider_(std::move(workspaceObservationProvider)), logger_(log, "running-state") {}

// Dropping the tables, handles and observations cancels every task and removes every observer; nothing is
// published.
RunningApplicationStore::~RunningApplicationStore() = default;

RunningApplicationStore::GenerationProvider
RunningApplicationStore::liveGenerationProvider(const platform::Processes& processes) {
    return [&processes](Pid pid) -> std::optional<Generation> {
        if (pid <= 0 || !processes.isAlive(pid))
            return std::nullopt;
        const auto startTime = processes.startTime(pid);
        if (!startTime)
            return std::nullopt;
        return Generation{pid, startTime->seconds, startTime->microseconds};
    };
}

std::optional<RunningApplicationStore::ProcessIdentity>
RunningApplicationStore::processIdentity(const RunningApplication& application) const {
    if (!application.bundleIdentifier || application.bundleIdentifier->empty())
        return std::nullopt;
    const auto generation = generationProvider_(application.pid);
    if (!generation)
        return std::nullopt;
    return ProcessIdentity{*generation, *application.bundleIdentifier};
}

RunningApplication RunningApplicationStore::current(const RunningApplication& application) const {
    const auto live = workspace_.runningApplication(application.pid);
    return live && live->instance == application.instance ? *live : application;
}

void RunningApplicationStore::postTask(std::function<void(RunningApplicationStore&)> work) {
    scheduler_.post(lifetime_.token(), [this, work = std::move(work)] { work(*this); });
}

bool RunningApplicationStore::trackRegularApplication(const RunningApplication& application,
                                                      const std::optional<ProcessIdentity>& expected) {
    const auto identity = isRegular(application) ? processIdentity(application) : std::nullopt;
    if (!identity || (expected && *identity != *expected))
        return false;
    // Replaces a record of an earlier process with this pid.
    cancelTerminationRecheck(application.pid, std::nullopt);
    processesByPID_.insert_or_assign(application.pid,
                                     ProcessState{*identity, identity->bundleID, application.isHidden});
    installPolicyObservation(application, *identity);
    return true;
}

bool RunningApplicationStore::dropTrackedProcessIfGenerationDiffers(Pid pid, const Generation& generation) {
    const auto it = processesByPID_.find(pid);
    if (it == processesByPID_.end() || it->second.identity.generation == generation)
        return false;
    processesByPID_.erase(it);
    return true;
}

void RunningApplicationStore::publishRunningSets() {
    std::erase_if(policyObservationsByPID_, [&](const auto& entry) {
        const auto record = processesByPID_.find(entry.first);
        return record == processesByPID_.end() || record->second.identity != entry.second.identity;
    });
    std::set<std::string> running;
    std::set<std::string> visible;
    for (const auto& [pid, state] : processesByPID_) {
        running.insert(state.bundleID);
        if (!state.isHidden)
            visible.insert(state.bundleID);
    }
    std::set<std::string> hidden;
    std::ranges::set_difference(running, visible, std::inserter(hidden, hidden.end()));
    if (running != runningBundleIDs_) {
        runningBundleIDs_ = std::move(running);
        Q_EMIT runningBundleIDsChanged();
    }
    if (hidden != hiddenBundleIDs_) {
        hiddenBundleIDs_ = std::move(hidden);
        Q_EMIT hiddenBundleIDsChanged();
    }
}

void RunningApplicationStore::start() {
    if (isStarted_)
        return;
    isStarted_ = true;
    using Handler = void (*)(RunningApplicationStore&, const RunningApplication&);
    const std::pair<WorkspaceEvent, Handler> applicationEvents[] = {
        {WorkspaceEvent::didLaunchApplication,
         [](RunningApplicationStore& store, const RunningApplication& application) {
             store.applicationDidLaunchOrActivate(application);
             store.requestWorkspaceSweep(false);
         }},
        {WorkspaceEvent::didActivateApplication,
         [](RunningApplicationStore& store, const RunningApplication& application) {
             store.applicationDidLaunchOrActivate(application);
             store.requestWorkspaceSweep(false);
         }},
        {WorkspaceEvent::didTerminateApplication,
         [](RunningApplicationStore& store, const RunningApplication& application) {
             store.applicationDidTerminate(application);
             store.publishRunningSets();
             store.requestWorkspaceSweep(false);
         }},
        {WorkspaceEvent::didHideApplication,
         [](RunningApplicationStore& store, const RunningApplication& application) {
             store.updateHiddenState(application, true);
             store.publishRunningSets();
         }},
        {WorkspaceEvent::didUnhideApplication,
         [](RunningApplicationStore& store, const RunningApplication& application) {
             store.updateHiddenState(application, false);
             store.publishRunningSets();
         }},
    };
    for (const auto& [event, handler] : applicationEvents) {
        observers_.push_back(
            workspace_.observe(event, [this, handler](const WorkspaceNotification& notification) {
                if (!notification.application)
                    return;
                postTask([handler, application = *notification.application](RunningApplicationStore& store) {
                    if (store.isStarted_)
                        handler(store, application);
                });
            }));
    }
    for (const auto event : {WorkspaceEvent::didWake, WorkspaceEvent::sessionDidBecomeActive}) {
        observers_.push_back(workspace_.observe(event, [this](const WorkspaceNotification&) {
            postTask([](RunningApplicationStore& store) { store.requestWorkspaceSweep(true); });
        }));
    }
    if (sessionEvents_) {
        observers_.push_back(sessionEvents_->observe([this](platform::SessionEvent event) {
            if (event != platform::SessionEvent::sessionDidResignActive)
                postTask([](RunningApplicationStore& store) { store.requestWorkspaceSweep(true); });
        }));
    }
    if (workspaceObservationProvider_)
        applySweep();
    else
        sweepWorkspace();
}

void RunningApplicationStore::applicationDidLaunchOrActivate(const RunningApplication& application) {
    if (trackRegularApplication(application, std::nullopt)) {
        cancelPolicyRecheck(application.pid, std::nullopt);
        publishRunningSets();
        return;
    }
    if (isRegular(application))
        return;
    const auto identity = processIdentity(application);
    if (!identity)
        return;
    const bool dropped =
        dropTrackedProcessIfGenerationDiffers(identity->generation.pid, identity->generation);
    // Watches for the application turning regular.
    schedulePolicyRecheck(application, *identity, false);
    if (dropped)
        publishRunningSets();
}

void RunningApplicationStore::applicationDidTerminate(const RunningApplication& application) {
    const Pid pid = application.pid;
    const auto generation = generationProvider_(pid);
    if (!generation) {
        processesByPID_.erase(pid);
        cancelPolicyRecheck(pid, std::nullopt);
        cancelTerminationRecheck(pid, std::nullopt);
        return;
    }
    dropTrackedProcessIfGenerationDiffers(pid, *generation);
    if (const auto recheck = policyRechecksByPID_.find(pid); recheck != policyRechecksByPID_.end()) {
        const auto& watched = recheck->second;
        if (watched.identity.generation != *generation ||
            watched.application.instance == application.instance)
            cancelPolicyRecheck(pid, std::nullopt);
    }
    if (processesByPID_.contains(pid))
        scheduleTerminationRecheck(pid, *generation); // kept until polling proves the process gone
    else
        cancelTerminationRecheck(pid, std::nullopt);
}

void RunningApplicationStore::updateHiddenState(const RunningApplication& application, bool isHidden) {
    const Pid pid = application.pid;
    const auto identity = isRegular(application) ? processIdentity(application) : std::nullopt;
    if (!identity) {
        processesByPID_.erase(pid);
        return;
    }
    if (const auto record = processesByPID_.find(pid); record != processesByPID_.end()) {
        if (record->second.identity == *identity)
            record->second.isHidden = isHidden;
        return;
    }
    processesByPID_.emplace(pid, ProcessState{*identity, identity->bundleID, isHidden});
    installPolicyObservation(application, *identity);
}

void RunningApplicationStore::sweepWorkspace() {
    processesByPID_.clear();
    for (const auto& application : workspace_.runningApplications()) {
        const auto identity = processIdentity(application);
        if (!identity)
            continue;
        if (isRegular(application)) {
            cancelTerminationRecheck(application.pid, std::nullopt);
            processesByPID_.insert_or_assign(
                application.pid, ProcessState{*identity, identity->bundleID, application.isHidden});
            installPolicyObservation(application, *identity);
            cancelPolicyRecheck(application.pid, std::nullopt);
        } else {
            schedulePolicyRecheck(application, *identity, false);
        }
    }
    publishRunningSets();
}

void RunningApplicationStore::requestWorkspaceSweep(bool immediate) {
    if (!isStarted_)
        return;
    const double now = clock_.uptime();
    if (!immediate && lastWorkspaceSweepAt_ && now - *lastWorkspaceSweepAt_ < kSweepWindow) {
        if (pendingWorkspaceSweepTask_.isActive())
            return;
        const double remaining = std::max(0.0, kSweepWindow - (now - *lastWorkspaceSweepAt_));
        pendingWorkspaceSweepTask_ = scheduler_.after(remaining, [owner = lifetime_.token(), this] {
            if (!owner.isAlive() || !isStarted_)
                return;
            pendingWorkspaceSweepTask_ = {};
            applySweep();
        });
        return;
    }
    pendingWorkspaceSweepTask_ = {};
    applySweep();
}

void RunningApplicationStore::applySweep() {
    if (!isStarted_)
        return;
    lastWorkspaceSweepAt_ = clock_.uptime();
    std::map<Pid, RunningApplication> applications;
    std::vector<Sweep::Observation> observations;
    if (workspaceObservationProvider_) {
        observations = workspaceObservationProvider_();
    } else {
        for (const auto& application : workspace_.runningApplications()) {
            applications.emplace(application.pid, application);
            const auto identity = processIdentity(application);
            if (!identity)
                continue;
            observations.push_back({identity->generation, identity->bundleID, application.isHidden,
                                    isRegular(application) ? Sweep::ActivationPolicy::regular
                                                           : Sweep::ActivationPolicy::nonRegular});
        }
    }
    std::map<Pid, Sweep::Observation> observed;
    std::map<Pid, std::optional<Generation>> currentGenerations;
    for (const auto& observation : observations) {
        if (observed.emplace(observation.generation.pid, observation).second)
            currentGenerations.emplace(observation.generation.pid, observation.generation);
    }
    std::map<Pid, Sweep::Tracked> tracked;
    for (const auto& [pid, state] : processesByPID_) {
        tracked.emplace(pid, Sweep::Tracked{state.identity.generation, state.bundleID, state.isHidden});
        if (!observed.contains(pid))
            currentGenerations.emplace(pid, generationProvider_(pid));
    }
    applySweepResult(Sweep::removals(tracked, observed, currentGenerations), applications);
}

void RunningApplicationStore::applySweepResult(const Sweep::Result& result,
                                               const std::map<Pid, RunningApplication>& applications) {
    for (const auto& removal : result.removals) {
        const auto record = processesByPID_.find(removal.pid);
        if (record == processesByPID_.end() || record->second.identity.generation != removal.generation)
            continue;
        processesByPID_.erase(record);
        cancelPolicyRecheck(removal.pid, std::nullopt);
        cancelTerminationRecheck(removal.pid, std::nullopt);
    }
    for (const auto& observation : result.regular) {
        const Pid pid = observation.generation.pid;
        cancelPolicyRecheck(pid, std::nullopt);
        const ProcessIdentity identity{observation.generation, observation.bundleID};
        processesByPID_.insert_or_assign(pid,
                                         ProcessState{identity, observation.bundleID, observation.isHidden});
        if (const auto application = applications.find(pid); application != applications.end())
            installPolicyObservation(application->second, identity);
    }
    for (const auto& observation : result.leftRegular) {
        // The record stays until the re-check confirms the change.
        if (const auto application = applications.find(observation.generation.pid);
            application != applications.end())
            schedulePolicyRecheck(application->second, {observation.generation, observation.bundleID}, true);
    }
    publishRunningSets();
}

void RunningApplicationStore::stop() {
    if (!isStarted_)
        return;
    isStarted_ = false;
    observers_.clear();
    cancelAllPolicyRechecks();
    cancelAllTerminationRechecks();
    pendingWorkspaceSweepTask_ = {};
    lastWorkspaceSweepAt_.reset();
    processesByPID_.clear();
    publishRunningSets();
}

} // namespace wrenfold
