#pragma once

#include "diagnostics/IssueLogEntry.h"

// The window inventory tracker's internal observations, as issue occurrences.

namespace wrenfold {

// At every split point of a folded tab group.
IssueOccurrence tabFoldSplitIssue();

// The new seat of a split-off tab group, only when the periodic reconcile made it.
std::optional<IssueOccurrence> seatCreatedBySweepIssue(InventoryReconcileSource source);

// A seat released less than 10 s after its creation, for any reason but its process going away. The
// destroy evidence is reported only for a seat that left the window list.
std::optional<IssueOccurrence> seatReleasedEarlyIssue(platform::Date createdAt,
                                                      InventorySeatReleasedReason reason,
                                                      bool destroyedRecently, platform::Date now);

} // namespace wrenfold
