#pragma once

#include "accessibility/AXWindowFrameWriteResult.h"
#include "platform/Accessibility.h"
#include "platform/SystemLog.h"
#include "windowlift/WindowLiftAvoidance.h"

#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
}
class AXWindowReader;
class LiftTask;

// What window lift writes to other applications' windows, off the main thread: the lift of one window (at
// once or as a half-second animation, checked after every write, rolled back when given up), the animated
// return of a window to the frame its user gave it, and the instant put-back. Frames here are Quartz
// rectangles; every tolerance is 2 points and every Accessibility message is bounded by a 0.1 s messaging
// time-out. None of it touches the controller: it reads its arguments and returns a value.
struct LiftAccess {
    const AXWindowReader& reader;
    platform::Clock& clock;
};

struct WriteAnomaly {
    AXWindowFrameWriteFailure reason;
    AXWindowFrameRollbackResult rollback;
    WindowLiftAvoidance::AnimationWriteFailureDecision decision;
    double progress = 0;
    bool operator==(const WriteAnomaly&) const = default;
};

enum class ValidationStage {
    candidateMoved,
    handleUnavailable,
    roleUnavailable,
    unsupportedRole,
    fullscreen,
    minimized,
    frameUnavailable,
    frameMismatch,
    capabilityUnavailable,
    sizeNotSettable,
};
std::string_view rawValue(ValidationStage stage);
std::optional<ValidationStage> validationStage(std::string_view raw);

// How a lift operation ended.
struct OperationOutcome {
    enum class Kind {
        completed,
        externalFrame,
        reliftLimitReached,
        failed,
        transientValidation,
        unsupportedValidation,
        cancelled
    };
    Kind kind = Kind::cancelled;
    platform::Rect frame; // completed, externalFrame, reliftLimitReached
    int reliftCount = 0;  // completed, reliftLimitReached, failed
    std::vector<WriteAnomaly> anomalies;
    std::optional<AXWindowFrameWriteFailure> reason;            // failed
    AXWindowFrameRollbackResult rollback;                       // failed
    double progress = 0;                                        // failed
    ValidationStage stage = ValidationStage::handleUnavailable; // the two validation cases
    bool operator==(const OperationOutcome&) const = default;

    static OperationOutcome completed(platform::Rect frame, int reliftCount,
                                      std::vector<WriteAnomaly> anomalies);
    static OperationOutcome externalFrame(platform::Rect frame, std::vector<WriteAnomaly> anomalies);
    static OperationOutcome reliftLimit(platform::Rect frame, int reliftCount,
                                        std::vector<WriteAnomaly> anomalies);
    static OperationOutcome failed(AXWindowFrameWriteFailure reason, AXWindowFrameRollbackResult rollback,
                                   double progress, int reliftCount, std::vector<WriteAnomaly> anomalies);
    static OperationOutcome validation(Kind kind, ValidationStage stage);
};

// The list holds at most four: past that, a new anomaly replaces the fourth.
void recordAnomaly(WriteAnomaly anomaly, std::vector<WriteAnomaly>& anomalies);

// What a failed write means for the lift; frames in Quartz form.
WindowLiftAvoidance::AnimationWriteFailureDecision
decideWriteFailure(const AXWindowFrameWriteFailure& reason, const platform::Rect& current,
                   const platform::Rect& native, const platform::Rect& target, int reliftCount,
                   double primaryScreenHeight);

// Keeps a step's size between the current and the target size.
platform::Rect clampedStepFrame(const platform::Rect& step, const platform::Rect& current,
                                const platform::Rect& target);

// Lifts one window to `targetFrame`: one write of the target size, or (animated) 0.5 s of eased sizes at most
// every 1/30 s and then the exact target size.
OperationOutcome performLiftWrite(const LiftAccess& access, const LiftTask& task,
                                  const platform::AXElement& element, const platform::Rect& nativeFrame,
                                  const platform::Rect& targetFrame, bool animated, int reliftCount,
                                  double primaryScreenHeight);

// Moves a window from `from` to the user frame `to` in a quarter of a second, then writes `to` up to three
// times 50 ms apart until the window is seen there; stops at once when another party takes the window over.
void animateUserZoomRestore(const LiftAccess& access, const platform::AXElement& element,
                            WindowLiftAvoidance::WindowKey key, bool trace, const platform::Rect& from,
                            const platform::Rect& to, const platform::Logger& logger);

// Puts a window at `target` at once, expecting it at `current`; a failed write that may have changed the
// window is rolled back to `current`.
AXWindowFrameWriteResult writeRestoreFrame(const LiftAccess& access, const platform::AXElement& element,
                                           const platform::Rect& target, const platform::Rect& current);

// The log texts: the case name with its payload, as in verificationMismatch(expected: (…), actual: (…)).
std::string describe(const AXWindowFrameWriteFailure& failure);
std::string describe(const AXWindowFrameRollbackResult& rollback);
std::string describe(const AXWindowFrameWriteResult& result);

} // namespace wrenfold
