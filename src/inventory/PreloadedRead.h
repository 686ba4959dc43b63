#pragma once

#include "accessibility/AXWindowReader.h"
#include "diagnostics/InventoryLogRecords.h"
#include "inventory/AbsentSeatReleaseDecision.h"
#include "platform/WindowNumber.h"

#include <map>
#include <optional>
#include <vector>

namespace wrenfold {

// A window read handed to the seat reconcile, so windows already read for admission or an event are not read
// twice.
struct PreloadedRead {
    std::vector<AXWindowSnapshot> windows; // already judged eligible
    InventoryAXReadOutcome outcome;
    InventoryReconcileReadMode readMode = InventoryReconcileReadMode::untimed;
    // Every window number the read saw, eligible or not (event reads only).
    std::optional<platform::WindowNumberSet> readWindowIDs;
    std::map<platform::WindowNumber, AbsentSeatProbeEvidence> absenceEvidence;
};

} // namespace wrenfold
