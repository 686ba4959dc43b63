#include "windowlift/WindowLiftAvoidanceController.h"

#include "platform/DispatchQueue.h"
#include "windowlift/FrontmostWindowGeometryObserver.h"

// What keeps window lift current between polls: application activations and terminations, a change of the
// strips' screens, and the fast probe that re-reads the frames of the managed windows 20 times a second.
namespace wrenfold {

namespace wla = WindowLiftAvoidance;

namespace {
constexpr double kTrackedProbePeriod = 0.05;
} // namespace

void WindowLiftAvoidanceController::applicationActivated(std::optional<platform::Pid> pid) {
    cancelWrites(pid);
    if (geometryObserver_)
        geometryObserver_->observe(pid);
    requestEventPoll();
}

void WindowLiftAvoidanceController::cancelWrites(std::optional<platform::Pid> exceptPID) {
    // The entries stay: each write ends through its own cancellation path.
    for (const auto& [key, task] : writeTasks_) {
        if (!exceptPID || key.pid != *exceptPID)
            task->cancel();
    }
}

void WindowLiftAvoidanceController::handleApplicationTerminated(std::optional<platform::Pid> pid) {
    if (!pid)
        return;
    std::set<WindowKey> keys;
    for (const auto& [key, state] : states_) {
        if (key.pid == *pid)
            keys.insert(key);
    }
    for (const auto& [key, frames] : suppressedFrames_) {
        if (key.pid == *pid)
            keys.insert(key);
    }
    for (const auto& key : keys)
        clearSession(key, true, "applicationTerminated", ClearDisposition::forget);
}

void WindowLiftAvoidanceController::handleContextsChange(
    const std::vector<WindowLiftAvoidanceContext>& contexts) {
    if (isPermissionFrozen_ || contexts == lastContexts_)
        return;
    // The first contexts after a start put nothing back; every later change puts every lifted window back
    // once, before the suppressions go. Strips shown again after none was try what waited meanwhile (a window
    // in full screen).
    const bool putsBack = !lastContexts_.empty();
    if (putsBack)
        restoreAll();
    observationWatermarks_.clear();
    suppressedFrames_.clear();
    userEraSuppressedKeys_.clear();
    detourCarries_.clear();
    ++scanGeneration_;
    if (scanTask_)
        scanTask_->cancel();
    scanTask_.reset();
    scanInFlight_ = false;
    updatePollCadence();
    if (!putsBack)
        scheduleRestore({});
    lastContexts_ = contexts;
}

void WindowLiftAvoidanceController::ensureTrackedProbe() {
    if (isEnabled_ && !states_.empty() && !restoreTask_) {
        if (!trackedProbeTimer_.isActive())
            trackedProbeTimer_ = scheduler_.every(kTrackedProbePeriod, [this] { trackedProbeTick(); });
        return;
    }
    stopTrackedProbe();
}

void WindowLiftAvoidanceController::stopTrackedProbe() {
    trackedProbeTimer_.cancel();
    clickSampler_ = {};
    ++trackedProbeGeneration_;
    if (trackedProbeTask_)
        trackedProbeTask_->cancel();
    trackedProbeTask_.reset();
}

void WindowLiftAvoidanceController::trackedProbeTick() {
    // While a probe is in flight, ticks start nothing.
    if (!isEnabled_ || restoreTask_ || trackedProbeTask_ || lastContexts_.empty()) {
        ensureTrackedProbe();
        return;
    }
    if (currentContexts() != lastContexts_) {
        stopTrackedProbe(); // the next scan deals with the geometry change
        return;
    }
    std::erase_if(sessionContexts_, [this](const auto& entry) { return !states_.contains(entry.first); });
    LiftScanning::WindowKeySet keys;
    for (const auto& [key, state] : states_)
        keys.insert(key);
    if (keys.empty()) {
        ensureTrackedProbe();
        return;
    }
    sampleDoubleClick();
    const auto probeGeneration = ++trackedProbeGeneration_;
    const auto observationGeneration = ++nextGeneration_;
    auto task = std::make_shared<LiftTask>();
    trackedProbeTask_ = task;
    auto probe = [this, hop = mainHop(), task, keys, contexts = lastContexts_, probeGeneration,
                  observationGeneration, &server = windowServer_] {
        auto frames = LiftScanning::currentQuartzFrames(server, keys);
        if (task->isCancelled())
            return;
        hop([this, frames = std::move(frames), contexts, probeGeneration, observationGeneration] {
            applyTrackedProbe(frames, contexts, probeGeneration, observationGeneration);
        });
    };
    if (listsOnThisTurn())
        probe();
    else
        scanQueue_->async(std::move(probe));
}

} // namespace wrenfold
