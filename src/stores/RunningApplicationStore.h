#pragma once

#include "model/RunningStateSweepDecision.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Processes;
class SessionEvents;
} // namespace platform

// Which bundles have a running regular application, and which of them have every process hidden. Follows
// the workspace's notifications and reconciles with its application list in throttled sweeps. A process is
// known by its pid together with its start time, so a reused pid is never taken for the old process. Two
// confirmations guard against single sightings: a tracked process that leaves the regular policy is dropped
// only once a re-check confirms it, and a process still answering after its termination notification stays
// until polling proves it gone. Main thread only.
class RunningApplicationStore final : public QObject {
    Q_OBJECT

public:
    using Generation = RunningStateSweepDecision::Generation;
    // Whether a process lives, and which process it is; nothing when it is gone.
    using GenerationProvider = std::function<std::optional<Generation>(platform::Pid)>;
    // Stands in for the workspace's application list in sweeps (no applications are known then).
    using ObservationProvider = std::function<std::vector<RunningStateSweepDecision::Observation>()>;

    RunningApplicationStore(platform::Workspace& workspace, platform::Scheduler& scheduler,
                            const platform::Clock& clock, platform::SystemLog& log,
                            GenerationProvider generationProvider,
                            ObservationProvider workspaceObservationProvider = {}, QObject* parent = nullptr);
    ~RunningApplicationStore() override;

    // Signal 0 (only "no such process" means gone), then the start time from the process table.
    static GenerationProvider liveGenerationProvider(const platform::Processes& processes);

    const std::set<std::string>& runningBundleIDs() const { return runningBundleIDs_; }
    const std::set<std::string>& hiddenBundleIDs() const { return hiddenBundleIDs_; }

    // Also sweeps at once on the session manager's wakes and session activations, which this desktop's
    // workspace does not announce. Call before start.
    void followSession(platform::SessionEvents& events) { sessionEvents_ = &events; }
    // Registers the workspace observers and rebuilds the table from the running applications.
    void start();
    // Stops following the workspace, ends every re-check and empties both sets.
    void stop();

Q_SIGNALS:
    void runningBundleIDsChanged();
    void hiddenBundleIDsChanged();

private:
    using Token = std::uint64_t;

    struct ProcessIdentity {
        Generation generation;
        std::string bundleID;
        bool operator==(const ProcessIdentity&) const = default;
    };
    struct ProcessState {
        ProcessIdentity identity;
        std::string bundleID;
        bool isHidden = false;
    };
    struct PolicyObservation {
        ProcessIdentity identity;
        platform::WorkspaceObservation observation;
    };
    struct PolicyRecheck {
        ProcessIdentity identity;
        Token token = 0;
        platform::RunningApplication application;
        bool removeTrackedOnNextNonRegularConfirmation = false;
        platform::TimerHandle task;
    };
    struct TerminationRecheck {
        Generation generation;
        Token token = 0;
        platform::TimerHandle task;
    };

    // ---- Tracking
    std::optional<ProcessIdentity> processIdentity(const platform::RunningApplication& application) const;
    bool trackRegularApplication(const platform::RunningApplication& application,
                                 const std::optional<ProcessIdentity>& expected);
    bool dropTrackedProcessIfGenerationDiffers(platform::Pid pid, const Generation& generation);
    void publishRunningSets();
    void sweepWorkspace();
    void applySweep();
    void requestWorkspaceSweep(bool immediate);
    void applySweepResult(const RunningStateSweepDecision::Result& result,
                          const std::map<platform::Pid, platform::RunningApplication>& applications);
    void applicationDidLaunchOrActivate(const platform::RunningApplication& application);
    void applicationDidTerminate(const platform::RunningApplication& application);
    void updateHiddenState(const platform::RunningApplication& application, bool isHidden);
    // The application as it reports itself now; its last report once it has gone.
    platform::RunningApplication current(const platform::RunningApplication& application) const;
    // Runs `work` on the main thread at the next turn, unless the store is gone by then.
    void postTask(std::function<void(RunningApplicationStore&)> work);

    // ---- Confirmations
    void installPolicyObservation(const platform::RunningApplication& application,
                                  const ProcessIdentity& identity);
    void handlePolicyChange(const platform::RunningApplication& application, const ProcessIdentity& identity);
    void schedulePolicyRecheck(const platform::RunningApplication& application,
                               const ProcessIdentity& identity,
                               bool removeTrackedOnNextNonRegularConfirmation);
    void schedulePolicyStep(const ProcessIdentity& identity, Token token, std::size_t step);
    bool runPolicyRecheckStep(const ProcessIdentity& identity, Token token);
    void confirmNonRegularDrop(platform::Pid pid, const Generation& generation, const std::string& bundleID);
    void cancelPolicyRecheck(platform::Pid pid, std::optional<Token> token);
    void scheduleTerminationRecheck(platform::Pid pid, const Generation& generation);
    void scheduleTerminationStep(platform::Pid pid, const Generation& generation, Token token,
                                 std::size_t step);
    bool runTerminationRecheckStep(platform::Pid pid, const Generation& generation, Token token);
    void cancelTerminationRecheck(platform::Pid pid, std::optional<Token> token);
    void cancelAllPolicyRechecks();
    void cancelAllTerminationRechecks();

    std::set<std::string> runningBundleIDs_;
    std::set<std::string> hiddenBundleIDs_;
    platform::Workspace& workspace_;
    platform::Scheduler& scheduler_;
    const platform::Clock& clock_;
    GenerationProvider generationProvider_;
    ObservationProvider workspaceObservationProvider_;
    std::map<platform::Pid, ProcessState> processesByPID_;
    std::map<platform::Pid, PolicyObservation> policyObservationsByPID_;
    std::map<platform::Pid, PolicyRecheck> policyRechecksByPID_;
    std::map<platform::Pid, TerminationRecheck> terminationRechecksByPID_;
    std::vector<platform::WorkspaceObservation> observers_;
    platform::SessionEvents* sessionEvents_ = nullptr;
    platform::TimerHandle pendingWorkspaceSweepTask_;
    std::optional<double> lastWorkspaceSweepAt_;
    bool isStarted_ = false;
    Token nextToken_ = 1;
    platform::Logger logger_;
    // Tasks hold it weakly, so that they do nothing once the store is gone.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
