#pragma once

#include "feedback/FeedbackAttachment.h"
#include "feedback/FeedbackNotice.h"
#include "platform/HttpClient.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wrenfold {

// Where the product's support address ends the failure messages.
inline constexpr std::string_view kFeedbackSupportAddress = "support@wrenfold.invalid";

enum class FeedbackCategory { bug, suggestion, other };

struct FeedbackCategories {
    static constexpr FeedbackCategory all[] = {FeedbackCategory::bug, FeedbackCategory::suggestion,
                                               FeedbackCategory::other};
    static std::string_view rawValue(FeedbackCategory category);
    // Exactly the raw values, in their letter case.
    static std::optional<FeedbackCategory> fromRawValue(std::string_view raw);
    static std::string title(FeedbackCategory category);
    static std::string placeholder(FeedbackCategory category);
    // 【title】, a line feed and the trimmed text; nothing when the text is only white space.
    static std::optional<std::string> composeMessage(FeedbackCategory category, std::string_view text);
};

// One submission.
struct FeedbackDraft {
    std::string message;
    std::optional<std::string> contact;
    std::optional<std::string> appVersion;
    std::optional<std::string> macosVersion;
    std::string lang;
    std::optional<std::string> diagnostics;
    std::vector<FeedbackAttachment> attachments;

    bool operator==(const FeedbackDraft&) const = default;
};

struct FeedbackSubmitState {
    bool isSubmitting = false;

    struct SendButton {
        std::string title;
        bool isEnabled = true;
        bool operator==(const SendButton&) const = default;
    };
    SendButton sendButton() const;
    bool operator==(const FeedbackSubmitState&) const = default;
};

enum class FeedbackValidation { messageEmpty, messageTooLong, contactTooLong, valid };

struct FeedbackValidations {
    static constexpr int kMaxMessageCharacters = 2000;
    static constexpr int kMaxContactCharacters = 120;
    // Characters are user-perceived characters of the trimmed texts.
    static FeedbackValidation validate(std::string_view message, std::string_view contact);
    // The notice of any result but `valid`.
    static FeedbackNotice notice(FeedbackValidation validation);
};

// What the service or the attachments made of a send.
struct FeedbackError {
    // attachmentRejected: a file grew past the attachment limits after it was attached.
    enum class Kind { httpStatus, invalidResponse, attachmentUnreadable, attachmentRejected };
    Kind kind = Kind::invalidResponse;
    int status = 0;
    std::optional<std::string> code;
    std::optional<FeedbackAttachmentCheck::Rejection> rejection;

    bool operator==(const FeedbackError&) const = default;
    std::string description() const;

    static FeedbackError httpStatus(int status, std::optional<std::string> code) {
        return {Kind::httpStatus, status, std::move(code), std::nullopt};
    }
    static FeedbackError invalidResponse() { return {Kind::invalidResponse, 0, std::nullopt, std::nullopt}; }
    static FeedbackError attachmentUnreadable() {
        return {Kind::attachmentUnreadable, 0, std::nullopt, std::nullopt};
    }
    static FeedbackError attachmentRejected(FeedbackAttachmentCheck::Rejection rejection) {
        return {Kind::attachmentRejected, 0, std::nullopt, rejection};
    }
};

// The message could not be written as JSON (text that is not UTF-8).
struct FeedbackEncodingError {
    std::string detail;
    bool operator==(const FeedbackEncodingError&) const = default;
};

// Every way a submission ends without success: the service's answer, the transport, or the encoder.
using FeedbackSubmitFailure =
    std::variant<FeedbackError, platform::HttpTransportError, FeedbackEncodingError>;

enum class FeedbackFailureKind {
    network,
    rateLimited,
    attachmentQuotaExhausted,
    rejected,
    unavailable,
    attachmentUnreadable
};

struct FeedbackFailureKinds {
    static constexpr std::string_view kAttachmentQuotaCode = "feedback_attachment_quota";
    static FeedbackFailureKind classify(const FeedbackSubmitFailure& failure);
    static FeedbackNotice notice(FeedbackFailureKind kind);
};

// The notice the form shows for a failed send: a refused attachment's own notice, else its kind's.
FeedbackNotice feedbackFailureNotice(const FeedbackSubmitFailure& failure);

} // namespace wrenfold
