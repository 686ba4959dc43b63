#pragma once

#include "accessibility/AXWindowReader.h"
#include "platform/Lifetime.h"
#include "platform/Processes.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "windowlift/LiftScanning.h"
#include "windowlift/LiftTask.h"
#include "windowlift/WindowLiftAvoidanceContext.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class DispatchQueue;
class DispatchQueues;
class Displays;
class Environment;
class PointerState;
class WindowServer;
} // namespace platform
class FrontmostWindowGeometryObserver;
class IssueLog;

// The frames of one window that window lift moved.
struct ManagedFrames {
    platform::Rect nativeAppKit;
    platform::Rect targetAppKit;
    platform::Rect nativeQuartz;
    platform::Rect targetQuartz;
    double primaryScreenHeight = 0;
    // A user frame to restore to instead of the native frame (a zoom toggle).
    std::optional<platform::Rect> userRestoreQuartz;
    bool operator==(const ManagedFrames&) const = default;
};

// Runs window lift: polls the window list, shortens the large window of another application that reaches down
// behind a strip so that its bottom edge rests 2 points above it, follows what the application and the user
// do with it afterwards, and puts every window back when it stops. The application starts it with the
// window-lift setting, freezes it while the Accessibility trust is uncertain and stops it at quit. Main
// thread only; the window-list reads, the writes and the restore run on queues and come back through the
// scheduler, where a generation decides whether the result is still wanted.
class WindowLiftAvoidanceController {
public:
    using WindowKey = WindowLiftAvoidance::WindowKey;
    using SessionState = WindowLiftAvoidance::SessionState;

    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        platform::SystemLog& log;
        const platform::Environment& environment;
        platform::Accessibility& accessibility;
        platform::WindowServer& windowServer;
        platform::Workspace& workspace;
        platform::Displays& displays;
        platform::Processes& processes;
        // Without a pointer no double-click is seen, so a zoom toggle is lifted again like any push back.
        const platform::PointerState* pointer = nullptr;
        // Without an issue log nothing is recorded when lifting is given up.
        IssueLog* issueLog = nullptr;
    };

    enum class ClearDisposition : std::uint8_t { suppress, suppressUserEra, forget, suppressWithDetour };

    WindowLiftAvoidanceController(Services services, std::weak_ptr<WindowLiftAvoidanceHost> host,
                                  std::function<bool()> isTrustedProbe);
    ~WindowLiftAvoidanceController();
    WindowLiftAvoidanceController(const WindowLiftAvoidanceController&) = delete;
    WindowLiftAvoidanceController& operator=(const WindowLiftAvoidanceController&) = delete;

    // ---- Lifecycle (the application and its permission recovery)
    void start(const platform::Environment& environment);
    // Stops lifting and puts every managed window back, also while frozen.
    void stop();
    // Trust became uncertain: lifting pauses and windows stay where they are.
    void freeze(std::string_view reason);
    void unfreeze();
    // Ends a freeze, stops, and calls `completion` once every window has been put back as far as lift can.
    void restoreLiftedWindows(std::function<void()> completion);
    // Calls `completion` once no restore task is left (at once when none runs).
    void whenRestored(std::function<void()> completion);

    bool isEnabledBySetting = false;
    bool isEnabled() const { return isEnabled_; }
    bool isPermissionFrozen() const { return isPermissionFrozen_; }
    bool hasRestoreTask() const { return restoreTask_ != nullptr; }

    // ---- Read for tests and diagnostics
    const std::map<WindowKey, SessionState>& states() const { return states_; }
    const std::map<WindowKey, ManagedFrames>& managedFrames() const { return managedFrames_; }
    const std::map<WindowKey, ManagedFrames>& suppressedFrames() const { return suppressedFrames_; }
    const std::map<WindowKey, ManagedFrames>& pendingRestorations() const { return pendingRestorations_; }
    const std::map<WindowKey, WindowLiftAvoidance::UserFrameMemory>& userFrames() const {
        return userFrames_;
    }
    std::optional<double> pollTimerInterval() const { return pollTimerInterval_; }
    bool hasTrackedProbe() const { return trackedProbeTimer_.isActive(); }
    bool usesAnimatedLift() const { return usesAnimatedLift_; }
    bool includesTiles() const { return includesTiles_; }
    std::uint64_t periodicPollCount() const { return periodicPollCount_; }
    std::uint64_t eventPollCount() const { return eventPollCount_; }
    std::uint64_t trailingEventPollCount() const { return trailingEventPollCount_; }

    // ---- Used across the controller's parts
    void clearSession(const WindowKey& key, bool cancelWrite, std::string_view reason,
                      ClearDisposition disposition);
    void requestEventPoll();
    void updatePollCadence();
    void scan();
    void stopTrackedProbe();

