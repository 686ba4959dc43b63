#pragma once

#include "diagnostics/InventoryLogVocabulary.h"
#include "inventory/AbsentSeatProber.h"
#include "inventory/AppEntry.h"
#include "inventory/EvictionWatch.h"
#include "inventory/ReconcileGateState.h"
#include "inventory/ScanAdmissionDecision.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace wrenfold {

class AppWindowObserver;

// An event-driven window read in flight for one application.
struct PendingEventRead {
    std::uint64_t token = 0;
    std::uint64_t mutationGeneration = 0;
    ScanAdmissionDecision::ProcessIdentity identity;
    InventoryReconcileSource source = InventoryReconcileSource::windowCreated;
    std::vector<AbsentSeatProbeRequest> absenceProbes;
};

// Everything the tracker keeps for one tracked process. Forgetting the process is one erase, so a later
// process under the same pid starts from nothing and inherits no read, timer or gate of the old one.
struct TrackedApp {
    explicit TrackedApp(AppEntry entry);
    TrackedApp(TrackedApp&&) noexcept;
    TrackedApp& operator=(TrackedApp&&) noexcept;
    ~TrackedApp();

    AppEntry entry;
    // Accessibility notifications of the application's windows; none while the tracker lacks trust.
    std::unique_ptr<AppWindowObserver> observer;
    std::optional<PendingEventRead> pendingEventRead;
    // The source of a read requested while one was in flight: it runs once that one completes.
    std::optional<InventoryReconcileSource> trailingEventSource;
    // Advanced by every direct seat change, so a read begun before it is judged stale.
    std::uint64_t mutationGeneration = 0;
    std::unique_ptr<EvictionWatch> evictionWatch;
    // What the periodic pass's skip gate remembers; none until a round was readable.
    std::optional<ReconcileGateState> gate;
    platform::TimerHandle absenceProbeTimer;

    bool hasActiveObserver() const;
};

} // namespace wrenfold
