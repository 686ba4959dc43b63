#include "platform/sim/CapturingSystemLog.h"

namespace wrenfold::platform {

void CapturingSystemLog::write(const LogMessage& message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
}

std::vector<LogMessage> CapturingSystemLog::messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::string> CapturingSystemLog::lines(std::string_view category) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& message : messages_) {
        if (category.empty() || message.category == category) {
            out.push_back(message.rendered());
        }
    }
    return out;
}

std::size_t CapturingSystemLog::count(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& line : lines()) {
        if (line.find(text) != std::string::npos)
            ++n;
    }
    return n;
}

void CapturingSystemLog::clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

} // namespace wrenfold::platform
