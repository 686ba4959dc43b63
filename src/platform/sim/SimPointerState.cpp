#include "platform/sim/SimPointerState.h"

namespace wrenfold::platform {

Point SimPointerState::location() const {
    const std::lock_guard lock(mutex_);
    return location_;
}

void SimPointerState::moveTo(Point location) {
    const std::lock_guard lock(mutex_);
    location_ = location;
}

void SimPointerState::click(Point location, std::uint32_t count) {
    moveTo(location);
    count_ += count;
}

} // namespace wrenfold::platform
