#include "windowlift/WindowLiftAvoidanceController.h"

#include "diagnostics/IssueLog.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Displays.h"

#include <cstdio>

// Carrying out the session reducer's decisions: storing states, starting a window's lift write (validation,
// then the write) behind any earlier write of the same window, and turning the write's outcome into the next
// state, its log lines and the lift-stopped issue.
namespace wrenfold {

using platform::LogLevel;
using platform::pub;
namespace wla = WindowLiftAvoidance;

void WindowLiftAvoidanceController::traceClassification(wla::FrameClassification classification,
                                                        const WindowKey& key) {
    if (!traceEnabled_)
        return;
    const auto last = lastTraceClassifications_.find(key);
    if (last != lastTraceClassifications_.end() && last->second == classification)
        return;
    lastTraceClassifications_[key] = classification;
    logKeyed(LogLevel::info, "lift trace classify pid={} wid={} frame={}", key,
             {pub(std::string(wla::nameOf(classification)))});
}

void WindowLiftAvoidanceController::applyReducerResult(const wla::SessionTransition& result,
                                                       const WindowLiftCGCandidate& candidate,
                                                       const WindowLiftAvoidanceContext& context,
                                                       std::uint64_t generation) {
    const auto& key = candidate.key;
    sessionContexts_[key] = context;
    const auto& action = result.action;
    switch (action.kind) {
    case wla::SessionAction::Kind::write:
        transition(result.state, key);
        if (action.generation == generation)
            beginWrite(candidate, context, generation, action.isRelift, action.native, action.target);
        return;
    case wla::SessionAction::Kind::abandon:
        transition(result.state, key);
        logKeyed(LogLevel::error, "lift abandoned pid={} wid={} reason={}", key,
                 {pub(std::string(wla::nameOf(action.reason)))});
        return;
    case wla::SessionAction::Kind::none:
        transition(result.state, key);
        return;
    case wla::SessionAction::Kind::clear: {
        const auto it = states_.find(key);
        const double t = now();
        bool userEra = false;
        if (it != states_.end()) {
            if (const auto* l = std::get_if<wla::LiftedSession>(&it->second))
                userEra = t - l->settledAt > 1.0;
            else if (const auto* a = std::get_if<wla::AbandonedSession>(&it->second))
                userEra = t - a->abandonedAt > 1.0;
        }
        clearSession(key, true, "reducerClear",
                     userEra ? ClearDisposition::suppressUserEra : ClearDisposition::suppressWithDetour);
        return;
    }
    }
}

void WindowLiftAvoidanceController::transition(const SessionState& state, const WindowKey& key) {
    const auto found = states_.find(key);
    const SessionState old = found == states_.end() ? SessionState(wla::Idle{}) : found->second;
    if (std::holds_alternative<wla::Idle>(state)) {
        states_.erase(key);
        lastTraceClassifications_.erase(key);
    } else {
        states_[key] = state;
        if (const auto* abandoned = std::get_if<wla::AbandonedSession>(&state);
            abandoned && !std::holds_alternative<wla::AbandonedSession>(old)) {
            reportLiftStopped(abandoned->reason, key);
        }
    }
    if (traceEnabled_ && wla::describe(old) != wla::describe(state)) {
        logKeyed(LogLevel::info, "lift trace transition pid={} wid={} from={} to={}", key,
                 {pub(wla::describe(old)), pub(wla::describe(state))});
    }
    ensureTrackedProbe();
    updatePollCadence();
}

void WindowLiftAvoidanceController::beginWrite(const WindowLiftCGCandidate& candidate,
                                               const WindowLiftAvoidanceContext& context,
                                               std::uint64_t generation, bool isRelift,
                                               const platform::Rect& native, const platform::Rect& target) {
    const auto& key = candidate.key;
    const auto state = states_.find(key);
    const auto* attempt = state == states_.end() ? nullptr : std::get_if<wla::WriteAttempt>(&state->second);
    if (!attempt || attempt->generation != generation)
        return;
    const double height = context.primaryScreenHeight;
    const ManagedFrames frames{
        native, target, wla::convert(native, height), wla::convert(target, height), height, std::nullopt};
    managedFrames_[key] = frames;
    validationGenerations_[key] = generation;

    std::vector<LiftTaskRef> drains;
    if (const auto it = writeDrainTasks_.find(key); it != writeDrainTasks_.end()) {
        drains = std::move(it->second);
        writeDrainTasks_.erase(it);
    }
    if (const auto it = writeTasks_.find(key); it != writeTasks_.end()) {
        it->second->cancel();
        drains.push_back(it->second);
        writeTasks_.erase(it);
    }
    auto task = std::make_shared<LiftTask>();
    writeTasks_[key] = task;

    // The operation: wait for the earlier writes of this window, check the write is still wanted, validate
    // the window off the main thread, check again, write, and hand the outcome back.
    const auto handle = [this, key, generation, task](const OperationOutcome& outcome) {
        handleOperationOutcome(key, generation, outcome);
        task->finish();
    };
    const int reliftCount = attempt->reliftCount;
    const bool animated = usesAnimatedLift_;
    afterAll(std::move(drains), [this, alive = lifetime_.token(), task, handle, candidate, context,
                                 generation, frames, animated, reliftCount] {
        if (!alive.isAlive())
            return;
        if (task->isCancelled() || !isWriteCurrent(candidate.key, generation, context)) {
            handle(OperationOutcome{});
            return;
        }
        writeQueue_->async([this, hop = mainHop(), reader = reader_, &clock = clock_, &server = windowServer_,
                            task, handle, candidate, context, generation, frames, animated, reliftCount] {
            const LiftAccess access{reader, clock};
            const auto validation =
                LiftScanning::validateCandidate(access, server, *task, candidate, clock.uptime());
            if (task->isCancelled()) {
                hop([handle] { handle(OperationOutcome{}); });
                return;
            }
            if (validation.kind != ValidationOutcome::Kind::ready) {
                const auto kind = validation.kind == ValidationOutcome::Kind::transient
                                      ? OperationOutcome::Kind::transientValidation
                                      : OperationOutcome::Kind::unsupportedValidation;
                hop([handle, outcome = OperationOutcome::validation(kind, validation.stage)] {
                    handle(outcome);
                });
                return;
            }
            hop([this, hop, reader, &clock, task, handle, element = validation.handle->element, candidate,
                 context, generation, frames, animated, reliftCount] {
                if (!consumeValidationGeneration(candidate.key, generation, context) || task->isCancelled()) {
                    handle(OperationOutcome{});
                    return;
                }
                writeQueue_->async([hop, reader, &clock, task, handle, element, frames, animated,
                                    reliftCount] {
                    const auto outcome = performLiftWrite(LiftAccess{reader, clock}, *task, element,
                                                          frames.nativeQuartz, frames.targetQuartz, animated,
                                                          reliftCount, frames.primaryScreenHeight);
                    hop([handle, outcome] { handle(outcome); });
                });
            });
        });
    });

    if (isRelift) {
        logKeyed(LogLevel::defaultLevel, "lift relift begin pid={} wid={} count={}", key,
                 {pub(std::to_string(reliftCount))});
    } else if (traceEnabled_) {
        logKeyed(LogLevel::info, "lift trace begin pid={} wid={} generation={} animated={}", key,
                 {pub(std::to_string(generation)), pub(animated ? "1" : "0")});
    }
    ensureTrackedProbe();
}

bool WindowLiftAvoidanceController::isWriteCurrent(const WindowKey& key, std::uint64_t generation,
                                                   const WindowLiftAvoidanceContext& context) {
    if (!containsContext(currentContexts(), context) || !isApplicationActive(key.pid))
        return false;
    const auto state = states_.find(key);
    const auto* attempt = state == states_.end() ? nullptr : std::get_if<wla::WriteAttempt>(&state->second);
    return attempt && attempt->generation == generation;
}

bool WindowLiftAvoidanceController::consumeValidationGeneration(const WindowKey& key,
                                                                std::uint64_t generation,
                                                                const WindowLiftAvoidanceContext& context) {
    const auto it = validationGenerations_.find(key);
    if (it == validationGenerations_.end() || it->second != generation)
        return false;
    validationGenerations_.erase(it);
    return isWriteCurrent(key, generation, context);
}

void WindowLiftAvoidanceController::handleOperationOutcome(const WindowKey& key, std::uint64_t generation,
                                                           const OperationOutcome& outcome) {
    if (isPermissionFrozen_) {
        if (const auto it = writeTasks_.find(key); it != writeTasks_.end()) {
            pendingDrains_.push_back(it->second);
            writeTasks_.erase(it);
        }
        return;
    }
    const auto state = states_.find(key);
    const auto* found = state == states_.end() ? nullptr : std::get_if<wla::WriteAttempt>(&state->second);
    if (!found || found->generation != generation)
        return;
    const wla::WriteAttempt attempt = *found;
    const int r = attempt.reliftCount;
    if (const auto it = validationGenerations_.find(key);
        it != validationGenerations_.end() && it->second == generation)
        validationGenerations_.erase(it);
    writeTasks_.erase(key);
    const double t = now();
    const auto abandoned = [&](wla::AbandonReason reason, int count) {
        return wla::AbandonedSession{std::max(attempt.generation, attempt.latestObservationGeneration),
                                     attempt.nativeFrame,
                                     attempt.targetFrame,
                                     std::max(r, count),
                                     reason,
                                     t,
                                     attempt.standoffRounds};
    };

    using Kind = OperationOutcome::Kind;
    switch (outcome.kind) {
    case Kind::completed: {
        logAnimationAnomalies(outcome.anomalies, key, false);
        // A writing session always has its frames; without them the frame reached cannot be judged.
        const auto managed = managedFrames_.find(key);
        if (managed == managedFrames_.end()) {
            transition(abandoned(wla::AbandonReason::writeFailed, outcome.reliftCount), key);
            break;
        }
        const auto frames = managed->second;
        const auto reached = wla::convert(outcome.frame, frames.primaryScreenHeight);
        const int n = outcome.reliftCount;
        if (n <= 1 && n >= r && wla::framesMatch(reached, attempt.targetFrame, 2)) {
            transition(wla::LiftedSession{std::max(attempt.generation, attempt.latestObservationGeneration),
                                          attempt.nativeFrame, attempt.targetFrame, n, t,
                                          attempt.standoffRounds},
                       key);
        } else {
            transition(abandoned(wla::AbandonReason::writeFailed, n), key);
        }
        if (r < n)
            logKeyed(LogLevel::defaultLevel, "lift relift completed pid={} wid={} count={}", key,
                     {pub(std::to_string(n))});
        if (!wla::framesMatch(reached, frames.targetAppKit, 2))
            logKeyed(LogLevel::error, "lift verification mismatch pid={} wid={}", key);
        break;
    }
    case Kind::externalFrame:
        logAnimationAnomalies(outcome.anomalies, key, false);
        if (const auto frames = managedFrames_.find(key); frames != managedFrames_.end()) {
            const auto actual = wla::convert(outcome.frame, frames->second.primaryScreenHeight);
            traceClassification(
                wla::classify(actual, frames->second.nativeAppKit, frames->second.targetAppKit, 2), key);
            if (traceEnabled_)
                logKeyed(LogLevel::info, "lift trace preserve external pid={} wid={} frame={}", key,
                         {pub(wla::describe(actual))});
        }
        // The window keeps the frame somebody else gave it and is not lifted again while it stays there.
        clearSession(key, false, "externalFrame", ClearDisposition::suppressWithDetour);
        break;
    case Kind::reliftLimitReached:
        logAnimationAnomalies(outcome.anomalies, key, true);
        transition(abandoned(wla::AbandonReason::reliftLimitReached, outcome.reliftCount), key);
        logKeyed(LogLevel::error, "lift abandoned pid={} wid={} reason=reliftLimitReached count={}", key,
                 {pub(std::to_string(outcome.reliftCount))});
        break;
    case Kind::failed: {
        logAnimationAnomalies(outcome.anomalies, key, true);
        transition(abandoned(wla::AbandonReason::writeFailed, outcome.reliftCount), key);
        char progress[32];
        std::snprintf(progress, sizeof progress, "%.3f", outcome.progress);
        logKeyed(LogLevel::error, "lift write failed pid={} wid={} progress={} reason={} rollback={}", key,
                 {pub(progress), pub(describe(outcome.reason.value_or(AXWindowFrameWriteFailure{}))),
                  pub(describe(outcome.rollback))});
        break;
    }
    case Kind::transientValidation:
        logKeyed(LogLevel::defaultLevel, "lift validation transient pid={} wid={} stage={}", key,
                 {pub(std::string(rawValue(outcome.stage)))});
        clearSession(key, false, rawValue(outcome.stage),
                     attempt.standoffRounds > 0 ? ClearDisposition::suppressWithDetour
                                                : ClearDisposition::forget);
        break;
    case Kind::unsupportedValidation:
        transition(abandoned(wla::AbandonReason::writeFailed, r), key);
        logKeyed(LogLevel::error, "lift validation unsupported pid={} wid={} stage={}", key,
                 {pub(std::string(rawValue(outcome.stage)))});
        break;
    case Kind::cancelled:
        clearSession(key, false, "cancelled", ClearDisposition::forget);
        break;
    }
    ensureTrackedProbe();
}

void WindowLiftAvoidanceController::logAnimationAnomalies(const std::vector<WriteAnomaly>& anomalies,
                                                          const WindowKey& key, bool asErrors) const {
    const auto count = std::min<std::size_t>(anomalies.size(), 4);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& anomaly = anomalies[i];
        char progress[32];
        std::snprintf(progress, sizeof progress, "%.3f", anomaly.progress);
        const std::string text = "lift animation anomaly pid=" + std::to_string(key.pid) +
                                 " wid=" + std::to_string(key.windowNumber) + " progress=" + progress +
                                 " reason=" + describe(anomaly.reason) +
                                 " decision=" + wla::describe(anomaly.decision) +
                                 " rollback=" + describe(anomaly.rollback);
        logger_.log(asErrors ? LogLevel::error : LogLevel::defaultLevel, "{}", {pub(text)});
    }
}

