#include "inventory/ShadowPool.h"

#include <algorithm>

namespace wrenfold {

bool ShadowPool::Update::changed() const {
    return updated && pool != before;
}

ShadowPool::Update ShadowPool::update(const WindowNumberSet& pool, const WindowNumberSet& listed,
                                      const std::vector<EligibleWindow>& eligible,
                                      const WindowNumberSet& axWindowNumbers,
                                      const WindowNumberSet& seatNumbers) {
    if (eligible.empty() && !listed.empty())
        return {false, pool, pool};
    WindowNumberSet next;
    std::ranges::set_intersection(pool, listed, std::inserter(next, next.end()));
    for (const auto& window : eligible) {
        if (window.windowNumber && !window.isMinimized)
            next.erase(*window.windowNumber);
    }
    for (const auto number : listed) {
        if (!axWindowNumbers.contains(number) && !seatNumbers.contains(number))
            next.insert(number);
    }
    return {true, pool, std::move(next)};
}

std::vector<InventoryShadowPoolStatus>
ShadowPoolDiagnosticState::advance(std::optional<ShadowPoolDiagnosticState>& state,
                                   const ShadowPool::Update& update, std::uint64_t roundID) {
    using Status = InventoryShadowPoolStatus;
    std::vector<Status> statuses;
    if (!update.updated) {
        if (!state || !state->updateWasSkipped)
            statuses.push_back(Status::updateSkipped);
        auto skipped = state.value_or(ShadowPoolDiagnosticState{});
        skipped.updateWasSkipped = true;
        state = skipped;
        return statuses;
    }
    if (!state || !state->initialized) {
        statuses.push_back(Status::initialized);
        if (state && state->updateWasSkipped)
            statuses.push_back(Status::resumed);
    } else if (state->updateWasSkipped) {
        statuses.push_back(Status::resumed);
    } else if (update.changed()) {
        statuses.push_back(Status::changed);
    }
    state = ShadowPoolDiagnosticState{true, false, roundID};
    return statuses;
}

} // namespace wrenfold
