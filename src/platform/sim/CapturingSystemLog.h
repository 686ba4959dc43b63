#pragma once

#include "platform/SystemLog.h"

#include <mutex>
#include <vector>

namespace wrenfold::platform {

// Keeps every message so tests can assert what was logged.
class CapturingSystemLog final : public SystemLog {
public:
    void write(const LogMessage& message) override;

    std::vector<LogMessage> messages() const;
    // Rendered messages (private values redacted), optionally of one category.
    std::vector<std::string> lines(std::string_view category = {}) const;
    // How many rendered messages contain `text`.
    std::size_t count(std::string_view text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogMessage> messages_;
};

} // namespace wrenfold::platform
