#include "windowlift/LiftFrameWrites.h"

#include "accessibility/AXWindowFrameWriter.h"
#include "accessibility/AXWindowReader.h"
#include "platform/Clock.h"
#include "windowlift/LiftTask.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wrenfold {

using platform::AXElement;
using platform::Rect;
using Failure = AXWindowFrameWriteFailure;
using Rollback = AXWindowFrameRollbackResult;
using Decision = WindowLiftAvoidance::AnimationWriteFailureDecision;
namespace wla = WindowLiftAvoidance;

namespace {

constexpr double kTolerance = 2.0;
constexpr double kWriteMessagingTimeout = 0.1;
constexpr double kFramePeriod = 1.0 / 30.0;
constexpr double kLiftDuration = 0.5;
constexpr double kInstantRecheckDelay = 0.15;
constexpr int kFinalWaits = 3;
constexpr double kZoomRestoreDuration = 0.25;
constexpr double kZoomSettleInterval = 0.05;
constexpr int kZoomFinalWrites = 3;

// The Accessibility calls of one operation, every one with the 0.1 s messaging time-out.
class Writer {
public:
    Writer(const LiftAccess& access, const AXElement& element)
        : access_(access), element_(withMessagingTimeout(element, kWriteMessagingTimeout)) {}

    std::optional<Rect> read() const { return access_.reader.frame(element_, 1); }

    AXWindowFrameWriteResult writeSize(double width, double height, const Rect& expected) const {
        const bool sizeOK = std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
        if (!sizeOK || !isWritableAXGeometry(expected.origin.x, expected.origin.y, expected.size.width,
                                             expected.size.height)) {
            return AXWindowFrameWriteResult::failure(Failure::of(Failure::Kind::invalidGeometry),
                                                     Rollback::notRequested());
        }
        const auto written = writeAXWindowSize(access_.reader, element_, expected, width, height, kTolerance);
        if (!written)
            return AXWindowFrameWriteResult::failure(written.error(), Rollback::notRequested());
        return AXWindowFrameWriteResult::success(*written);
    }

    // Without an expected frame (the put-back of a rollback) nothing is checked before writing.
    AXWindowFrameWriteOutcome writeFrame(const Rect& frame, const std::optional<Rect>& expected) const {
        if (expected &&
            (!isWritableAXGeometry(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height) ||
             !isWritableAXGeometry(expected->origin.x, expected->origin.y, expected->size.width,
                                   expected->size.height))) {
            return std::unexpected(Failure::of(Failure::Kind::invalidGeometry));
        }
        return writeAXWindowFrame(access_.reader, element_, frame, expected, kTolerance);
    }

    // Back to `native` from `current`; a failure that may have changed the window first puts it back where it
    // was before the rollback.
    Rollback rollback(const Rect& native, const Rect& current) const {
        const auto written = writeFrame(native, current);
        if (written)
            return Rollback::restored(*written);
        if (written.error().mayHaveChangedWindow())
            (void)writeFrame(current, std::nullopt);
        return Rollback::failed(written.error(), read());
    }

    Rollback rollbackIfNeeded(const Rollback& rb, const Rect& native, const Rect& current) const {
        if (rb.kind != Rollback::Kind::notRequested || wla::framesMatch(current, native, kTolerance))
            return rb;
        return rollback(native, current);
    }

    // The task was cancelled: a window this operation left anywhere on its lift path (at the target included)
    // goes back to its native frame, so that no window stays shortened once its session is forgotten. A
    // window somebody else has moved off the path is left alone.
    void rollbackOnCancel(const Rect& native, const Rect& target, double height) const {
        const auto now = read();
        if (!now || wla::framesMatch(*now, native, kTolerance))
            return;
        const auto place = wla::classify(wla::convert(*now, height), wla::convert(native, height),
                                         wla::convert(target, height), kTolerance);
        if (place == wla::FrameClassification::target || place == wla::FrameClassification::managedTrajectory)
            (void)writeFrame(native, *now);
    }

