#pragma once

#include "platform/KeyEvents.h"

#include <mutex>
#include <vector>

namespace wrenfold::platform {

// Records the key strokes posted to simulated applications.
class SimKeyEvents final : public KeyEvents {
public:
    struct Stroke {
        Pid pid = 0;
        std::uint16_t virtualKey = 0;
        std::uint64_t flags = 0;
        bool operator==(const Stroke&) const = default;
    };

    bool postKeyStroke(Pid pid, std::uint16_t virtualKey, std::uint64_t flags) override {
        std::lock_guard lock(mutex_);
        strokes_.push_back({pid, virtualKey, flags});
        return true;
    }
    std::vector<Stroke> strokes() const {
        std::lock_guard lock(mutex_);
        return strokes_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Stroke> strokes_;
};

} // namespace wrenfold::platform
