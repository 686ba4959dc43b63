#include "runtime/DebugRuntimeState.h"

namespace wrenfold {

DebugRuntimeState::DebugRuntimeState(QObject* parent) : QObject(parent) {}

void DebugRuntimeState::setFeedbackEntriesByWindowID(const FeedbackEntries& entries) {
    if (entries == feedbackEntriesByWindowID_)
        return;
    feedbackEntriesByWindowID_ = entries;
    Q_EMIT feedbackEntriesChanged();
}

void DebugRuntimeState::setObservationStatusText(const std::string& text) {
    if (text == observationStatusText_)
        return;
    observationStatusText_ = text;
    Q_EMIT observationStatusTextChanged();
}

} // namespace wrenfold
