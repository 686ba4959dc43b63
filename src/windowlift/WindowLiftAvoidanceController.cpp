#include "windowlift/WindowLiftAvoidanceController.h"

#include "model/EnvironmentSwitch.h"
#include "model/WindowDisplayAttribution.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/WindowServer.h"
#include "windowlift/FrontmostWindowGeometryObserver.h"

#include <algorithm>
#include <cstdio>

namespace wrenfold {

using platform::pub;
namespace wla = WindowLiftAvoidance;

namespace {
constexpr double kBusyInterval = 0.2;
constexpr double kIdleInterval = 1.0;
// About the on-screen windows a scan lists in a couple of milliseconds.
constexpr std::size_t kInlineScanWindowLimit = 2000;

std::string fixed(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}
} // namespace

WindowLiftAvoidanceController::WindowLiftAvoidanceController(Services services,
                                                             std::weak_ptr<WindowLiftAvoidanceHost> host,
                                                             std::function<bool()> isTrustedProbe)
    : clock_(services.clock), scheduler_(services.scheduler), systemLog_(services.log),
      environment_(services.environment), accessibility_(services.accessibility),
      windowServer_(services.windowServer), workspace_(services.workspace), displays_(services.displays),
      processes_(services.processes), pointer_(services.pointer), issueLog_(services.issueLog),
      host_(std::move(host)), isTrustedProbe_(std::move(isTrustedProbe)),
      logger_(services.log, "WindowLiftAvoidance"), reader_(services.accessibility, services.clock),
      scanQueue_(services.queues.make(std::string(platform::kSubsystem) + ".window-lift-scan",
                                      platform::QueueKind::serial,
                                      platform::QualityOfService::userInitiated)),
      writeQueue_(services.queues.make(std::string(platform::kSubsystem) + ".window-lift",
                                       platform::QueueKind::concurrent,
                                       platform::QualityOfService::userInitiated)),
      registrationQueue_(services.queues.make(
          std::string(platform::kSubsystem) + ".frontmost-ax-registration", platform::QueueKind::serial)) {}

WindowLiftAvoidanceController::~WindowLiftAvoidanceController() {
    stop();
    // Nothing that comes back from the queues reaches a controller that has gone.
    lifetime_.end();
}

double WindowLiftAvoidanceController::now() const {
    return clock_.uptime();
}

std::vector<WindowLiftAvoidanceContext> WindowLiftAvoidanceController::currentContexts() const {
    const auto host = host_.lock();
    return host ? host->windowLiftAvoidanceContexts() : std::vector<WindowLiftAvoidanceContext>{};
}

bool WindowLiftAvoidanceController::containsContext(const std::vector<WindowLiftAvoidanceContext>& contexts,
                                                    const WindowLiftAvoidanceContext& context) const {
    return std::ranges::find(contexts, context) != contexts.end();
}

bool WindowLiftAvoidanceController::isApplicationActive(platform::Pid pid) const {
    const auto app = workspace_.runningApplication(pid);
    return app && app->isActive && !app->isTerminated;
}

void WindowLiftAvoidanceController::MainHop::operator()(std::function<void()> work) const {
    scheduler.post(alive, std::move(work));
}

void WindowLiftAvoidanceController::logKeyed(platform::LogLevel level, std::string_view format,
                                             const WindowKey& key,
                                             std::initializer_list<platform::LogArg> more) const {
    std::vector<platform::LogArg> args{pub(std::to_string(key.pid)), pub(std::to_string(key.windowNumber))};
    args.insert(args.end(), more.begin(), more.end());
    systemLog_.write(platform::LogMessage{level, logger_.category(), std::string(format), std::move(args)});
}

// ---- Lifecycle

void WindowLiftAvoidanceController::start(const platform::Environment& environment) {
    if (isEnabled_ || !isEnabledBySetting)
        return;
    if (!wrenfold::isEnabled(EnvironmentSwitch::windowLift, environment)) {
        logger_.info("window lift disabled by VUZE_WINDOW_LIFT=0");
        return;
    }
    isEnabled_ = true;
    usesAnimatedLift_ = wrenfold::isEnabled(EnvironmentSwitch::windowLiftAnim, environment);
    includesTiles_ = wrenfold::isEnabled(EnvironmentSwitch::windowLiftTiles, environment);
    traceEnabled_ = wrenfold::isEnabled(EnvironmentSwitch::windowLiftTrace, environment);
    // The user frames' walk starts afresh: stop cleared its memories, and the switches are among its inputs.
    lastUserFrameWalk_.reset();
    periodicPollCount_ = eventPollCount_ = trailingEventPollCount_ = 0;
    installWorkspaceObservers();
    geometryObserver_ =
        std::make_unique<FrontmostWindowGeometryObserver>(accessibility_, scheduler_, registrationQueue_);
    geometryObserver_->onEvent = [this](FrontmostWindowGeometryObserver::Event) { requestEventPoll(); };
    geometryObserver_->observe(workspace_.frontmostPid());
    updatePollCadence();
    scan();
    if (traceEnabled_) {
        logger_.info("window lift trace started animated={} tiles={}",
                     {pub(usesAnimatedLift_ ? "1" : "0"), pub(includesTiles_ ? "1" : "0")});
    }
}

void WindowLiftAvoidanceController::installWorkspaceObservers() {
    const auto handler = [this](void (WindowLiftAvoidanceController::*handle)(std::optional<platform::Pid>)) {
        return [this, handle](const platform::WorkspaceNotification& notification) {
            const auto pid =
                notification.application ? std::optional(notification.application->pid) : std::nullopt;
            postToMain([this, handle, pid] { (this->*handle)(pid); });
        };
    };
    workspaceObservers_.push_back(
        workspace_.observe(platform::WorkspaceEvent::didActivateApplication,
                           handler(&WindowLiftAvoidanceController::applicationActivated)));
    workspaceObservers_.push_back(
        workspace_.observe(platform::WorkspaceEvent::didTerminateApplication,
                           handler(&WindowLiftAvoidanceController::handleApplicationTerminated)));
}

// Steps shared by stop and freeze: timers, scans, the probe, the frontmost observer and the workspace
// observers.
void WindowLiftAvoidanceController::haltObservation() {
    isEnabled_ = false;
    pollTimer_.cancel();
    pollTimerInterval_.reset();
    stopEventPoll();
    ++scanGeneration_;
    if (scanTask_)
        scanTask_->cancel();
    scanTask_.reset();
    scanInFlight_ = false;
    stopTrackedProbe();
    if (geometryObserver_)
        geometryObserver_->stop();
    geometryObserver_.reset();
    workspaceObservers_.clear();
}

void WindowLiftAvoidanceController::stop() {
    if (!isEnabled_ && !pollTimer_.isActive() && !geometryObserver_ && states_.empty() &&
        pendingRestorations_.empty() && !isPermissionFrozen_) {
        return;
    }
    logPollSummary("stop");
    // Stopping puts windows back even while frozen (at quit, or when the setting goes off): the writes parked
    // by the freeze are waited for first, so that none of them lands after the put-back.
    std::vector<LiftTaskRef> parked;
    if (isPermissionFrozen_) {
        ++freezeGeneration_;
        parked = std::exchange(pendingDrains_, {});
        isPermissionFrozen_ = false;
    }
    haltObservation();
    restoreAll(std::move(parked));
    lastContexts_.clear();
    sessionContexts_.clear();
    userFrames_.clear();
    lastDoubleClick_.reset();
}

void WindowLiftAvoidanceController::freeze(std::string_view reason) {
    if (isPermissionFrozen_)
        return;
    isPermissionFrozen_ = true;
    ++freezeGeneration_;
    haltObservation();
    for (auto& [key, task] : writeTasks_) {
        task->cancel();
        pendingDrains_.push_back(task);
    }
    for (auto& [key, tasks] : writeDrainTasks_)
        pendingDrains_.insert(pendingDrains_.end(), tasks.begin(), tasks.end());
    writeTasks_.clear();
    writeDrainTasks_.clear();
    logger_.notice("lift frozen reason={} sessions={} pending={}",
                   {pub(std::string(reason)), pub(std::to_string(states_.size())),
                    pub(std::to_string(pendingRestorations_.size()))});
}

void WindowLiftAvoidanceController::unfreeze() {
    if (!isPermissionFrozen_)
        return;
    const auto generation = ++freezeGeneration_;
    afterAll(std::exchange(pendingDrains_, {}), [this, alive = lifetime_.token(), generation] {
        if (!alive.isAlive() || freezeGeneration_ != generation || !isPermissionFrozen_)
            return;
        isPermissionFrozen_ = false;
        clearWritesInterruptedByFreeze();
        start(environment_);
    });
}

void WindowLiftAvoidanceController::clearWritesInterruptedByFreeze() {
    std::vector<WindowKey> writing;
    for (const auto& [key, state] : states_) {
        if (std::holds_alternative<wla::WriteAttempt>(state))
            writing.push_back(key);
    }
    for (const auto& key : writing)
        clearSession(key, false, "permissionUnfreeze", ClearDisposition::suppress);
}

void WindowLiftAvoidanceController::restoreLiftedWindows(std::function<void()> completion) {
    ++freezeGeneration_;
    afterAll(std::exchange(pendingDrains_, {}),
             [this, alive = lifetime_.token(), completion = std::move(completion)]() mutable {
                 if (!alive.isAlive()) {
                     completion();
                     return;
                 }
                 isPermissionFrozen_ = false;
                 stop();
                 whenRestored(std::move(completion));
             });
}

void WindowLiftAvoidanceController::whenRestored(std::function<void()> completion) {
    if (!restoreTask_) {
        completion();
        return;
    }
    // A restore that schedules another is waited for too.
    restoreTask_->whenFinished(
        [this, alive = lifetime_.token(), completion = std::move(completion)]() mutable {
            if (alive.isAlive())
                whenRestored(std::move(completion));
            else
                completion();
        });
}

// ---- Sessions end here

void WindowLiftAvoidanceController::clearSession(const WindowKey& key, bool cancelWrite,
                                                 std::string_view reason, ClearDisposition disposition) {
    if (isPermissionFrozen_) {
        const auto task = writeTasks_.find(key);
        if (task == writeTasks_.end())
            return;
        if (cancelWrite)
            task->second->cancel();
        pendingDrains_.push_back(task->second);
        writeTasks_.erase(task);
        return;
    }
    if (const auto task = writeTasks_.find(key); task != writeTasks_.end()) {
        if (cancelWrite) {
            task->second->cancel();
            writeDrainTasks_[key].push_back(task->second);
        }
        // Not cancelled, the task runs on and its result is dropped.
        writeTasks_.erase(task);
    }
    auto& watermark = observationWatermarks_[key];
    watermark = std::max(watermark, nextGeneration_);
    validationGenerations_.erase(key);
    std::optional<SessionState> old;
    if (const auto it = states_.find(key); it != states_.end()) {
        old = it->second;
        states_.erase(it);
    }
    std::optional<ManagedFrames> frames;
    if (const auto it = managedFrames_.find(key); it != managedFrames_.end()) {
        frames = it->second;
        managedFrames_.erase(it);
    }
    if (frames && disposition == ClearDisposition::suppressWithDetour) {
        suppressedFrames_[key] = *frames;
        userEraSuppressedKeys_.erase(key);
        detourCarries_[key] = DetourCarry{old ? wla::standoffRoundsOf(*old) : 0, now()};
    } else if (frames && disposition != ClearDisposition::forget) {
        suppressedFrames_[key] = *frames;
        if (disposition == ClearDisposition::suppressUserEra)
            userEraSuppressedKeys_.insert(key);
        else
            userEraSuppressedKeys_.erase(key);
        detourCarries_.erase(key);
    } else {
        suppressedFrames_.erase(key);
        userEraSuppressedKeys_.erase(key);
        detourCarries_.erase(key);
    }
    lastTraceClassifications_.erase(key);
    if (traceEnabled_ && old)
        logKeyed(platform::LogLevel::info, "lift trace clear pid={} wid={} reason={}", key,
                 {pub(std::string(reason))});
    ensureTrackedProbe();
    updatePollCadence();
}

// ---- Cadence

void WindowLiftAvoidanceController::updatePollCadence() {
    if (!isEnabled_) {
        pollTimer_.cancel();
        pollTimerInterval_.reset();
        return;
    }
    const bool idle = states_.empty() && suppressedFrames_.empty() && !restoreTask_;
    const double interval = idle ? kIdleInterval : kBusyInterval;
    if (pollTimer_.isActive() && pollTimerInterval_ == interval)
        return;
    const auto old = pollTimerInterval_;
    if (traceEnabled_ && old)
        logger_.info("lift trace cadence from={} to={}", {pub(fixed(*old)), pub(fixed(interval))});
    stopEventPoll();
    pollTimer_ = scheduler_.every(interval, [this] {
        ++periodicPollCount_;
        scan();
    });
    pollTimerInterval_ = interval;
    // One prompt poll once the busy phase is over.
    if (old == kBusyInterval && interval == kIdleInterval)
        postToMain([this] { requestEventPoll(); });
}

void WindowLiftAvoidanceController::stopEventPoll() {
    eventPollTimer_.cancel();
    eventPollCoalescer_.reset();
}

void WindowLiftAvoidanceController::requestEventPoll() {
    if (!isEnabled_ || pollTimerInterval_ == kBusyInterval)
        return;
    applyEventPollDecision(eventPollCoalescer_.request(now(), scanInFlight_), false);
}

void WindowLiftAvoidanceController::applyEventPollDecision(wla::EventPollDecision decision, bool trailing) {
    switch (decision.kind) {
    case wla::EventPollDecision::Kind::wait:
        if (!eventPollTimer_.isActive())
            eventPollTimer_ =
                scheduler_.after(std::max(decision.delay, 0.0), [this] { eventPollTimerFired(); });
        return;
    case wla::EventPollDecision::Kind::run:
        eventPollTimer_.cancel();
        ++(trailing ? trailingEventPollCount_ : eventPollCount_);
        scan();
        return;
    case wla::EventPollDecision::Kind::idle:
        return;
    }
}

void WindowLiftAvoidanceController::eventPollTimerFired() {
    eventPollTimer_ = platform::TimerHandle();
    applyEventPollDecision(eventPollCoalescer_.drain(now(), scanInFlight_), true);
}

void WindowLiftAvoidanceController::requestTrailingEventPoll() {
    if (!isEnabled_ || pollTimerInterval_ == kBusyInterval)
        return;
    applyEventPollDecision(eventPollCoalescer_.drain(now(), false), true);
}

// ---- One poll

// A window server that answers from memory is read on this turn: the worker's wake-up costs more than a scan
// of an ordinary desktop. A list so long that its scan would hold up the main loop stays on the worker. The
// result is applied on a later turn either way.
bool WindowLiftAvoidanceController::listsOnThisTurn() const {
    return windowServer_.answersWithoutWaiting() && lastScanWindowCount_ <= kInlineScanWindowLimit;
}

void WindowLiftAvoidanceController::scan() {
    if (!isEnabled_ || isPermissionFrozen_)
        return;
    if (isTrustedProbe_ && !isTrustedProbe_()) {
        freeze("selfCheck");
        return;
    }
    const auto contexts = currentContexts();
    handleContextsChange(contexts);
    if (contexts.empty() || scanInFlight_ || restoreTask_)
        return;
    scanInFlight_ = true;
    const auto scanGeneration = ++scanGeneration_;
    const auto observationGeneration = ++nextGeneration_;
    const bool wantsLive = !states_.empty() || !suppressedFrames_.empty();
    LiftScanning::WindowKeySet sessionKeys;
    for (const auto& [key, state] : states_)
        sessionKeys.insert(key);
    auto task = std::make_shared<LiftTask>();
    scanTask_ = task;
    auto collect = [this, hop = mainHop(), task, contexts, ownPID = processes_.currentPid(), wantsLive,
                    tiles = includesTiles_, sessionKeys, scanGeneration, observationGeneration,
                    &server = windowServer_, lists = scanLists_] {
        auto snapshot = LiftScanning::collectScanSnapshot(server, *lists, contexts, ownPID, wantsLive, tiles,
                                                          sessionKeys);
        if (task->isCancelled())
            return;
        hop([this, snapshot = std::move(snapshot), contexts, scanGeneration, observationGeneration] {
            applyScanResults(snapshot, contexts, scanGeneration, observationGeneration);
        });
    };
    if (listsOnThisTurn())
        collect();
    else
        scanQueue_->async(std::move(collect));
}

void WindowLiftAvoidanceController::applyScanResults(const WindowLiftScanSnapshot& snapshot,
                                                     const std::vector<WindowLiftAvoidanceContext>& contexts,
                                                     std::uint64_t scanGeneration, std::uint64_t generation) {
    if (scanGeneration != scanGeneration_)
        return;
    scanTask_.reset();
    scanInFlight_ = false;
    lastScanWindowCount_ = snapshot.windowFrames->size();
    if (!isPermissionFrozen_ && currentContexts() == contexts && !restoreTask_) {
        if (snapshot.liveWindowKeys)
            pruneDeadWindows(*snapshot.liveWindowKeys, generation);
        const auto handled = observeSessionWindows(*snapshot.windowFrames, contexts, generation);
        updateUserFrames(snapshot.windowFrames, contexts);
        std::vector<platform::Rect> screens;
        for (const auto& context : contexts)
            screens.push_back(context.screenCGFrame);
        for (std::size_t k = 0; k < contexts.size(); ++k) {
            const auto candidate = snapshot.candidates.find(k);
            if (candidate == snapshot.candidates.end())
                continue;
            // A window straddling screens belongs to the one holding most of it.
            if (WindowDisplayAttribution::bestOverlapIndex(candidate->second.quartzFrame, screens) != k)
                continue;
            if (handled.contains(candidate->second.key))
                continue;
            if (observeCandidate(candidate->second, contexts[k], generation))
                break;
        }
    }
    requestTrailingEventPoll();
}

void WindowLiftAvoidanceController::logPollSummary(std::string_view reason) const {
    if (!traceEnabled_)
        return;
    logger_.info("lift trace poll-summary reason={} periodic={} event={} trailing={}",
                 {pub(std::string(reason)), pub(std::to_string(periodicPollCount_)),
                  pub(std::to_string(eventPollCount_)), pub(std::to_string(trailingEventPollCount_))});
}

} // namespace wrenfold
