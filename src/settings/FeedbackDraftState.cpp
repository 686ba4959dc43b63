#include "settings/FeedbackDraftState.h"

namespace wrenfold {

template <class T> void FeedbackDraftState::assign(T& field, T value) {
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT changed();
}

void FeedbackDraftState::setMessage(std::string value) {
    assign(message_, std::move(value));
}

void FeedbackDraftState::setContact(std::string value) {
    assign(contact_, std::move(value));
}

void FeedbackDraftState::setCategory(FeedbackCategory value) {
    assign(category_, value);
}

void FeedbackDraftState::setAttachments(std::vector<FeedbackAttachment> value) {
    assign(attachments_, std::move(value));
}

void FeedbackDraftState::setIncludesDiagnostics(bool value) {
    if (value == includesDiagnostics_)
        return;
    includesDiagnostics_ = value;
    Q_EMIT includesDiagnosticsChanged();
    Q_EMIT changed();
}

void FeedbackDraftState::reset() {
    setMessage({});
    setContact({});
    setCategory(FeedbackCategory::bug);
    setAttachments({});
    setIncludesDiagnostics(false);
}

} // namespace wrenfold
