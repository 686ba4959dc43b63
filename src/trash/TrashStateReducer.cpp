#include "trash/TrashStateReducer.h"

namespace wrenfold {

std::uint64_t TrashStateReducer::beginMutation() {
    ++epoch_;
    overlapped_ = !mutations_.empty();
    mutations_.insert(++nextMutation_);
    return nextMutation_;
}

std::optional<TrashRefreshSource> TrashStateReducer::finishMutation(std::uint64_t id,
                                                                    std::optional<bool> expectedFull) {
    if (mutations_.erase(id) == 0)
        return std::nullopt; // from before a reset, or finished twice
    ++epoch_;
    if (!mutations_.empty())
        return std::nullopt; // only the last change to finish asks for a read
    if (overlapped_ || !expectedFull || status_ != FinderAutomationStatus::granted)
        return TrashRefreshSource::external();
    isFull_ = *expectedFull;
    return TrashRefreshSource::postMutation(*expectedFull);
}

void TrashStateReducer::observePermission(FinderAutomationStatus status) {
    ++epoch_;
    status_ = status;
    if (status == FinderAutomationStatus::denied)
        isFull_ = false;
}

void TrashStateReducer::applyReadStatus(FinderAutomationStatus status, std::uint64_t epoch) {
    if (epoch != epoch_ || !mutations_.empty())
        return;
    status_ = status;
    if (status == FinderAutomationStatus::denied)
        isFull_ = false;
}

void TrashStateReducer::applyReadOutcome(const FinderTrashOutcome& outcome, std::uint64_t epoch,
                                         TrashRefreshSource source) {
    if (epoch != epoch_ || !mutations_.empty())
        return;
    using Kind = FinderTrashOutcome::Kind;
    switch (outcome.kind) {
    case Kind::count: {
        status_ = FinderAutomationStatus::granted;
        const bool full = outcome.value > 0;
        // A post-mutation read that disagrees leaves the finished change's result; the next read decides.
        if (source.kind == TrashRefreshSource::Kind::external || full == source.expectedFull)
            isFull_ = full;
        break;
    }
    case Kind::denied:
        status_ = FinderAutomationStatus::denied;
        isFull_ = false;
        break;
    case Kind::wouldPrompt:
        status_ = FinderAutomationStatus::notDetermined;
        break;
    case Kind::finderUnavailable:
        status_ = FinderAutomationStatus::unavailable;
        break;
    case Kind::succeeded:
    case Kind::failed:
    case Kind::cancelled:
    case Kind::needsInteraction:
    case Kind::timedOut:
        // A read only counts after its permission step answered granted.
        status_ = FinderAutomationStatus::granted;
        break;
    }
}

void TrashStateReducer::reset() {
    ++epoch_;
    mutations_.clear();
    overlapped_ = false;
}

} // namespace wrenfold
