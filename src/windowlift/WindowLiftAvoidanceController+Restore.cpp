#include "windowlift/WindowLiftAvoidanceController.h"

#include "platform/Clock.h"
#include "platform/DispatchQueue.h"

// Putting back what window lift moved: every managed window when lift stops or the strips' screens change,
// and a zoom-toggled window at its user frame. One restore task at a time visits the pending restorations off
// the main thread and writes a window back only while it is still where lifting left it (or on its way
// there).
namespace wrenfold {

using platform::LogLevel;
using platform::pub;
using platform::Rect;
namespace wla = WindowLiftAvoidance;

namespace {

constexpr double kTolerance = 2;
constexpr double kHandleBudget = 0.1;
constexpr double kMessagingTimeout = 0.1;
// A put-back that fails is tried this often within one restore task, this far apart, before it is left
// pending.
constexpr int kRestoreAttempts = 3;
constexpr double kRestoreRetryDelay = 0.1;

// One window's restoration as the restore task sees it.
struct RestoreStep {
    // waiting: the window is in full screen, where nothing is written to it; it comes back to its lifted
    // frame, so its restoration stays pending for the restore task that follows.
    enum class Kind { handBack, failed, waiting };
    Kind kind = Kind::handBack;
    std::string failure; // failed: what went wrong, for the log
};

struct RestoreJob {
    AXWindowReader reader;
    platform::Clock& clock;
    platform::WindowServer& server;
    platform::Processes& processes;
    platform::Logger logger;
    bool animate = false;
    bool trace = false;

