#pragma once

#include "model/WindowID.h"
#include "model/WindowRecord.h"

#include <map>
#include <vector>

namespace wrenfold {

// The tracker's published inventory. Every record is stored under its own id; `orderedWindowIDs` is the order
// in which the strip considers them (application by application, each application's windows in its window
// order, a fallback id for an application without windows). Readers skip an id without a record.
struct VuzeSnapshot {
    using Windows = std::map<WindowID, WindowRecord>;

    Windows windows;
    std::vector<WindowID> orderedWindowIDs;

    // The empty snapshot is the runtime's initial value and what the tracker publishes when it stops.
    bool isEmpty() const { return windows.empty() && orderedWindowIDs.empty(); }

    bool operator==(const VuzeSnapshot&) const = default;
};

// Makes `published` hold exactly `latest`, in place: a record or id kept keeps its storage, so bringing a
// copy of thousands of windows up to date after a few changed allocates and frees next to nothing, where
// replacing it copies and later frees every record.
void bringUpToDate(VuzeSnapshot& published, const VuzeSnapshot& latest);

// Whether two window orders list the same ids (by their bytes), in any order.
bool sameWindowIDs(const std::vector<WindowID>& a, const std::vector<WindowID>& b);

} // namespace wrenfold