private:
    // Whether the scan and the tracked probe list the windows on the calling turn rather than on the scan
    // queue.
    bool listsOnThisTurn() const;
    struct DetourCarry {
        int standoffRounds = 0;
        double clearedAt = 0;
    };

    double now() const;
    std::vector<WindowLiftAvoidanceContext> currentContexts() const;
    bool containsContext(const std::vector<WindowLiftAvoidanceContext>& contexts,
                         const WindowLiftAvoidanceContext& context) const;
    bool isApplicationActive(platform::Pid pid) const;
    // Hands work back to the main thread from a queue; the work runs only while the controller lives. Queue
    // blocks capture this instead of the controller, and copies of what they read.
    struct MainHop {
        platform::Scheduler& scheduler;
        platform::LifetimeToken alive;
        void operator()(std::function<void()> work) const;
    };
    MainHop mainHop() const { return MainHop{scheduler_, lifetime_.token()}; }
    void postToMain(std::function<void()> work) const { mainHop()(std::move(work)); }
    void logKeyed(platform::LogLevel level, std::string_view format, const WindowKey& key,
                  std::initializer_list<platform::LogArg> more = {}) const;

    // Lifecycle and cadence (WindowLiftAvoidanceController.cpp)
    void haltObservation();
    void stopEventPoll();
    void installWorkspaceObservers();
    void applyEventPollDecision(WindowLiftAvoidance::EventPollDecision decision, bool trailing);
    void eventPollTimerFired();
    void requestTrailingEventPoll();
    void applyScanResults(const WindowLiftScanSnapshot& snapshot,
                          const std::vector<WindowLiftAvoidanceContext>& contexts,
                          std::uint64_t scanGeneration, std::uint64_t observationGeneration);
    void logPollSummary(std::string_view reason) const;
    void clearWritesInterruptedByFreeze();

    // Sessions and outcomes (+Sessions.cpp)
    void traceClassification(WindowLiftAvoidance::FrameClassification classification, const WindowKey& key);
    void applyReducerResult(const WindowLiftAvoidance::SessionTransition& transition,
                            const WindowLiftCGCandidate& candidate, const WindowLiftAvoidanceContext& context,
                            std::uint64_t generation);
    void transition(const SessionState& state, const WindowKey& key);
    void beginWrite(const WindowLiftCGCandidate& candidate, const WindowLiftAvoidanceContext& context,
                    std::uint64_t generation, bool isRelift, const platform::Rect& native,
                    const platform::Rect& target);
    bool isWriteCurrent(const WindowKey& key, std::uint64_t generation,
                        const WindowLiftAvoidanceContext& context);
    bool consumeValidationGeneration(const WindowKey& key, std::uint64_t generation,
                                     const WindowLiftAvoidanceContext& context);
    void handleOperationOutcome(const WindowKey& key, std::uint64_t generation,
                                const OperationOutcome& outcome);
    void logAnimationAnomalies(const std::vector<WriteAnomaly>& anomalies, const WindowKey& key,
                               bool asErrors) const;
    void reportLiftStopped(WindowLiftAvoidance::AbandonReason reason, const WindowKey& key);

    // Restoring (+Restore.cpp)
    // `parked`: tasks taken from a freeze, waited for like the cancelled writes.
    void restoreAll(std::vector<LiftTaskRef> parked = {});
    void scheduleRestore(std::vector<LiftTaskRef> after);
    void finishRestoredWindow(const WindowKey& key, const ManagedFrames& frames);
    void finishRestore(std::uint64_t generation, const std::set<WindowKey>& handled);
    void queueRestoration(const WindowKey& key, const ManagedFrames& frames);

    // User frames and zoom toggles (+UserFrames.cpp)
    void sampleDoubleClick();
    void sampleTitleBarZooms(double t);
    void recordDoubleClick(platform::Point location, double t);
    void updateUserFrames(const std::shared_ptr<const LiftScanning::WindowFrames>& windowFrames,
                          const std::vector<WindowLiftAvoidanceContext>& contexts);
    // One window's step of the walk; whether its memory is left waiting for its confirmation.
    bool rememberUserFrame(const WindowKey& key, const platform::Rect& quartz,
                           const std::vector<WindowLiftAvoidanceContext>& contexts,
                           const std::vector<platform::Rect>& screens, double t);
    bool detectUserZoomToggle(const WindowKey& key, const SessionState& state, const ManagedFrames& frames);
    void handleUserZoomToggle(const WindowKey& key, const ManagedFrames& frames,
                              const platform::Rect& userFrame);

    // Observation steps (+Observation.cpp)
    bool advanceObservationWatermark(const WindowKey& key, std::uint64_t generation);
    void applyTrackedProbe(const std::map<WindowKey, platform::Rect>& frames,
                           const std::vector<WindowLiftAvoidanceContext>& contexts,
                           std::uint64_t probeGeneration, std::uint64_t observationGeneration);
    bool observeSessionWindow(const WindowKey& key, const WindowLiftAvoidanceContext& context,
                              std::uint64_t observationGeneration, const platform::Rect& quartzFrame);
    bool observeCandidate(const WindowLiftCGCandidate& candidate, const WindowLiftAvoidanceContext& context,
                          std::uint64_t observationGeneration);
    void pruneDeadWindows(const std::set<WindowKey>& liveKeys, std::uint64_t generation);
    std::set<WindowKey> observeSessionWindows(const std::map<WindowKey, platform::Rect>& frames,
                                              const std::vector<WindowLiftAvoidanceContext>& contexts,
                                              std::uint64_t generation);

    // Events and the tracked probe (+Events.cpp)
    void applicationActivated(std::optional<platform::Pid> pid);
    void cancelWrites(std::optional<platform::Pid> exceptPID);
    void handleApplicationTerminated(std::optional<platform::Pid> pid);
    void handleContextsChange(const std::vector<WindowLiftAvoidanceContext>& contexts);
    void ensureTrackedProbe();
    void trackedProbeTick();

    platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    platform::SystemLog& systemLog_;
    const platform::Environment& environment_;
    platform::Accessibility& accessibility_;
    platform::WindowServer& windowServer_;
    platform::Workspace& workspace_;
    platform::Displays& displays_;
    platform::Processes& processes_;
    const platform::PointerState* pointer_;
    IssueLog* issueLog_;
    std::weak_ptr<WindowLiftAvoidanceHost> host_;
    std::function<bool()> isTrustedProbe_;
    platform::Logger logger_;
    AXWindowReader reader_;
    // Window-list reads of scans and probes; lift writes and restores; the frontmost observer's
    // registrations.
    std::shared_ptr<platform::DispatchQueue> scanQueue_;
    // The scans' window lists, kept while nothing changed; shared with a scan on the worker.
    std::shared_ptr<LiftScanning::ScanLists> scanLists_ = std::make_shared<LiftScanning::ScanLists>();
    std::shared_ptr<platform::DispatchQueue> writeQueue_;
    std::shared_ptr<platform::DispatchQueue> registrationQueue_;

    platform::TimerHandle pollTimer_;
    std::optional<double> pollTimerInterval_;
    platform::TimerHandle eventPollTimer_;
    WindowLiftAvoidance::EventPollCoalescer eventPollCoalescer_;
    LiftTaskRef scanTask_;
    platform::TimerHandle trackedProbeTimer_;
    LiftTaskRef trackedProbeTask_;
    LiftTaskRef restoreTask_;
    std::map<WindowKey, LiftTaskRef> writeTasks_;
    std::map<WindowKey, std::vector<LiftTaskRef>> writeDrainTasks_;
    std::vector<platform::WorkspaceObservation> workspaceObservers_;
    std::unique_ptr<FrontmostWindowGeometryObserver> geometryObserver_;
    std::map<WindowKey, SessionState> states_;
    std::map<WindowKey, ManagedFrames> managedFrames_;
    std::map<WindowKey, ManagedFrames> suppressedFrames_;
    std::set<WindowKey> userEraSuppressedKeys_;
    std::map<WindowKey, DetourCarry> detourCarries_;
    std::map<WindowKey, std::uint64_t> observationWatermarks_;
    std::map<WindowKey, std::uint64_t> validationGenerations_;
    std::map<WindowKey, WindowLiftAvoidance::FrameClassification> lastTraceClassifications_;
    std::vector<WindowLiftAvoidanceContext> lastContexts_;
    std::map<WindowKey, WindowLiftAvoidanceContext> sessionContexts_;
    std::map<WindowKey, WindowLiftAvoidance::UserFrameMemory> userFrames_;
    // What the last walk of the user frames read, and the memories it left waiting for their confirmation: a
    // walk over the same inputs can change only those, as time passes.
    struct UserFrameWalk {
        std::shared_ptr<const LiftScanning::WindowFrames> frames;
        std::vector<WindowLiftAvoidanceContext> contexts;
        std::set<WindowKey> heldKeys;
        std::vector<WindowKey> unconfirmed;
    };
    std::optional<UserFrameWalk> lastUserFrameWalk_;
    WindowLiftAvoidance::ClickCounterSampler clickSampler_;
    std::optional<WindowLiftAvoidance::DoubleClick> lastDoubleClick_;
    std::uint64_t nextGeneration_ = 0;
    std::uint64_t scanGeneration_ = 0;
    std::uint64_t trackedProbeGeneration_ = 0;
    std::uint64_t restoreGeneration_ = 0;
    bool scanInFlight_ = false;
    // The on-screen windows the last scan listed: whether the next one may run on the main thread.
    std::size_t lastScanWindowCount_ = 0;
    bool usesAnimatedLift_ = false;
    bool includesTiles_ = false;
    bool traceEnabled_ = false;
    std::uint64_t periodicPollCount_ = 0;
    std::uint64_t eventPollCount_ = 0;
    std::uint64_t trailingEventPollCount_ = 0;
    bool isEnabled_ = false;
    bool isPermissionFrozen_ = false;
    std::uint64_t freezeGeneration_ = 0;
    std::map<WindowKey, ManagedFrames> pendingRestorations_;
    std::map<WindowKey, platform::ProcessStartTime> pendingRestorationStartTimes_;
    std::vector<LiftTaskRef> pendingDrains_;
    // Results that come back from the queues reach the controller only while this lives.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
