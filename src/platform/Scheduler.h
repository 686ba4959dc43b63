#pragma once

#include "platform/Lifetime.h"
#include "platform/Time.h"

#include <atomic>
#include <functional>
#include <memory>

namespace wrenfold::platform {

// A scheduled piece of main-thread work. Cancelling, destroying or overwriting the handle cancels it, so an
// owner that drops its handles (or is destroyed) never has a timer fire into it.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<std::atomic<bool>> cancelled) : cancelled_(std::move(cancelled)) {}
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    TimerHandle(TimerHandle&& other) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept {
        if (this != &other) {
            cancel();
            cancelled_ = std::move(other.cancelled_);
        }
        return *this;
    }
    ~TimerHandle() { cancel(); }

    void cancel() {
        if (cancelled_) {
            cancelled_->store(true);
            cancelled_.reset();
        }
    }
    // True while the work is scheduled and not cancelled (a fired one-shot stays "active" until reset).
    bool isActive() const { return cancelled_ && !cancelled_->load(); }

private:
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

// Main-thread work: posted, delayed and repeating. Every callback runs on the main thread.
//
// A handle may be cancelled, reset or destroyed from inside its own callback: the callback runs to its end
// (what it captured lives until then) and a repeating one does not fire again. Cancelling never waits.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Runs `work` on the main thread soon; safe to call from any thread.
    virtual void post(std::function<void()> work) = 0;
    // As post(), but the work is dropped when `owner`'s lifetime has ended by the time it would run: how a
    // queue's hand-back reaches an object that may be gone.
    void post(const LifetimeToken& owner, std::function<void()> work) { post(owner.guard(std::move(work))); }
    // Holds `value` until a later turn and frees it there: a large structure just replaced then does not
    // lengthen the turn that replaced it.
    template <class T> void releaseLater(T value) {
        postAfterThisTurn([held = std::make_shared<T>(std::move(value))] {});
    }
    // Runs `work` once on the main thread after `delay` seconds (0 or less: at the next turn).
    [[nodiscard]] virtual TimerHandle after(TimeInterval delay, std::function<void()> work) = 0;
    // Runs `work` every `interval` seconds on the main thread until the handle is cancelled. The cadence is
    // kept: each firing is scheduled from the previous deadline, not from when the callback ran.
    [[nodiscard]] virtual TimerHandle every(TimeInterval interval, std::function<void()> work) = 0;
    // As post(), but never at the end of the calling turn, where a scheduler may run the work a turn posts.
    virtual void postAfterThisTurn(std::function<void()> work) { post(std::move(work)); }
};

} // namespace wrenfold::platform
