#pragma once

#include <string>
#include <string_view>

namespace wrenfold {

namespace platform {
class Logger;
class UserDefaults;
} // namespace platform

// The feedback service's address: a setting, so a deployment can point it at its own service.
struct FeedbackEndpoint {
    static constexpr std::string_view kDefaultsKey = "com.corvelle.feedbackEndpoint";
    static constexpr std::string_view kDefaultAddress = "https://feedback.wrenfold.invalid/api/feedback";
    static constexpr std::string_view kPath = "/api/feedback";

    // The stored address when it is an absolute HTTPS address whose path is "/api/feedback", with no query
    // and no user; otherwise the default, and the refusal is logged.
    static std::string resolve(const platform::UserDefaults& defaults, const platform::Logger& logger);
    static bool isAcceptable(std::string_view address);
};

} // namespace wrenfold
