#pragma once

#include "platform/Scheduler.h"

#include <QObject>

#include <cstddef>

namespace wrenfold::platform {

// Main-thread work on the Qt event loop. Construct it on the main thread.
//
// A turn is one timer firing or one posted block. What a turn posts from the main thread runs at the turn's
// end, in order with everything else posted, instead of waking the loop once more for each block: a poll that
// hands its result to itself costs no further pass of the loop. A nested event loop inside a turn posts as
// usual, and postAfterThisTurn() always waits for a later pass.
class QtScheduler final : public Scheduler {
public:
    // Blocks run at one turn's end at most; those posted beyond go through the loop, so a block that keeps
    // posting itself still lets everything else run.
    static constexpr std::size_t kBlocksPerTurnEnd = 64;

    QtScheduler();
    ~QtScheduler() override;

    using Scheduler::post;
    void post(std::function<void()> work) override;
    void postAfterThisTurn(std::function<void()> work) override;
    TimerHandle after(TimeInterval delay, std::function<void()> work) override;
    TimerHandle every(TimeInterval interval, std::function<void()> work) override;

private:
    class Context;

    void onMainThread(std::function<void()> work);
    Context* context_;
};

} // namespace wrenfold::platform
