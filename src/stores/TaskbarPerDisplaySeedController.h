#pragma once

#include "platform/Scheduler.h"
#include "stores/ScreenTopologySnapshot.h"

#include <functional>
#include <vector>

namespace wrenfold {

enum class TaskbarPerDisplaySeedOutcome {
    seeded,
    consumedWithoutSeeding,
    waitingForDisplays,
    nothingPending
};

// Applies, once across launches, the per-display placement the first time the taskbar meets two or more
// identified displays, unless the user already chose a placement. While displays are connected whose
// identity is not yet reported it retries twice, at 0.5 s and 2.0 s.
class TaskbarPerDisplaySeedController {
public:
    // What the owner supplies; every function runs on the main thread.
    struct Hooks {
        std::function<ScreenTopologySnapshot()> snapshotProvider;
        std::function<bool()> isSeedPending;
        std::function<bool()> hasStoredPlacementChoice;
        std::function<void(const ScreenTopologySnapshot&)> applySnapshot;
        std::function<void()> applySeed;
        std::function<void()> consumeWithoutSeeding;
        std::function<void(const ScreenTopologySnapshot&)> onRetrySeeded;
        // Runs the block on the main thread after the delay; cancelling the handle drops it.
        std::function<platform::TimerHandle(platform::TimeInterval, std::function<void()>)> scheduleAfter;
    };

    static constexpr platform::TimeInterval kFirstRetryDelay = 0.5;
    static constexpr platform::TimeInterval kSecondRetryDelay = 2.0;

    explicit TaskbarPerDisplaySeedController(Hooks hooks);
    TaskbarPerDisplaySeedController(const TaskbarPerDisplaySeedController&) = delete;
    TaskbarPerDisplaySeedController& operator=(const TaskbarPerDisplaySeedController&) = delete;

    // The owner's sequence on start and on every screen-parameter change: cancel the retries of the previous
    // topology, capture and apply a snapshot, evaluate, and schedule the retries while identities are
    // missing. The owner rebuilds its display units afterwards.
    TaskbarPerDisplaySeedOutcome topologyDidChange();

    TaskbarPerDisplaySeedOutcome evaluate(const ScreenTopologySnapshot& snapshot);
    void scheduleRetries(int generation);
    void cancelRetries(bool bumpGeneration);
    void retry(int generation);

    int retryGeneration() const { return retryGeneration_; }
    bool hasScheduledRetries() const { return !retryWorkItems_.empty(); }

private:
    Hooks hooks_;
    int retryGeneration_ = 0;
    // Destroying the controller cancels them, so a retry never runs into a controller that is gone.
    std::vector<platform::TimerHandle> retryWorkItems_;
};

} // namespace wrenfold
