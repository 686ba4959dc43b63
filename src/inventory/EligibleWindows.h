#pragma once

#include "accessibility/AXWindowReader.h"
#include "accessibility/AppTrackerWindowEligibility.h"
#include "diagnostics/InventoryLogRecords.h"
#include "inventory/AppEntry.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "platform/Workspace.h"

#include <cstddef>
#include <vector>

namespace wrenfold {

// The eligibility policy applied to a window read, as admission, the seat reconcile and event reads share it.
namespace eligiblewindows {

AppTrackerWindowEligibility::Application application(const platform::RunningApplication& application);
AppTrackerWindowEligibility::Application application(const AppEntry& app);

bool isEligible(const AppTrackerWindowEligibility& eligibility, const AXWindowSnapshot& window,
                const AppTrackerWindowEligibility::Application& application,
                const AppTrackerCGWindowSnapshot& cgSnapshot);

// The read's eligible windows in read order; none when the read failed.
std::vector<AXWindowSnapshot> of(const AppTrackerWindowEligibility& eligibility,
                                 const AXWindowReadResult& read,
                                 const AppTrackerWindowEligibility::Application& application,
                                 const AppTrackerCGWindowSnapshot& cgSnapshot);

// What a window read alone says: unread, no eligible window, or admit.
InventoryAdmissionProbeVerdict readVerdict(const AXWindowReadResult& read, std::size_t eligibleCount);

} // namespace eligiblewindows

} // namespace wrenfold
