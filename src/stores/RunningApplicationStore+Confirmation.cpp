// Confirming activation-policy changes and terminations before the running sets follow them.
#include "stores/RunningApplicationStore.h"

#include <array>

namespace wrenfold {

using platform::ActivationPolicy;
using platform::Pid;
using platform::RunningApplication;
namespace Sweep = RunningStateSweepDecision;

namespace {
// Checks at 0.2, 0.5, 1, 2, 4, 8, 12 and 20 s; then the re-check ends.
constexpr std::array<double, 8> kPolicyDelays{0.2, 0.3, 0.5, 1.0, 2.0, 4.0, 4.0, 8.0};
// Checks at 0.05, 0.15, 0.5, 1 and 2 s; then every 5 s for as long as the process answers.
constexpr std::array<double, 5> kTerminationDelays{0.05, 0.1, 0.35, 0.5, 1.0};
constexpr double kTerminationPollInterval = 5.0;

std::string pidText(Pid pid) {
    return std::to_string(pid);
}
} // namespace

void RunningApplicationStore::installPolicyObservation(const RunningApplication& application,
                                                       const ProcessIdentity& identity) {
    const Pid pid = identity.generation.pid;
    if (const auto existing = policyObservationsByPID_.find(pid);
        existing != policyObservationsByPID_.end() && existing->second.identity == identity) {
        return;
    }
    // Only changes after this point are delivered.
    auto observation = workspace_.observe(
        platform::WorkspaceEvent::activationPolicyDidChange,
        [this, instance = application.instance,
         identity](const platform::WorkspaceNotification& notification) {
            if (!notification.application || notification.application->pid != identity.generation.pid ||
                notification.application->instance != instance) {
                return;
            }
            postTask([application = *notification.application, identity](RunningApplicationStore& store) {
                store.handlePolicyChange(application, identity);
            });
        });
    policyObservationsByPID_.insert_or_assign(pid, PolicyObservation{identity, std::move(observation)});
}

void RunningApplicationStore::handlePolicyChange(const RunningApplication& reported,
                                                 const ProcessIdentity& identity) {
    const Pid pid = identity.generation.pid;
    const auto record = processesByPID_.find(pid);
    if (!isStarted_ || record == processesByPID_.end() || record->second.identity != identity)
        return;
    const auto application = current(reported);
    const auto generation = generationProvider_(pid);
    std::map<Pid, Sweep::Observation> observed;
    if (generation && application.bundleIdentifier && !application.bundleIdentifier->empty()) {
        const bool regular = application.activationPolicy == ActivationPolicy::regular;
        if (!regular) {
            logger_.info("policy left .regular: pid={} {}, confirming before dropping the running dot",
                         {platform::pub(pidText(pid)), platform::pub(*application.bundleIdentifier)});
        }
        observed.emplace(pid,
                         Sweep::Observation{*generation, *application.bundleIdentifier, application.isHidden,
                                            regular ? Sweep::ActivationPolicy::regular
                                                    : Sweep::ActivationPolicy::nonRegular});
    }
    const std::map<Pid, Sweep::Tracked> tracked{
        {pid, Sweep::Tracked{identity.generation, record->second.bundleID, record->second.isHidden}}};
    const std::map<Pid, std::optional<Generation>> currentGenerations{{pid, generation}};
    applySweepResult(Sweep::removals(tracked, observed, currentGenerations), {{pid, application}});
}

void RunningApplicationStore::schedulePolicyRecheck(const RunningApplication& application,
                                                    const ProcessIdentity& identity,
                                                    bool removeTrackedOnNextNonRegularConfirmation) {
    const Pid pid = identity.generation.pid;
    if (!removeTrackedOnNextNonRegularConfirmation)
        cancelTerminationRecheck(pid, std::nullopt);
    if (const auto existing = policyRechecksByPID_.find(pid);
        existing != policyRechecksByPID_.end() && existing->second.identity == identity) {
        // Keeps its token and its place in the schedule; the flag only ever turns on here.
        existing->second.application = application;
        existing->second.removeTrackedOnNextNonRegularConfirmation |=
            removeTrackedOnNextNonRegularConfirmation;
        return;
    }
    cancelPolicyRecheck(pid, std::nullopt);
    const Token token = nextToken_++;
    policyRechecksByPID_.insert_or_assign(
        pid, PolicyRecheck{identity, token, application, removeTrackedOnNextNonRegularConfirmation, {}});
    schedulePolicyStep(identity, token, 0);
}

void RunningApplicationStore::schedulePolicyStep(const ProcessIdentity& identity, Token token,
                                                 std::size_t step) {
    const Pid pid = identity.generation.pid;
    const auto entry = policyRechecksByPID_.find(pid);
    if (entry == policyRechecksByPID_.end() || entry->second.token != token)
        return;
    entry->second.task =
        scheduler_.after(kPolicyDelays[step], [owner = lifetime_.token(), this, identity, token, step] {
            if (!owner.isAlive() || !runPolicyRecheckStep(identity, token))
                return;
            if (step + 1 < kPolicyDelays.size())
                schedulePolicyStep(identity, token, step + 1);
            else
                cancelPolicyRecheck(identity.generation.pid, token);
        });
}

bool RunningApplicationStore::runPolicyRecheckStep(const ProcessIdentity& identity, Token token) {
    const Pid pid = identity.generation.pid;
    const auto entry = policyRechecksByPID_.find(pid);
    const auto end = [&] {
        cancelPolicyRecheck(pid, token);
        return false;
    };
    if (!isStarted_ || entry == policyRechecksByPID_.end() || entry->second.token != token ||
        entry->second.identity != identity || generationProvider_(pid) != identity.generation) {
        return end();
    }
    const auto application = current(entry->second.application);
    if (application.pid != pid || application.bundleIdentifier != identity.bundleID)
        return end();
    if (application.activationPolicy != ActivationPolicy::regular) {
        if (entry->second.removeTrackedOnNextNonRegularConfirmation) {
            confirmNonRegularDrop(pid, identity.generation, identity.bundleID);
            if (const auto still = policyRechecksByPID_.find(pid);
                still != policyRechecksByPID_.end() && still->second.token == token) {
                still->second.removeTrackedOnNextNonRegularConfirmation = false;
            }
        }
        return true;
    }
    const bool recorded = trackRegularApplication(application, identity);
    cancelPolicyRecheck(pid, token);
    if (recorded)
        publishRunningSets();
    return false;
}

void RunningApplicationStore::confirmNonRegularDrop(Pid pid, const Generation& generation,
                                                    const std::string& bundleID) {
    const auto record = processesByPID_.find(pid);
    if (record == processesByPID_.end() || record->second.identity.generation != generation ||
        record->second.bundleID != bundleID) {
        return;
    }
    processesByPID_.erase(record);
    logger_.info("non-regular confirmed: pid={} {} dropped from the running projection",
                 {platform::pub(pidText(pid)), platform::pub(bundleID)});
    publishRunningSets();
}

void RunningApplicationStore::cancelPolicyRecheck(Pid pid, std::optional<Token> token) {
    const auto entry = policyRechecksByPID_.find(pid);
    if (entry != policyRechecksByPID_.end() && (!token || entry->second.token == *token))
        policyRechecksByPID_.erase(entry); // its task handle goes with it
}

void RunningApplicationStore::scheduleTerminationRecheck(Pid pid, const Generation& generation) {
    if (const auto existing = terminationRechecksByPID_.find(pid);
        existing != terminationRechecksByPID_.end() && existing->second.generation == generation) {
        return;
    }
    cancelTerminationRecheck(pid, std::nullopt);
    const Token token = nextToken_++;
    terminationRechecksByPID_.insert_or_assign(pid, TerminationRecheck{generation, token, {}});
    scheduleTerminationStep(pid, generation, token, 0);
}

void RunningApplicationStore::scheduleTerminationStep(Pid pid, const Generation& generation, Token token,
                                                      std::size_t step) {
    const auto entry = terminationRechecksByPID_.find(pid);
    if (entry == terminationRechecksByPID_.end() || entry->second.token != token)
        return;
    const double delay =
        step < kTerminationDelays.size() ? kTerminationDelays[step] : kTerminationPollInterval;
    entry->second.task =
        scheduler_.after(delay, [owner = lifetime_.token(), this, pid, generation, token, step] {
            if (owner.isAlive() && runTerminationRecheckStep(pid, generation, token))
                scheduleTerminationStep(pid, generation, token, step + 1);
        });
}

bool RunningApplicationStore::runTerminationRecheckStep(Pid pid, const Generation& generation, Token token) {
    const auto entry = terminationRechecksByPID_.find(pid);
    if (!isStarted_ || entry == terminationRechecksByPID_.end() || entry->second.token != token ||
        entry->second.generation != generation) {
        cancelTerminationRecheck(pid, token);
        return false;
    }
    if (generationProvider_(pid) == generation)
        return true;
    if (const auto record = processesByPID_.find(pid);
        record != processesByPID_.end() && record->second.identity.generation == generation) {
        processesByPID_.erase(record);
        publishRunningSets();
    }
    cancelTerminationRecheck(pid, token);
    return false;
}

void RunningApplicationStore::cancelTerminationRecheck(Pid pid, std::optional<Token> token) {
    const auto entry = terminationRechecksByPID_.find(pid);
    if (entry != terminationRechecksByPID_.end() && (!token || entry->second.token == *token))
        terminationRechecksByPID_.erase(entry);
}

void RunningApplicationStore::cancelAllPolicyRechecks() {
    const auto taken = std::exchange(policyRechecksByPID_, {});
}

void RunningApplicationStore::cancelAllTerminationRechecks() {
    const auto taken = std::exchange(terminationRechecksByPID_, {});
}

} // namespace wrenfold
