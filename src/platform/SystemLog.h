#pragma once

#include "platform/BundleIdentifiers.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold::platform {

inline constexpr std::string_view kSubsystem = kBundleIdentifier;

enum class LogLevel { debug, info, defaultLevel, error, fault };
std::string_view logLevelName(LogLevel level);

// One argument of a log message. Public values are shown; private ones are redacted, hashed ones are
// replaced by a short stable hash so that equal values can still be correlated.
struct LogArg {
    enum class Privacy { publicValue, privateValue, hashedValue };
    std::string text;
    Privacy privacy = Privacy::publicValue;

    std::string rendered() const;
};

inline LogArg pub(std::string text) {
    return {std::move(text), LogArg::Privacy::publicValue};
}
inline LogArg priv(std::string text) {
    return {std::move(text), LogArg::Privacy::privateValue};
}
inline LogArg hashed(std::string text) {
    return {std::move(text), LogArg::Privacy::hashedValue};
}

struct LogMessage {
    LogLevel level = LogLevel::defaultLevel;
    std::string category;
    std::string format; // "{}" marks where each argument goes
    std::vector<LogArg> args;

    // The message as it may leave the process: private values redacted.
    std::string rendered() const;
};

// The system log. Implementations must be safe to call from any thread.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const LogMessage& message) = 0;
};

// A category-bound front end: Logger log(systemLog, "app-tracker"); log.info("[seat] {} windows",
// {pub("3")}).
class Logger {
public:
    Logger(SystemLog& log, std::string category) : log_(&log), category_(std::move(category)) {}

    void log(LogLevel level, std::string_view format, std::initializer_list<LogArg> args = {}) const;
    void debug(std::string_view format, std::initializer_list<LogArg> args = {}) const {
        log(LogLevel::debug, format, args);
    }
    void info(std::string_view format, std::initializer_list<LogArg> args = {}) const {
        log(LogLevel::info, format, args);
    }
    void notice(std::string_view format, std::initializer_list<LogArg> args = {}) const {
        log(LogLevel::defaultLevel, format, args);
    }
    void error(std::string_view format, std::initializer_list<LogArg> args = {}) const {
        log(LogLevel::error, format, args);
    }
    void fault(std::string_view format, std::initializer_list<LogArg> args = {}) const {
        log(LogLevel::fault, format, args);
    }
    const std::string& category() const { return category_; }

private:
    SystemLog* log_;
    std::string category_;
};

} // namespace wrenfold::platform