    RestoreStep restore(const wla::WindowKey& key, const ManagedFrames& frames) const;
};

RestoreStep RestoreJob::restore(const wla::WindowKey& key, const ManagedFrames& frames) const {
    const LiftAccess access{reader, clock};
    const auto handle = reader.windowHandle(key.pid, key.windowNumber, kHandleBudget);
    if (!handle)
        return {RestoreStep::Kind::failed, "handleUnavailable"};
    const auto element = withMessagingTimeout(handle->element, kMessagingTimeout);
    if (const auto fullScreen = reader.copyAttribute(platform::ax::kFullScreen, element, 1);
        fullScreen && fullScreen->boolValue().value_or(false))
        return {RestoreStep::Kind::waiting, {}};
    const auto current = reader.frame(element, 1);
    if (!current)
        return {RestoreStep::Kind::failed, "frameUnavailable"};
    const double height = frames.primaryScreenHeight;
    const Rect currentAppKit = wla::convert(*current, height);
    if (!wla::isUsableRect(currentAppKit) || !wla::isUsableRect(frames.nativeAppKit) ||
        !wla::isUsableRect(frames.targetAppKit)) {
        return {};
    }
    const Rect& native = frames.nativeAppKit;
    const Rect& lifted = frames.targetAppKit;
    bool restores = false;
    if (wla::framesMatch(currentAppKit, lifted, kTolerance)) {
        restores = true;
    } else if (wla::framesMatch(currentAppKit, native, kTolerance)) {
        restores = frames.userRestoreQuartz.has_value();
    } else {
        // On the lift path: the left edge, width and top of the native frame, the bottom between the two.
        restores = wla::classify(currentAppKit, native, lifted, kTolerance) ==
                   wla::FrameClassification::managedTrajectory;
    }
    if (!restores)
        return {}; // somebody else has moved or resized the window since: it stays where it is
    if (frames.userRestoreQuartz && animate) {
        animateUserZoomRestore(access, handle->element, key, trace, *current, *frames.userRestoreQuartz,
                               logger);
        return {};
    }
    const auto result = writeRestoreFrame(access, handle->element,
                                          frames.userRestoreQuartz.value_or(frames.nativeQuartz), *current);
    if (frames.userRestoreQuartz) {
        if (trace) {
            logger.info(
                "lift user zoom restore mode=instant pid={} wid={} result={}",
                {pub(std::to_string(key.pid)), pub(std::to_string(key.windowNumber)), pub(describe(result))});
        }
        return {};
    }
    // A window that could not be put back is not counted as done.
    if (!result.isSuccess())
        return {RestoreStep::Kind::failed, describe(result)};
    return {};
}

} // namespace

void WindowLiftAvoidanceController::restoreAll(std::vector<LiftTaskRef> parked) {
    if (isPermissionFrozen_)
        return;
    std::vector<LiftTaskRef> tasks;
    for (auto& [key, task] : writeTasks_)
        tasks.push_back(task);
    for (auto& [key, list] : writeDrainTasks_)
        tasks.insert(tasks.end(), list.begin(), list.end());
    for (const auto& task : tasks)
        task->cancel();
    writeTasks_.clear();
    writeDrainTasks_.clear();
    tasks.insert(tasks.end(), parked.begin(), parked.end());
    for (const auto& [key, state] : states_) {
        const auto frames = managedFrames_.find(key);
        if (frames != managedFrames_.end() && !std::holds_alternative<wla::Idle>(state))
            queueRestoration(key, frames->second);
    }
    // A window whose session ended while lift had it shortened (one taken into full screen comes back to its
    // lifted frame) is put back too; the restore leaves it alone where someone else has put it since.
    for (const auto& [key, frames] : suppressedFrames_) {
        if (!pendingRestorations_.contains(key))
            queueRestoration(key, frames);
    }
    states_.clear();
    sessionContexts_.clear();
    managedFrames_.clear();
    suppressedFrames_.clear();
    userEraSuppressedKeys_.clear();
    detourCarries_.clear();
    observationWatermarks_.clear();
    validationGenerations_.clear();
    lastTraceClassifications_.clear();
    stopTrackedProbe();
    scheduleRestore(std::move(tasks));
}

void WindowLiftAvoidanceController::queueRestoration(const WindowKey& key, const ManagedFrames& frames) {
    pendingRestorations_[key] = frames;
    if (const auto startTime = processes_.startTime(key.pid))
        pendingRestorationStartTimes_[key] = *startTime;
    else
        pendingRestorationStartTimes_.erase(key);
}

void WindowLiftAvoidanceController::scheduleRestore(std::vector<LiftTaskRef> after) {
    if ((!pendingRestorations_.empty() || !after.empty()) && !restoreTask_) {
        const auto generation = ++restoreGeneration_;
        auto task = std::make_shared<LiftTask>();
        restoreTask_ = task;
        auto restorations = pendingRestorations_;
        auto startTimes = pendingRestorationStartTimes_;
        RestoreJob job{reader_, clock_, windowServer_, processes_, logger_, usesAnimatedLift_, traceEnabled_};
        // The cancelled writes finish first, so that none of them lands after the put-back.
        afterAll(std::move(after), [this, hop = mainHop(), alive = lifetime_.token(), task, generation,
                                    restorations = std::move(restorations),
                                    startTimes = std::move(startTimes), job = std::move(job)]() mutable {
            if (!alive.isAlive())
                return;
            writeQueue_->async([this, hop, task, generation, restorations = std::move(restorations),
                                startTimes = std::move(startTimes), job = std::move(job)] {
                const auto windows = LiftScanning::allWindowKeys(job.server);
                std::set<WindowKey> handled;
                for (const auto& [key, frames] : restorations) {
                    if (task->isCancelled())
                        break;
                    handled.insert(key);
                    // Nothing is written to a window whose pid now belongs to another process, or that has
                    // gone.
                    if (const auto started = startTimes.find(key); started != startTimes.end()) {
                        const auto now = key.pid < 1 ? std::nullopt : job.processes.startTime(key.pid);
                        if (now != started->second) {
                            hop([this, key, frames] { finishRestoredWindow(key, frames); });
                            continue;
                        }
                    }
                    if (windows && !windows->contains(key)) {
                        hop([this, key, frames] { finishRestoredWindow(key, frames); });
                        continue;
                    }
                    bool done = false;
                    bool waiting = false;
                    for (int attempt = 1; attempt <= kRestoreAttempts && !done && !waiting; ++attempt) {
                        if (attempt > 1)
                            job.clock.sleep(kRestoreRetryDelay);
                        const auto step = job.restore(key, frames);
                        done = step.kind == RestoreStep::Kind::handBack;
                        waiting = step.kind == RestoreStep::Kind::waiting;
                        if (step.kind == RestoreStep::Kind::failed) {
                            job.logger.error("lift restore failed pid={} wid={} attempt={} reason={}",
                                             {pub(std::to_string(key.pid)),
                                              pub(std::to_string(key.windowNumber)),
                                              pub(std::to_string(attempt)), pub(step.failure)});
                        }
                    }
                    if (done) {
                        hop([this, key, frames] { finishRestoredWindow(key, frames); });
                    } else if (!waiting) {
                        // Left pending: the next restore task tries it again.
                        job.logger.error("lift restore gave up pid={} wid={} attempts={}",
                                         {pub(std::to_string(key.pid)), pub(std::to_string(key.windowNumber)),
                                          pub(std::to_string(kRestoreAttempts))});
                    }
                }
                hop([this, task, generation, handled] {
                    finishRestore(generation, handled);
                    task->finish();
                });
            });
        });
    }
    updatePollCadence();
}

void WindowLiftAvoidanceController::finishRestoredWindow(const WindowKey& key, const ManagedFrames& frames) {
    pendingRestorations_.erase(key);
    pendingRestorationStartTimes_.erase(key);
    if (!frames.userRestoreQuartz)
        return;
    // The user frame is pinned: a second zoom toggle finds it at once.
    const Rect pinned = wla::convert(*frames.userRestoreQuartz, frames.primaryScreenHeight);
    userFrames_[key] = wla::UserFrameMemory{pinned, pinned, now()};
    if (traceEnabled_)
        logKeyed(LogLevel::info, "lift trace user frame pinned pid={} wid={}", key);
}

void WindowLiftAvoidanceController::finishRestore(std::uint64_t generation,
                                                  const std::set<WindowKey>& handled) {
    if (generation != restoreGeneration_)
        return;
    restoreTask_.reset();
    for (const auto& [key, frames] : pendingRestorations_) {
        if (!handled.contains(key)) {
            scheduleRestore({});
            return;
        }
    }
    updatePollCadence();
    if (isEnabled_)
        scan();
}

} // namespace wrenfold
