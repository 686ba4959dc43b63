#pragma once

#include <string>

namespace wrenfold {

// What the feedback form shows after validating, sending or checking an attachment.
struct FeedbackNotice {
    std::string title;
    std::string message;
    bool isError = false;
    // Only the success notice clears the form.
    bool clearsDraft = false;

    bool operator==(const FeedbackNotice&) const = default;

    static FeedbackNotice error(std::string title, std::string message) {
        return FeedbackNotice{std::move(title), std::move(message), true, false};
    }
    static const FeedbackNotice& sent();
    static const FeedbackNotice& cannotSend();
};

} // namespace wrenfold
