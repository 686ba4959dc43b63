#pragma once

#include "accessibility/AXWindowReader.h"
#include "diagnostics/InventoryLogRecords.h"
#include "inventory/AbsentSeatReleaseDecision.h"
#include "model/SharedTable.h"
#include "platform/WindowNumber.h"

#include <map>
#include <optional>
#include <vector>

namespace wrenfold {

// A window read handed to the seat reconcile, so windows already read for admission or an event are not read
// twice.
struct PreloadedRead {
    // Already judged eligible; shared with the judgement a kept read keeps.
    SharedTable<std::vector<AXWindowSnapshot>> windows;
    InventoryAXReadOutcome outcome;
    InventoryReconcileReadMode readMode = InventoryReconcileReadMode::untimed;
    // Every window number the read saw, eligible or not (event reads only).
    std::optional<SharedTable<platform::WindowNumberSet>> readWindowIDs;
    std::map<platform::WindowNumber, AbsentSeatProbeEvidence> absenceEvidence;
};

} // namespace wrenfold
