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

PointerState::TitleBarZooms SimPointerState::titleBarZooms() const {
    const std::lock_guard lock(mutex_);
    return zooms_;
}

void SimPointerState::zoomTitleBar(Point titleBar) {
    const std::lock_guard lock(mutex_);
    zooms_ = {zooms_.count + 1, titleBar};
}

} // namespace wrenfold::platform
