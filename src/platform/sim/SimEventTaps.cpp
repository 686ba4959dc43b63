#include "platform/sim/SimEventTaps.h"

#include <algorithm>

namespace wrenfold::platform {

class SimEventTaps::Tap final : public ScrollTap {
public:
    Tap(SimEventTaps& owner, std::function<void(ScrollWheelEvent&)> scrolled,
        std::function<void(TapDisableReason)> disabled)
        : owner_(&owner), onScroll(std::move(scrolled)), onDisabled(std::move(disabled)) {}
    ~Tap() override {
        if (!owner_)
            return;
        const std::lock_guard lock(owner_->mutex_);
        std::erase(owner_->taps_, this);
    }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const override { return enabled_; }
    void detach() { owner_ = nullptr; }

    SimEventTaps* owner_;
    std::function<void(ScrollWheelEvent&)> onScroll;
    std::function<void(TapDisableReason)> onDisabled;
    bool enabled_ = true;
};

SimEventTaps::~SimEventTaps() {
    const std::lock_guard lock(mutex_);
    for (auto* tap : taps_)
        tap->detach();
}

std::unique_ptr<ScrollTap> SimEventTaps::tapScrollWheel(std::function<void(ScrollWheelEvent&)> onScroll,
                                                        std::function<void(TapDisableReason)> onDisabled) {
    if (refuses_)
        return nullptr;
    auto tap = std::make_unique<Tap>(*this, std::move(onScroll), std::move(onDisabled));
    const std::lock_guard lock(mutex_);
    taps_.push_back(tap.get());
    return tap;
}

ScrollWheelEvent SimEventTaps::scroll(ScrollWheelEvent event) {
    const std::lock_guard lock(mutex_);
    for (auto* tap : taps_)
        if (tap->isEnabled())
            tap->onScroll(event);
    return event;
}

void SimEventTaps::disableTaps(TapDisableReason reason) {
    std::vector<Tap*> taps;
    {
        const std::lock_guard lock(mutex_);
        taps = taps_;
    }
    for (auto* tap : taps) {
        tap->setEnabled(false);
        tap->onDisabled(reason);
    }
}

std::size_t SimEventTaps::liveTaps() const {
    const std::lock_guard lock(mutex_);
    return taps_.size();
}

} // namespace wrenfold::platform
