#pragma once

#include "platform/PointerState.h"

#include <atomic>
#include <mutex>

namespace wrenfold::platform {

// A pointer a test or a scenario moves and clicks.
class SimPointerState final : public PointerState {
public:
    std::uint32_t leftMouseDownCount() const override { return count_.load(); }
    Point location() const override;
    TimeInterval doubleClickInterval() const override { return interval_.load(); }
    TitleBarZooms titleBarZooms() const override;

    void moveTo(Point location);
    // `count` left mouse downs at `location`.
    void click(Point location, std::uint32_t count = 1);
    void setDoubleClickInterval(TimeInterval seconds) { interval_ = seconds; }
    // The window manager zooms a window whose title bar holds `titleBar`, without a click.
    void zoomTitleBar(Point titleBar);

private:
    std::atomic<std::uint32_t> count_{0};
    std::atomic<TimeInterval> interval_{0.5};
    mutable std::mutex mutex_;
    Point location_;
    TitleBarZooms zooms_;
};

} // namespace wrenfold::platform
