#include "platform/SystemLog.h"

#include <cstdint>
#include <cstdio>

namespace wrenfold::platform {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return "debug";
    case LogLevel::info:
        return "info";
    case LogLevel::defaultLevel:
        return "default";
    case LogLevel::error:
        return "error";
    case LogLevel::fault:
        return "fault";
    }
    return "default";
}

std::string LogArg::rendered() const {
    switch (privacy) {
    case Privacy::publicValue:
        return text;
    case Privacy::privateValue:
        return "<private>";
    case Privacy::hashedValue: {
        // FNV-1a: stable across runs, so equal values correlate without being readable.
        std::uint64_t hash = 1469598103934665603ull;
        for (unsigned char c : text) {
            hash = (hash ^ c) * 1099511628211ull;
        }
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "<private:%08llx>", static_cast<unsigned long long>(hash >> 32));
        return buffer;
    }
    }
    return "<private>";
}

std::string LogMessage::rendered() const {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 1 < format.size() && format[i + 1] == '}') {
            out += next < args.size() ? args[next].rendered() : std::string("{}");
            ++next;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void Logger::log(LogLevel level, std::string_view format, std::initializer_list<LogArg> args) const {
    log_->write(LogMessage{level, category_, std::string(format), std::vector<LogArg>(args)});
}

} // namespace wrenfold::platform
