#pragma once

#include "trash/TrashModel.h"

#include <cstdint>
#include <optional>
#include <set>

namespace wrenfold {

// Whether the Trash is full and what Finder's automation status is, kept consistent across the store's own
// changes and reads that answer late: every change and permission observation moves the epoch on and a read
// from an older epoch is ignored; no read applies while a change is in flight; the last change to finish
// shows its known result at once and asks for a confirming read, which cannot overturn it. A denied status
// always shows the Trash empty. Main thread only.
class TrashStateReducer {
public:
    bool isFull() const { return isFull_; }
    FinderAutomationStatus status() const { return status_; }
    std::uint64_t epoch() const { return epoch_; }
    bool hasMutationsInFlight() const { return !mutations_.empty(); }

    // A change of the Trash begins; its id.
    std::uint64_t beginMutation();
    // The change ended, expecting the Trash full, empty or (none) uncertain; the read to ask for, if any.
    std::optional<TrashRefreshSource> finishMutation(std::uint64_t id, std::optional<bool> expectedFull);
    // A permission check started or answered, or a request implied a status.
    void observePermission(FinderAutomationStatus status);
    // A read's permission step answered something other than granted.
    void applyReadStatus(FinderAutomationStatus status, std::uint64_t epoch);
    // A read's count came back.
    void applyReadOutcome(const FinderTrashOutcome& outcome, std::uint64_t epoch, TrashRefreshSource source);
    // Forgets the changes in flight; the full state, the status and the ids go on.
    void reset();

private:
    bool isFull_ = false;
    FinderAutomationStatus status_ = FinderAutomationStatus::unavailable;
    std::uint64_t epoch_ = 0;
    std::uint64_t nextMutation_ = 0;
    std::set<std::uint64_t> mutations_;
    bool overlapped_ = false;
};

} // namespace wrenfold