    void sleep(double seconds) const {
        if (seconds > 0)
            access_.clock.sleep(seconds);
    }
    double uptime() const { return access_.clock.uptime(); }

private:
    const LiftAccess& access_;
    AXElement element_;
};

struct LiftWrite {
    const Writer& writer;
    const LiftTask& task;
    Rect native;
    Rect target;
    double height;

    OperationOutcome cancelled() const {
        writer.rollbackOnCancel(native, target, height);
        return OperationOutcome{};
    }

    Decision decide(const Failure& reason, const Rect& current, int reliftCount) const {
        return decideWriteFailure(reason, current, native, target, reliftCount, height);
    }

    OperationOutcome settle(const Rect& reached, int reliftCount, std::vector<WriteAnomaly> anomalies) const {
        if (wla::framesMatch(wla::convert(reached, height), wla::convert(target, height), kTolerance))
            return OperationOutcome::completed(reached, reliftCount, std::move(anomalies));
        const auto rb = writer.rollback(native, reached);
        const auto reason = Failure::verificationMismatch(target, reached);
        recordAnomaly({reason, rb, Decision{}, 1.0}, anomalies);
        return OperationOutcome::failed(reason, rb, 1.0, reliftCount, std::move(anomalies));
    }

    OperationOutcome instant(int reliftCount) const;
    OperationOutcome animated(int reliftCount) const;
};

OperationOutcome LiftWrite::instant(int reliftCount) const {
    const auto r = writer.writeSize(target.size.width, target.size.height, native);
    if (task.isCancelled())
        return cancelled();
    if (r.isSuccess())
        return settle(*r.actualFrame, reliftCount, {});
    const auto d = decide(*r.reason, native, reliftCount);
    std::vector<WriteAnomaly> anomalies{{*r.reason, r.rollback, d, 1.0}};
    switch (d.kind) {
    case Decision::Kind::complete:
        return settle(d.frame, reliftCount, std::move(anomalies));
    case Decision::Kind::continueFromActual: {
        writer.sleep(kInstantRecheckDelay);
        if (!task.isCancelled()) {
            if (const auto now = writer.read(); now && wla::framesMatch(*now, target, kTolerance))
                return OperationOutcome::completed(*now, reliftCount, std::move(anomalies));
        }
        return OperationOutcome::externalFrame(d.frame, std::move(anomalies));
    }
    case Decision::Kind::clearSession:
    case Decision::Kind::restartFromNative:
        return OperationOutcome::externalFrame(d.frame, std::move(anomalies));
    case Decision::Kind::reliftLimitReached:
        return OperationOutcome::reliftLimit(d.frame, d.reliftCount, std::move(anomalies));
    case Decision::Kind::abandonWriteFailed:
        break;
    }
    // A failure after the write was taken may have left the window changed: it goes back to its native frame
    // rather than stay half-written while its session is abandoned.
    auto rollback = r.rollback;
    if (r.reason->mayHaveChangedWindow()) {
        if (const auto now = writer.read())
            rollback = writer.rollbackIfNeeded(rollback, native, *now);
    }
    return OperationOutcome::failed(*r.reason, rollback, 1.0, reliftCount, std::move(anomalies));
}

OperationOutcome LiftWrite::animated(int initialReliftCount) const {
    const double start = writer.uptime();
    double deadline = start + kFramePeriod;
    Rect from = native;
    double startProgress = 0;
    Rect current = native;
    int reliftCount = initialReliftCount;
    int waitCount = 0;
    std::vector<WriteAnomaly> anomalies;
    // The next frame boundary strictly after now; boundaries already passed are skipped.
    const auto nextBoundary = [&] {
        const double now = writer.uptime();
        double boundary = start + (std::floor(std::max(now - start, 0.0) / kFramePeriod) + 1) * kFramePeriod;
        while (boundary <= now)
            boundary += kFramePeriod;
        return boundary;
    };

    while (true) {
        const double now = writer.uptime();
        if (now - start < kLiftDuration) {
            writer.sleep(deadline - now);
            if (task.isCancelled())
                return cancelled();
            const double elapsed = writer.uptime() - start;
            if (elapsed >= kLiftDuration)
                continue;
            const double raw = std::max(2 * elapsed, 0.0);
            const double p = wla::remainingProgress(raw, startProgress);
            const Rect step = clampedStepFrame(wla::interpolatedFrame(from, target, p), current, target);
            const auto r =
                writer.writeSize(std::round(step.size.width), std::round(step.size.height), current);
            if (task.isCancelled())
                return cancelled();
            if (r.isSuccess()) {
                current = *r.actualFrame;
                deadline = nextBoundary();
                continue;
            }
            const auto d = decide(*r.reason, current, reliftCount);
            if (d.kind == Decision::Kind::continueFromActual) {
                current = d.frame;
                deadline = nextBoundary();
                continue;
            }
            recordAnomaly({*r.reason, r.rollback, d, raw}, anomalies);
            switch (d.kind) {
            case Decision::Kind::restartFromNative:
                // The time that remains now carries the whole eased path from the native frame to the target.
                reliftCount = d.reliftCount;
                from = d.frame;
                current = d.frame;
                startProgress = raw;
                continue;
            case Decision::Kind::complete:
                return settle(d.frame, reliftCount, std::move(anomalies));
            case Decision::Kind::clearSession:
                return OperationOutcome::externalFrame(d.frame, std::move(anomalies));
            case Decision::Kind::reliftLimitReached:
                return OperationOutcome::reliftLimit(d.frame, d.reliftCount, std::move(anomalies));
            default:
                return OperationOutcome::failed(*r.reason,
                                                writer.rollbackIfNeeded(r.rollback, native, current), raw,
                                                reliftCount, std::move(anomalies));
            }
        }

        // The half second is over: the exact target size.
        const auto r = writer.writeSize(target.size.width, target.size.height, current);
        if (task.isCancelled())
            return cancelled();
        if (r.isSuccess())
            return settle(*r.actualFrame, reliftCount, std::move(anomalies));
        const auto d = decide(*r.reason, current, reliftCount);
        if (d.kind == Decision::Kind::continueFromActual && waitCount < kFinalWaits) {
            writer.sleep(kFramePeriod);
            ++waitCount;
            current = d.frame;
            continue;
        }
        if (d.kind == Decision::Kind::complete)
            return settle(d.frame, reliftCount, std::move(anomalies));
        recordAnomaly({*r.reason, r.rollback, d, 1.0}, anomalies);
        switch (d.kind) {
        case Decision::Kind::continueFromActual:
            return OperationOutcome::failed(*r.reason, writer.rollbackIfNeeded(r.rollback, native, d.frame),
                                            1.0, reliftCount, std::move(anomalies));
        case Decision::Kind::clearSession:
            return OperationOutcome::externalFrame(d.frame, std::move(anomalies));
        case Decision::Kind::restartFromNative:
            return OperationOutcome::failed(*r.reason, writer.rollbackIfNeeded(r.rollback, native, d.frame),
                                            1.0, d.reliftCount, std::move(anomalies));
        case Decision::Kind::reliftLimitReached:
            return OperationOutcome::reliftLimit(d.frame, d.reliftCount, std::move(anomalies));
        default:
            return OperationOutcome::failed(*r.reason, writer.rollbackIfNeeded(r.rollback, native, current),
                                            1.0, reliftCount, std::move(anomalies));
        }
    }
}

std::string optionalRect(const std::optional<Rect>& rect) {
    return rect ? "Optional(" + wla::describe(*rect) + ")" : "nil";
}

std::string_view attributeName(AXWindowFrameAttribute attribute) {
    return attribute == AXWindowFrameAttribute::size ? "size" : "position";
}

constexpr std::array<std::string_view, 10> kStageNames{
    "candidateMoved", "handleUnavailable", "roleUnavailable", "unsupportedRole",       "fullscreen",
    "minimized",      "frameUnavailable",  "frameMismatch",   "capabilityUnavailable", "sizeNotSettable"};

} // namespace

