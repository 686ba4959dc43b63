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

    // Which schemes the address may use. Plain HTTP to the loopback address exists for the tests' local
    // server only; the program uses httpsOnly.
    enum class Policy { httpsOnly, allowLoopbackHTTP };

    // The stored address when it is an absolute address of that scheme whose path is "/api/feedback" with no
    // query; otherwise the default, said once in the log.
    static std::string resolve(const platform::UserDefaults& defaults, const platform::Logger& logger,
                               Policy policy = Policy::httpsOnly);
    static bool isAcceptable(std::string_view address, Policy policy);
};

} // namespace wrenfold