void WindowLiftAvoidanceController::reportLiftStopped(wla::AbandonReason reason, const WindowKey& key) {
    if (!issueLog_)
        return;
    IssueDetail detail;
    detail.liftStopReason = reason == wla::AbandonReason::writeFailed ? IssueLiftStopReason::didNotApply
                                                                      : IssueLiftStopReason::reverted;
    if (const auto context = sessionContexts_.find(key); context != sessionContexts_.end()) {
        const auto screens = displays_.displays();
        const double primaryHeight = screens.empty() ? 0 : screens.front().frame.height();
        for (const auto& screen : screens) {
            // Only the very screen the session started on: a neighbour's measures would mislead.
            if (wla::convert(screen.frame, primaryHeight) != context->second.geometry.screenFrame)
                continue;
            detail.screenWidth = static_cast<int>(screen.frame.width());
            detail.screenHeight = static_cast<int>(screen.frame.height());
            detail.screenScale = screen.backingScaleFactor;
            detail.builtInScreen = screen.isBuiltin;
            break;
        }
    }
    const auto application = workspace_.runningApplication(key.pid);
    issueLog_->record(IssueOccurrence{IssueKind::windowLiftStopped, detail},
                      application ? application->bundleIdentifier : std::nullopt, clock_.now());
}

} // namespace wrenfold