std::string_view rawValue(ValidationStage stage) {
    return kStageNames[static_cast<std::size_t>(stage)];
}

std::optional<ValidationStage> validationStage(std::string_view raw) {
    for (std::size_t i = 0; i < kStageNames.size(); ++i) {
        if (kStageNames[i] == raw)
            return static_cast<ValidationStage>(i);
    }
    return std::nullopt;
}

OperationOutcome OperationOutcome::completed(Rect frame, int reliftCount,
                                             std::vector<WriteAnomaly> anomalies) {
    OperationOutcome o;
    o.kind = Kind::completed;
    o.frame = frame;
    o.reliftCount = reliftCount;
    o.anomalies = std::move(anomalies);
    return o;
}

OperationOutcome OperationOutcome::externalFrame(Rect frame, std::vector<WriteAnomaly> anomalies) {
    OperationOutcome o;
    o.kind = Kind::externalFrame;
    o.frame = frame;
    o.anomalies = std::move(anomalies);
    return o;
}

OperationOutcome OperationOutcome::reliftLimit(Rect frame, int reliftCount,
                                               std::vector<WriteAnomaly> anomalies) {
    auto o = completed(frame, reliftCount, std::move(anomalies));
    o.kind = Kind::reliftLimitReached;
    return o;
}

OperationOutcome OperationOutcome::failed(Failure reason, Rollback rollback, double progress, int reliftCount,
                                          std::vector<WriteAnomaly> anomalies) {
    OperationOutcome o;
    o.kind = Kind::failed;
    o.reason = std::move(reason);
    o.rollback = std::move(rollback);
    o.progress = progress;
    o.reliftCount = reliftCount;
    o.anomalies = std::move(anomalies);
    return o;
}

