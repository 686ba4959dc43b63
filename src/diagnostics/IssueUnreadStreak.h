#pragma once

#include "diagnostics/IssueLogEntry.h"

namespace wrenfold {

// Unread timed periodic window reads of one process since its last successful read. The third reports one
// issue; the count then rests at four until any successful read resets it.
struct IssueUnreadStreak {
    static constexpr int kReportAt = 3;

    int count = 0;

    // Unread reads from other sources, or untimed ones, neither count nor reset the streak.
    std::optional<IssueOccurrence> note(InventoryReconcileSource source, bool timedRead, bool unread);
};

} // namespace wrenfold
