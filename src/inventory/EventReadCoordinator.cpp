#include "inventory/EventReadCoordinator.h"

#include <utility>

namespace wrenfold {

PendingEventRead EventReadCoordinator::begin(PendingEventRead pending) {
    pending.mutationGeneration = mutationGeneration_;
    pending_ = Out{pending.token, pending.source};
    return pending;
}

EventReadCoordinator::Completion EventReadCoordinator::complete(const PendingEventRead& read) {
    if (!pending_ || pending_->token != read.token)
        return Completion::stale;
    pending_.reset();
    return mutationGeneration_ == read.mutationGeneration ? Completion::current : Completion::skipped;
}

void EventReadCoordinator::noteSeatChange() {
    ++mutationGeneration_;
    // The read in flight is now stale; its source runs again once it completes.
    if (pending_ && !trailing_)
        trailing_ = pending_->source;
}

std::optional<InventoryReconcileSource> EventReadCoordinator::takeTrailing() {
    return std::exchange(trailing_, std::nullopt);
}

} // namespace wrenfold