OperationOutcome OperationOutcome::validation(Kind kind, ValidationStage stage) {
    OperationOutcome o;
    o.kind = kind;
    o.stage = stage;
    return o;
}

void recordAnomaly(WriteAnomaly anomaly, std::vector<WriteAnomaly>& anomalies) {
    if (anomalies.size() < 4)
        anomalies.push_back(std::move(anomaly));
    else
        anomalies[3] = std::move(anomaly);
}

Decision decideWriteFailure(const Failure& reason, const Rect& current, const Rect& native,
                            const Rect& target, int reliftCount, double height) {
    const bool tellsWhere = reason.kind == Failure::Kind::initialFrameMismatch ||
                            reason.kind == Failure::Kind::verificationMismatch;
    if (!tellsWhere || !reason.actual || reliftCount < 0)
        return {};
    const Rect a = *reason.actual;
    const Rect A = wla::convert(a, height);
    const Rect N = wla::convert(native, height);
    const Rect T = wla::convert(target, height);
    if (!wla::isUsableRect(A) || !wla::isUsableRect(N) || !wla::isUsableRect(T))
        return {};
    if (wla::framesMatch(A, T, kTolerance))
        return {Decision::Kind::complete, a, 0};
    const Rect C = wla::convert(current, height);
    if (wla::isUsableRect(C) && wla::framesMatch(A, C, kTolerance))
        return {Decision::Kind::continueFromActual, a, 0};
    switch (wla::classify(A, N, T, kTolerance)) {
    case wla::FrameClassification::target:
        return {Decision::Kind::complete, a, 0};
    case wla::FrameClassification::native:
        if (reliftCount != 0)
            return {Decision::Kind::reliftLimitReached, a, reliftCount};
        return {Decision::Kind::restartFromNative, a, 1};
    case wla::FrameClassification::managedTrajectory:
        return {Decision::Kind::continueFromActual, a, 0};
    case wla::FrameClassification::external:
        return {Decision::Kind::clearSession, a, 0};
    }
    return {};
}

