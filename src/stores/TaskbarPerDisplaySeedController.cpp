#include "stores/TaskbarPerDisplaySeedController.h"

namespace wrenfold {

namespace {
// Counted by known identity, not by connection: a display without a UUID cannot carry its own strip yet.
bool hasTwoIdentifiedDisplays(const ScreenTopologySnapshot& snapshot) {
    return snapshot.identifiedDisplayUUIDs.size() >= 2;
}
} // namespace

TaskbarPerDisplaySeedController::TaskbarPerDisplaySeedController(Hooks hooks) : hooks_(std::move(hooks)) {}

TaskbarPerDisplaySeedOutcome TaskbarPerDisplaySeedController::topologyDidChange() {
    cancelRetries(true);
    const ScreenTopologySnapshot snapshot = hooks_.snapshotProvider();
    hooks_.applySnapshot(snapshot);
    const auto outcome = evaluate(snapshot);
    if (outcome == TaskbarPerDisplaySeedOutcome::waitingForDisplays && snapshot.physicalDisplayCount >= 2 &&
        static_cast<int>(snapshot.identifiedDisplayUUIDs.size()) < snapshot.physicalDisplayCount) {
        scheduleRetries(retryGeneration_);
    }
    return outcome;
}

TaskbarPerDisplaySeedOutcome
TaskbarPerDisplaySeedController::evaluate(const ScreenTopologySnapshot& snapshot) {
    const bool pending = hooks_.isSeedPending();
    const bool storedChoice = hooks_.hasStoredPlacementChoice();
    if (!pending)
        return TaskbarPerDisplaySeedOutcome::nothingPending;
    if (storedChoice) {
        hooks_.consumeWithoutSeeding();
        return TaskbarPerDisplaySeedOutcome::consumedWithoutSeeding;
    }
    if (!hasTwoIdentifiedDisplays(snapshot))
        return TaskbarPerDisplaySeedOutcome::waitingForDisplays;
    hooks_.applySeed();
    return TaskbarPerDisplaySeedOutcome::seeded;
}

void TaskbarPerDisplaySeedController::scheduleRetries(int generation) {
    std::vector<platform::TimerHandle> items;
    for (const auto delay : {kFirstRetryDelay, kSecondRetryDelay}) {
        items.push_back(hooks_.scheduleAfter(delay, [this, generation] { retry(generation); }));
    }
    retryWorkItems_ = std::move(items);
}

void TaskbarPerDisplaySeedController::cancelRetries(bool bumpGeneration) {
    if (bumpGeneration)
        ++retryGeneration_;
    for (auto& item : retryWorkItems_)
        item.cancel();
    retryWorkItems_.clear();
}

void TaskbarPerDisplaySeedController::retry(int generation) {
    if (generation != retryGeneration_)
        return;
    const ScreenTopologySnapshot snapshot = hooks_.snapshotProvider();
    hooks_.applySnapshot(snapshot);
    const bool pending = hooks_.isSeedPending();
    const bool storedChoice = hooks_.hasStoredPlacementChoice();
    if (!pending) {
        cancelRetries(false);
    } else if (storedChoice) {
        hooks_.consumeWithoutSeeding();
        cancelRetries(false);
    } else if (hasTwoIdentifiedDisplays(snapshot)) {
        hooks_.applySeed();
        cancelRetries(false);
        hooks_.onRetrySeeded(snapshot);
    }
}

} // namespace wrenfold
