#include "feedback/FeedbackDraft.h"

#include "model/UnicodeText.h"

namespace wrenfold {

namespace {

std::string withSupportAddress(std::string_view text) {
    return std::string(text) + " " + std::string(kFeedbackSupportAddress) + ".";
}

QString trimmedText(std::string_view text) {
    return unicodetext::trimmed(unicodetext::fromUtf8(text));
}

} // namespace

const FeedbackNotice& FeedbackNotice::sent() {
    static const FeedbackNotice notice{"Feedback Sent", "Thanks \u2014 we read every message.", false, true};
    return notice;
}

const FeedbackNotice& FeedbackNotice::cannotSend() {
    static const FeedbackNotice notice =
        FeedbackNotice::error("Can\u2019t Send Right Now",
                              withSupportAddress("Check your network connection and try again, or email"));
    return notice;
}

std::string_view FeedbackCategories::rawValue(FeedbackCategory category) {
    switch (category) {
    case FeedbackCategory::bug:
        return "bug";
    case FeedbackCategory::suggestion:
        return "suggestion";
    case FeedbackCategory::other:
        break;
    }
    return "other";
}

std::optional<FeedbackCategory> FeedbackCategories::fromRawValue(std::string_view raw) {
    for (const auto category : all) {
        if (rawValue(category) == raw) {
            return category;
        }
    }
    return std::nullopt;
}

std::string FeedbackCategories::title(FeedbackCategory category) {
    switch (category) {
    case FeedbackCategory::bug:
        return "Bug Report";
    case FeedbackCategory::suggestion:
        return "Feature Suggestion";
    case FeedbackCategory::other:
        break;
    }
    return "Other";
}

std::string FeedbackCategories::placeholder(FeedbackCategory category) {
    switch (category) {
    case FeedbackCategory::bug:
        return "What went wrong? What did you do when it happened? Paste any details that might help.";
    case FeedbackCategory::suggestion:
        return "What should Corvelle add or improve? Tell us how you'd use it.";
    case FeedbackCategory::other:
        break;
    }
    return "Anything you want to say \u2014 write it here.";
}

std::optional<std::string> FeedbackCategories::composeMessage(FeedbackCategory category,
                                                              std::string_view text) {
    const QString trimmed = trimmedText(text);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return "\u3010" + title(category) + "\u3011\n" + unicodetext::toUtf8(trimmed);
}

FeedbackSubmitState::SendButton FeedbackSubmitState::sendButton() const {
    if (isSubmitting) {
        return {"Sending\u2026", false};
    }
    return {"Send", true};
}

FeedbackValidation FeedbackValidations::validate(std::string_view message, std::string_view contact) {
    const QString trimmedMessage = trimmedText(message);
    if (trimmedMessage.isEmpty()) {
        return FeedbackValidation::messageEmpty;
    }
    if (unicodetext::graphemeCount(trimmedMessage) > kMaxMessageCharacters) {
        return FeedbackValidation::messageTooLong;
    }
    if (unicodetext::graphemeCount(trimmedText(contact)) > kMaxContactCharacters) {
        return FeedbackValidation::contactTooLong;
    }
    return FeedbackValidation::valid;
}

FeedbackNotice FeedbackValidations::notice(FeedbackValidation validation) {
    switch (validation) {
    case FeedbackValidation::messageEmpty:
        return FeedbackNotice::error("Message Is Empty", "Write something first.");
    case FeedbackValidation::messageTooLong:
        return FeedbackNotice::error("Message Is Too Long", "Keep it under 2000 characters.");
    case FeedbackValidation::contactTooLong:
    case FeedbackValidation::valid: // never asked for; the nearest notice keeps the function total
        break;
    }
    return FeedbackNotice::error("Contact Is Too Long", "Keep it under 120 characters.");
}

std::string FeedbackError::description() const {
    switch (kind) {
    case Kind::httpStatus:
        return "The feedback server returned status code " + std::to_string(status) + ".";
    case Kind::invalidResponse:
        return "The feedback server returned an invalid response.";
    case Kind::attachmentRejected:
        return "One of the attachments is now too large to send.";
    case Kind::attachmentUnreadable:
        break;
    }
    return "One of the attachments could not be read.";
}

FeedbackFailureKind FeedbackFailureKinds::classify(const FeedbackSubmitFailure& failure) {
    if (std::holds_alternative<platform::HttpTransportError>(failure)) {
        return FeedbackFailureKind::network;
    }
    const auto* error = std::get_if<FeedbackError>(&failure);
    if (error == nullptr) {
        return FeedbackFailureKind::unavailable;
    }
    switch (error->kind) {
    case FeedbackError::Kind::attachmentUnreadable:
    case FeedbackError::Kind::attachmentRejected:
        return FeedbackFailureKind::attachmentUnreadable;
    case FeedbackError::Kind::invalidResponse:
        return FeedbackFailureKind::unavailable;
    case FeedbackError::Kind::httpStatus:
        break;
    }
    if (error->code == kAttachmentQuotaCode) {
        return FeedbackFailureKind::attachmentQuotaExhausted;
    }
    if (error->status == 400 || error->status == 413) {
        return FeedbackFailureKind::rejected;
    }
    if (error->status == 429) {
        return FeedbackFailureKind::rateLimited;
    }
    return FeedbackFailureKind::unavailable;
}

FeedbackNotice FeedbackFailureKinds::notice(FeedbackFailureKind kind) {
    switch (kind) {
    case FeedbackFailureKind::network:
        return FeedbackNotice::cannotSend();
    case FeedbackFailureKind::rateLimited:
        return FeedbackNotice::error(
            "Sending Too Often", "You\u2019ve sent too many messages in a short time. Try again in a little "
                                 "while \u2014 your message and attachments are still here.");
    case FeedbackFailureKind::attachmentQuotaExhausted:
        return FeedbackNotice::error(
            "Attachment Limit Reached for Today",
            withSupportAddress("Today\u2019s attachment allowance is used up. Remove the "
                               "attachments to send just the text, try again tomorrow, "
                               "or email"));
    case FeedbackFailureKind::rejected:
        return FeedbackNotice::error(
            "The Server Didn\u2019t Accept It",
            withSupportAddress("Your message or attachments were not accepted. Try "
                               "shortening the message or using a different file, or "
                               "email"));
    case FeedbackFailureKind::unavailable:
        return FeedbackNotice::error(
            "Feedback Is Unavailable",
            withSupportAddress("The feedback service is temporarily unavailable. Try again later, or email"));
    case FeedbackFailureKind::attachmentUnreadable:
        break;
    }
    return FeedbackNotice::error("An Attachment Can\u2019t Be Read",
                                 "It may have been moved or deleted. Remove it and add it again.");
}

FeedbackNotice feedbackFailureNotice(const FeedbackSubmitFailure& failure) {
    if (const auto* error = std::get_if<FeedbackError>(&failure); error != nullptr && error->rejection) {
        return FeedbackAttachmentCheck::notice(*error->rejection);
    }
    return FeedbackFailureKinds::notice(FeedbackFailureKinds::classify(failure));
}

} // namespace wrenfold
