#include "diagnostics/InventoryIssues.h"

namespace wrenfold {

namespace {
constexpr platform::TimeInterval kEarlyReleaseAge = 10;
}

IssueOccurrence tabFoldSplitIssue() {
    return {IssueKind::tabFoldSplit, {}};
}

std::optional<IssueOccurrence> seatCreatedBySweepIssue(InventoryReconcileSource source) {
    if (source != InventoryReconcileSource::periodicReconcile) {
        return std::nullopt;
    }
    return IssueOccurrence{IssueKind::seatCreatedBySweep, {}};
}

std::optional<IssueOccurrence> seatReleasedEarlyIssue(platform::Date createdAt,
                                                      InventorySeatReleasedReason reason,
                                                      bool destroyedRecently, platform::Date now) {
    const double age = now.timeIntervalSince(createdAt);
    if (!(age >= 0 && age < kEarlyReleaseAge) || reason == InventorySeatReleasedReason::processGone) {
        return std::nullopt;
    }
    IssueDetail detail;
    detail.releaseReason = reason;
    detail.ageSeconds = age;
    if (reason == InventorySeatReleasedReason::leftCGList) {
        detail.hasDestroyEvidence = destroyedRecently;
    }
    return IssueOccurrence{IssueKind::seatReleasedEarly, detail};
}

} // namespace wrenfold
