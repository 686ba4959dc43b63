#include "model/IntentPipeline.h"

#include "platform/Clock.h"

#include <cstdio>

namespace wrenfold {

namespace {
// Seconds from 1970 to the reference date the log's time stamps count from, 2001-01-01T00:00:00Z.
constexpr double kReferenceDateOffset = 978307200.0;
} // namespace

IntentPipeline::IntentPipeline(LifecycleActionPlanner actionPlanning, const platform::Clock& clock,
                               platform::SystemLog& log)
    : actionPlanning_(std::move(actionPlanning)), clock_(clock), logger_(log, "intent-pipeline") {}

bool IntentPipeline::accepts(const UserIntent& intent) const {
    const bool destructive =
        intent.action == UserIntentAction::close || intent.action == UserIntentAction::quit;
    return !destructive || hasNoPendingIntent(intent.windowID);
}

bool IntentPipeline::hasNoPendingIntent(const WindowID& windowID) const {
    return feedbackState_.hasNoPendingIntent(windowID);
}

void IntentPipeline::begin(const WindowID& windowID, ActionKind plannedKind) {
    feedbackState_.begin(windowID, plannedKind, clock_.uptime());
}

void IntentPipeline::complete(const WindowID& windowID, ActionKind plannedKind, bool succeeded) {
    feedbackState_.complete(windowID, plannedKind, succeeded, clock_.uptime());
}

void IntentPipeline::setPhase(const WindowID& windowID, IntentFeedbackState::FeedbackPhase phase,
                              platform::TimeInterval at) {
    feedbackState_.setPhase(windowID.rawValue, phase, at);
}

void IntentPipeline::reconcileFeedback(const VuzeSnapshot::Windows& windows,
                                       const std::vector<WindowID>& orderedWindowIDs,
                                       const std::set<std::string>& endedApplications) {
    const auto cleared =
        feedbackState_.reconcile(windows, orderedWindowIDs, clock_.uptime(), endedApplications);
    for (const auto& entry : cleared) {
        char t[64];
        std::snprintf(t, sizeof t, "%f", clock_.now().secondsSince1970 - kReferenceDateOffset);
        logger_.info("[B-pending-cleared] t={} windowID={} action={} \u2192 {}",
                     {platform::pub(t), platform::pub(entry.windowID),
                      platform::pub(std::string(rawValue(entry.action))),
                      platform::pub(std::string(rawValue(entry.phase)))});
    }
}

} // namespace wrenfold
