#include "windowlift/WindowLiftAvoidanceController.h"

#include "platform/Workspace.h"

// Every scan and probe hands what it saw of a window to its session. Each observation is handled at most once
// per window (its watermark), and a window whose session was cleared stays unlifted while it stays put.
namespace wrenfold {

using platform::LogLevel;
using platform::Rect;
namespace wla = WindowLiftAvoidance;

namespace {
constexpr double kCarryWindow = 1.0;
} // namespace

bool WindowLiftAvoidanceController::advanceObservationWatermark(const WindowKey& key,
                                                                std::uint64_t generation) {
    const auto it = observationWatermarks_.find(key);
    const bool isNew = it == observationWatermarks_.end() ? generation != 0 : generation > it->second;
    if (isNew)
        observationWatermarks_[key] = generation;
    return isNew;
}

void WindowLiftAvoidanceController::applyTrackedProbe(const std::map<WindowKey, Rect>& frames,
                                                      const std::vector<WindowLiftAvoidanceContext>& contexts,
                                                      std::uint64_t probeGeneration,
                                                      std::uint64_t observationGeneration) {
    if (probeGeneration != trackedProbeGeneration_)
        return;
    trackedProbeTask_.reset();
    const auto current = currentContexts();
    if (current != contexts) {
        stopTrackedProbe();
        return;
    }
    if (restoreTask_)
        return;
    for (const auto& [key, frame] : frames) {
        const auto context = sessionContexts_.find(key);
        if (context != sessionContexts_.end() && containsContext(current, context->second))
            observeSessionWindow(key, context->second, observationGeneration, frame);
    }
    ensureTrackedProbe();
}

bool WindowLiftAvoidanceController::observeSessionWindow(const WindowKey& key,
                                                         const WindowLiftAvoidanceContext& context,
                                                         std::uint64_t observationGeneration,
                                                         const Rect& quartzFrame) {
    const auto state = states_.find(key);
    const auto frames = managedFrames_.find(key);
    if (state == states_.end() || frames == managedFrames_.end())
        return false;
    if (!advanceObservationWatermark(key, observationGeneration))
        return true;
    const Rect f = wla::convert(quartzFrame, context.primaryScreenHeight);
    const auto place = wla::classify(f, frames->second.nativeAppKit, frames->second.targetAppKit, 2);
    traceClassification(place, key);
    if (const auto* attempt = std::get_if<wla::WriteAttempt>(&state->second)) {
        // The running write deals with a window it finds elsewhere.
        const auto validating = validationGenerations_.find(key);
        if (validating != validationGenerations_.end() && validating->second == attempt->generation &&
            place == wla::FrameClassification::external) {
            return true;
        }
    } else if (std::holds_alternative<wla::LiftedSession>(state->second) &&
               place == wla::FrameClassification::native) {
        // Back at its own frame: only the active application's window on a current strip is acted on.
        if (!isApplicationActive(key.pid) || !containsContext(currentContexts(), context))
            return true;
        const auto session = state->second;
        const auto managed = frames->second;
        if (detectUserZoomToggle(key, session, managed))
            return true;
    }
    const auto result =
        wla::reduce(states_.at(key), wla::SessionEvent::probed(observationGeneration, now(), f));
    applyReducerResult(result, WindowLiftCGCandidate{key, quartzFrame}, context, observationGeneration);
    return true;
}

bool WindowLiftAvoidanceController::observeCandidate(const WindowLiftCGCandidate& candidate,
                                                     const WindowLiftAvoidanceContext& context,
                                                     std::uint64_t observationGeneration) {
    const auto& key = candidate.key;
    if (!advanceObservationWatermark(key, observationGeneration))
        return false;
    const Rect f = wla::convert(candidate.quartzFrame, context.primaryScreenHeight);
    std::optional<std::pair<int, ManagedFrames>> carry;

    if (const auto suppressed = suppressedFrames_.find(key); suppressed != suppressedFrames_.end()) {
        const auto m = suppressed->second;
        const auto place = wla::classify(f, m.nativeAppKit, m.targetAppKit, 2);
        traceClassification(place, key);
        if (place == wla::FrameClassification::native) {
            const auto detour = detourCarries_.find(key);
            if (detour != detourCarries_.end() && now() - detour->second.clearedAt <= kCarryWindow)
                carry = std::pair{detour->second.standoffRounds, m};
        } else {
            const bool zoomedOrTiled =
                wla::isZoomedFrame(f, context.geometry) || wla::isTileFrame(f, context.geometry, 12);
            const bool bothZoomed = wla::isZoomedFrame(m.nativeAppKit, context.geometry) &&
                                    wla::isZoomedFrame(f, context.geometry);
            if (!includesTiles_ || !userEraSuppressedKeys_.contains(key) || !zoomedOrTiled || bothZoomed)
                return false;
        }
        suppressedFrames_.erase(key);
        userEraSuppressedKeys_.erase(key);
        detourCarries_.erase(key);
        updatePollCadence();
        if (traceEnabled_)
            logKeyed(LogLevel::info, "lift trace suppression cleared pid={} wid={}", key);
    }

    auto target = wla::liftTarget(f, context.geometry, includesTiles_, 2);
    if (target)
        target = wla::liftedInSteps(*target, f, candidate.heightIncrement);
    if (!target)
        return false;
    const auto application = workspace_.runningApplication(key.pid);
    if (!application || !application->isActive || application->isTerminated ||
        application->activationPolicy == platform::ActivationPolicy::prohibited) {
        return false;
    }
    const auto state = states_.find(key);
    if (state != states_.end()) {
        const auto frames = managedFrames_.find(key);
        if (frames != managedFrames_.end() && wla::framesMatch(f, frames->second.nativeAppKit, 2)) {
            const auto session = state->second;
            const auto managed = frames->second;
            if (detectUserZoomToggle(key, session, managed))
                return true;
        }
    }
    const auto t = now();
    wla::SessionEvent event = wla::SessionEvent::observed(observationGeneration, t, f, *target);
    if (carry && !states_.contains(key)) {
        managedFrames_[key] = carry->second;
        event = wla::SessionEvent::observedAfterDetour(observationGeneration, t, f, *target, carry->first);
    }
    const auto current = states_.contains(key) ? states_.at(key) : SessionState(wla::Idle{});
    applyReducerResult(wla::reduce(current, event), candidate, context, observationGeneration);
    return true;
}

void WindowLiftAvoidanceController::pruneDeadWindows(const std::set<WindowKey>& liveKeys,
                                                     std::uint64_t generation) {
    std::set<WindowKey> known;
    for (const auto& [key, state] : states_)
        known.insert(key);
    for (const auto& [key, frames] : suppressedFrames_)
        known.insert(key);
    for (const auto& key : known) {
        if (liveKeys.contains(key))
            continue;
        const auto watermark = observationWatermarks_.find(key);
        const bool below =
            watermark == observationWatermarks_.end() ? generation != 0 : watermark->second < generation;
        if (!below)
            continue;
        observationWatermarks_[key] = generation;
        clearSession(key, true, "deadWindowPrune", ClearDisposition::forget);
    }
}

std::set<WindowLiftAvoidance::WindowKey>
WindowLiftAvoidanceController::observeSessionWindows(const std::map<WindowKey, Rect>& frames,
                                                     const std::vector<WindowLiftAvoidanceContext>& contexts,
                                                     std::uint64_t generation) {
    std::set<WindowKey> handled;
    std::vector<WindowKey> keys;
    for (const auto& [key, state] : states_)
        keys.push_back(key);
    for (const auto& key : keys) {
        const auto frame = frames.find(key);
        const auto context = sessionContexts_.find(key);
        if (frame == frames.end() || context == sessionContexts_.end() ||
            !containsContext(contexts, context->second))
            continue;
        const auto sessionContext = context->second;
        if (observeSessionWindow(key, sessionContext, generation, frame->second))
            handled.insert(key);
    }
    return handled;
}

} // namespace wrenfold
