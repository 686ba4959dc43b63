#pragma once

#include "feedback/FeedbackAttachment.h"
#include "feedback/FeedbackDraft.h"

#include <QObject>

#include <string>
#include <vector>

namespace wrenfold {

// The feedback form's editable draft. It lives as long as the settings window's controller, so an unsent
// draft is still there when the window opens again. Main thread.
class FeedbackDraftState final : public QObject {
    Q_OBJECT

public:
    const std::string& message() const { return message_; }
    const std::string& contact() const { return contact_; }
    FeedbackCategory category() const { return category_; }
    const std::vector<FeedbackAttachment>& attachments() const { return attachments_; }
    bool includesDiagnostics() const { return includesDiagnostics_; }

    void setMessage(std::string value);
    void setContact(std::string value);
    void setCategory(FeedbackCategory value);
    void setAttachments(std::vector<FeedbackAttachment> value);
    void setIncludesDiagnostics(bool value);
    // Every field back to its first value.
    void reset();

Q_SIGNALS:
    void changed();
    void includesDiagnosticsChanged();

private:
    template <class T> void assign(T& field, T value);

    std::string message_;
    std::string contact_;
    FeedbackCategory category_ = FeedbackCategory::bug;
    std::vector<FeedbackAttachment> attachments_;
    bool includesDiagnostics_ = false;
};

} // namespace wrenfold
