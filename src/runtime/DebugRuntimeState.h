#pragma once

#include "model/CanonicalText.h"
#include "model/IntentFeedbackState.h"

#include <QObject>

#include <map>
#include <string>

namespace wrenfold {

// What the debug console shows of the runtime. Main thread only; each setter notifies only on a change.
class DebugRuntimeState final : public QObject {
    Q_OBJECT

public:
    using FeedbackEntries = std::map<std::string, IntentFeedbackState::Entry, unicodetext::CanonicalLess>;

    explicit DebugRuntimeState(QObject* parent = nullptr);

    const FeedbackEntries& feedbackEntriesByWindowID() const { return feedbackEntriesByWindowID_; }
    const std::string& observationStatusText() const { return observationStatusText_; }

    void setFeedbackEntriesByWindowID(const FeedbackEntries& entries);
    void setObservationStatusText(const std::string& text);

Q_SIGNALS:
    void feedbackEntriesChanged();
    void observationStatusTextChanged();

private:
    FeedbackEntries feedbackEntriesByWindowID_;
    std::string observationStatusText_ = "正在启动";
};

} // namespace wrenfold
