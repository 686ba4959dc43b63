#include "platform/sim/SimEventTaps.h"

#include <algorithm>
#include <thread>
#include <utility>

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

class SimEventTaps::Input final : public InputTap, public TapHandOff {
public:
    Input(SimEventTaps& owner, std::function<void(const InputEvent&, TapHandOff&)> event,
          std::function<void(TapDisableReason)> disabled)
        : owner_(owner), onEvent_(std::move(event)), onDisabled_(std::move(disabled)) {
        thread_ = std::thread([this] { body(); });
    }
    ~Input() override {
        {
            const std::lock_guard lock(owner_.inputMutex_);
            stopping_ = true;
            std::erase(owner_.inputs_, this);
        }
        owner_.inputChanged_.notify_all();
        thread_.join();
    }
    void setEnabled(bool enabled) override {
        const std::lock_guard lock(owner_.inputMutex_);
        enabled_ = enabled;
    }
    bool isEnabled() const override {
        const std::lock_guard lock(owner_.inputMutex_);
        return enabled_;
    }

    // Tap thread: queue the work for the main thread and wait for it, or for the main thread to be too busy.
    bool runOnMain(std::function<void()> work, TimeInterval) override {
        auto handOff = std::make_shared<HandOff>();
        handOff->work = std::move(work);
        std::unique_lock lock(owner_.inputMutex_);
        owner_.handOffs_.push_back(handOff);
        owner_.inputChanged_.notify_all();
        // A tap being destroyed lets its event go rather than wait for a main thread that is stopping it.
        owner_.inputChanged_.wait(lock, [&] { return handOff->done || handOff->timedOut || stopping_; });
        return handOff->done;
    }

    // Under the owner's input lock.
    std::deque<std::function<void()>> pending;
    bool busy = false;
    bool enabled_ = true;

private:
    void body() {
        std::unique_lock lock(owner_.inputMutex_);
        for (;;) {
            owner_.inputChanged_.wait(lock, [this] { return stopping_ || !pending.empty(); });
            if (stopping_)
                return;
            auto next = std::move(pending.front());
            pending.pop_front();
            busy = true;
            lock.unlock();
            next();
            lock.lock();
            busy = false;
            owner_.inputChanged_.notify_all();
        }
    }

    SimEventTaps& owner_;
    std::function<void(const InputEvent&, TapHandOff&)> onEvent_;
    std::function<void(TapDisableReason)> onDisabled_;
    bool stopping_ = false;
    std::thread thread_;

    friend class SimEventTaps;
};

std::unique_ptr<InputTap> SimEventTaps::tapInput(std::function<void(const InputEvent&, TapHandOff&)> onEvent,
                                                 std::function<void(TapDisableReason)> onDisabled) {
    if (refuses_)
        return nullptr;
    auto tap = std::make_unique<Input>(*this, std::move(onEvent), std::move(onDisabled));
    const std::lock_guard lock(inputMutex_);
    inputs_.push_back(tap.get());
    return tap;
}

void SimEventTaps::send(const InputEvent& event) {
    {
        const std::lock_guard lock(inputMutex_);
        for (auto* input : inputs_)
            if (input->enabled_)
                input->pending.push_back([input, event] { input->onEvent_(event, *input); });
    }
    inputChanged_.notify_all();
    serveUntilIdle();
}

void SimEventTaps::disableInputTaps(TapDisableReason reason) {
    {
        const std::lock_guard lock(inputMutex_);
        for (auto* input : inputs_) {
            input->enabled_ = false;
            input->pending.push_back([input, reason] { input->onDisabled_(reason); });
        }
    }
    inputChanged_.notify_all();
    serveUntilIdle();
}

void SimEventTaps::serveUntilIdle() {
    std::unique_lock lock(inputMutex_);
    for (;;) {
        while (!handOffs_.empty()) {
            auto handOff = std::move(handOffs_.front());
            handOffs_.pop_front();
            if (mainThreadStalled) {
                handOff->timedOut = true;
                lateWork_.push_back(std::move(handOff->work));
            } else {
                lock.unlock();
                handOff->work();
                lock.lock();
                handOff->done = true;
            }
            inputChanged_.notify_all();
        }
        const bool idle = std::ranges::all_of(
            inputs_, [](const Input* input) { return !input->busy && input->pending.empty(); });
        if (idle)
            break;
        inputChanged_.wait(lock);
    }
    auto late = std::exchange(lateWork_, {});
    lock.unlock();
    // The busy main thread gets to the handed-off work after the events went on.
    for (auto& work : late)
        work();
}

std::size_t SimEventTaps::liveInputTaps() const {
    const std::lock_guard lock(inputMutex_);
    return inputs_.size();
}

std::size_t SimEventTaps::liveTaps() const {
    const std::lock_guard lock(mutex_);
    return taps_.size();
}

} // namespace wrenfold::platform
