#include "diagnostics/IssueUnreadStreak.h"

namespace wrenfold {

std::optional<IssueOccurrence> IssueUnreadStreak::note(InventoryReconcileSource source, bool timedRead,
                                                       bool unread) {
    if (!unread) {
        count = 0;
        return std::nullopt;
    }
    if (source != InventoryReconcileSource::periodicReconcile || !timedRead) {
        return std::nullopt;
    }
    count = std::min(count + 1, kReportAt + 1);
    if (count != kReportAt) {
        return std::nullopt;
    }
    IssueOccurrence occurrence{IssueKind::appUnreadable, {}};
    occurrence.detail.consecutiveReads = kReportAt;
    return occurrence;
}

} // namespace wrenfold