Rect clampedStepFrame(const Rect& step, const Rect& current, const Rect& target) {
    const auto clampBetween = [](double value, double a, double b) {
        return std::clamp(value, std::min(a, b), std::max(a, b));
    };
    return Rect(step.origin.x, step.origin.y,
                clampBetween(step.size.width, current.size.width, target.size.width),
                clampBetween(step.size.height, current.size.height, target.size.height));
}

OperationOutcome performLiftWrite(const LiftAccess& access, const LiftTask& task, const AXElement& element,
                                  const Rect& nativeFrame, const Rect& targetFrame, bool animated,
                                  int reliftCount, double primaryScreenHeight) {
    const Writer writer(access, element);
    const LiftWrite write{writer, task, nativeFrame, targetFrame, primaryScreenHeight};
    return animated ? write.animated(reliftCount) : write.instant(reliftCount);
}

void animateUserZoomRestore(const LiftAccess& access, const AXElement& element, wla::WindowKey key,
                            bool trace, const Rect& from, const Rect& to, const platform::Logger& logger) {
    const Writer writer(access, element);
    const double start = writer.uptime();
    double deadline = start;
    long frames = 0;
    Rect last = from;
    enum class Outcome { done, takeover, incomplete } outcome = Outcome::incomplete;
    bool ended = false;

    // One write towards `frame`; true when the run has an outcome.
    const auto writeStep = [&](const Rect& frame) -> std::optional<bool> {
        if (!wla::isUsableRect(frame) || !wla::isUsableRect(last))
            return std::nullopt;
        const auto written = writer.writeFrame(frame, last);
        if (written) {
            ++frames;
            last = *written;
            if (wla::framesMatch(*written, to, kTolerance)) {
                outcome = Outcome::done;
                return true;
            }
            return false;
        }
        const auto& failure = written.error();
        if ((failure.kind != Failure::Kind::initialFrameMismatch &&
             failure.kind != Failure::Kind::verificationMismatch) ||
            !failure.actual) {
            return std::nullopt;
        }
        switch (wla::classifyRestoreFrame(*failure.actual, from, to, kTolerance)) {
        case wla::RestoreFrameClassification::atDestination:
            last = *failure.actual;
            outcome = Outcome::done;
            return true;
        case wla::RestoreFrameClassification::inTransit:
            last = *failure.actual;
            return false;
        case wla::RestoreFrameClassification::elsewhere:
            outcome = Outcome::takeover;
            return true;
        }
        return std::nullopt;
    };

    while (!ended) {
        deadline += kFramePeriod;
        if (writer.uptime() >= start + kZoomRestoreDuration)
            break;
        const double e = wla::easeInOutCubic((writer.uptime() - start) / kZoomRestoreDuration);
        const Rect step(std::round(from.minX() + (to.minX() - from.minX()) * e),
                        std::round(from.minY() + (to.minY() - from.minY()) * e),
                        std::round(from.width() + (to.width() - from.width()) * e),
                        std::round(from.height() + (to.height() - from.height()) * e));
        ended = writeStep(step).value_or(false);
        if (!ended)
            writer.sleep(deadline - writer.uptime());
    }
    for (int attempt = 0; !ended && attempt < kZoomFinalWrites; ++attempt) {
        if (attempt > 0)
            writer.sleep(kZoomSettleInterval);
        ended = writeStep(to).value_or(false);
    }

    const auto pid = platform::pub(std::to_string(key.pid));
    const auto wid = platform::pub(std::to_string(key.windowNumber));
    if (outcome == Outcome::incomplete) {
        logger.notice("lift user zoom restore incomplete pid={} wid={} frames={} last={}",
                      {pid, wid, platform::pub(std::to_string(frames)), platform::pub(wla::describe(last))});
    } else if (trace) {
        char elapsed[32];
        std::snprintf(elapsed, sizeof elapsed, "%f", writer.uptime() - start);
        logger.info(
            "lift user zoom restore mode=animated outcome={} pid={} wid={} frames={} elapsed={} last={}",
            {platform::pub(outcome == Outcome::done ? "done" : "takeover"), pid, wid,
             platform::pub(std::to_string(frames)), platform::pub(elapsed),
             platform::pub(wla::describe(last))});
    }
}

