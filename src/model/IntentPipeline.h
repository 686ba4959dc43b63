#pragma once

#include "model/IntentFeedbackState.h"
#include "model/LifecycleActionPlanner.h"
#include "platform/SystemLog.h"

namespace wrenfold {

namespace platform {
class Clock;
}

// The runtime's intent handling: the planner together with the feedback entries of the actions it sent.
// Main thread only.
class IntentPipeline {
public:
    IntentPipeline(LifecycleActionPlanner actionPlanning, const platform::Clock& clock,
                   platform::SystemLog& log);

    LifecycleActionPlanner& actionPlanning() { return actionPlanning_; }
    const IntentFeedbackState& feedbackState() const { return feedbackState_; }

    // A close or quit is refused while an earlier action on the same window is still pending.
    bool accepts(const UserIntent& intent) const;
    bool hasNoPendingIntent(const WindowID& windowID) const;
    void begin(const WindowID& windowID, ActionKind plannedKind);
    void complete(const WindowID& windowID, ActionKind plannedKind, bool succeeded);
    void setPhase(const WindowID& windowID, IntentFeedbackState::FeedbackPhase phase,
                  platform::TimeInterval at);
    // On every snapshot and feedback tick: settles the entries against the snapshot, drops old ones and logs
    // each that left pending.
    void reconcileFeedback(const VuzeSnapshot::Windows& windows,
                           const std::vector<WindowID>& orderedWindowIDs,
                           const std::set<std::string>& endedApplications = {});

private:
    LifecycleActionPlanner actionPlanning_;
    IntentFeedbackState feedbackState_;
    const platform::Clock& clock_;
    platform::Logger logger_;
};

} // namespace wrenfold