AXWindowFrameWriteResult writeRestoreFrame(const LiftAccess& access, const AXElement& element,
                                           const Rect& target, const Rect& current) {
    const Writer writer(access, element);
    if (!wla::isUsableRect(target) || !wla::isUsableRect(current))
        return AXWindowFrameWriteResult::failure(Failure::of(Failure::Kind::invalidGeometry),
                                                 Rollback::notRequested());
    const auto written = writeAXWindowFrame(
        access.reader, withMessagingTimeout(element, kWriteMessagingTimeout), target, current, kTolerance);
    if (written)
        return AXWindowFrameWriteResult::success(*written);
    auto rollback = Rollback::notRequested();
    if (written.error().mayHaveChangedWindow()) {
        const auto back = writer.writeFrame(current, std::nullopt);
        rollback = back ? Rollback::restored(*back) : Rollback::failed(back.error(), writer.read());
    }
    return AXWindowFrameWriteResult::failure(written.error(), rollback);
}

std::string describe(const Failure& failure) {
    const auto rect = [](const std::optional<Rect>& r) { return r ? wla::describe(*r) : std::string("nil"); };
    const auto attribute = [&] {
        return std::string(attributeName(failure.attribute.value_or(AXWindowFrameAttribute::size)));
    };
    const auto error = [&] {
        return std::to_string(platform::code(failure.error.value_or(platform::AXError::failure)));
    };
    switch (failure.kind) {
    case Failure::Kind::initialFrameMismatch:
        return "initialFrameMismatch(expected: " + rect(failure.expected) +
               ", actual: " + rect(failure.actual) + ")";
    case Failure::Kind::capabilityQueryFailed:
        return "capabilityQueryFailed(attribute: " + attribute() + ", error: " + error() + ")";
    case Failure::Kind::attributeNotSettable:
        return "attributeNotSettable(attribute: " + attribute() + ")";
    case Failure::Kind::valueCreationFailed:
        return "valueCreationFailed(attribute: " + attribute() + ")";
    case Failure::Kind::writeFailed:
        return "writeFailed(attribute: " + attribute() + ", error: " + error() + ")";
    case Failure::Kind::verificationMismatch:
        return "verificationMismatch(expected: " + rect(failure.expected) +
               ", actual: " + rect(failure.actual) + ")";
    case Failure::Kind::invalidGeometry:
        return "invalidGeometry";
    case Failure::Kind::initialFrameUnavailable:
        return "initialFrameUnavailable";
    case Failure::Kind::verificationUnavailable:
        return "verificationUnavailable";
    }
    return "invalidGeometry";
}

std::string describe(const Rollback& rollback) {
    switch (rollback.kind) {
    case Rollback::Kind::restored:
        return "restored(actualFrame: " + wla::describe(rollback.actualFrame.value_or(Rect())) + ")";
    case Rollback::Kind::failed:
        return "failed(reason: " + describe(rollback.reason.value_or(Failure{})) +
               ", actualFrame: " + optionalRect(rollback.actualFrame) + ")";
    case Rollback::Kind::notRequested:
        return "notRequested";
    }
    return "notRequested";
}

std::string describe(const AXWindowFrameWriteResult& result) {
    if (result.isSuccess())
        return "success(actualFrame: " + wla::describe(result.actualFrame.value_or(Rect())) + ")";
    return "failure(reason: " + describe(*result.reason) + ", rollback: " + describe(result.rollback) + ")";
}

} // namespace wrenfold
