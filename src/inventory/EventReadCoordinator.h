#pragma once

#include "diagnostics/InventoryLogVocabulary.h"
#include "inventory/AbsentSeatProber.h"
#include "inventory/ScanAdmissionDecision.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wrenfold {

// An event-driven window read in flight for one application.
struct PendingEventRead {
    std::uint64_t token = 0;
    std::uint64_t mutationGeneration = 0;
    ScanAdmissionDecision::ProcessIdentity identity;
    InventoryReconcileSource source = InventoryReconcileSource::windowCreated;
    std::vector<AbsentSeatProbeRequest> absenceProbes;
};

// The background window reads of one application: at most one is out at a time; what is asked for while one
// is out folds into a single trailing read with the latest source; a seat change made while a read is out
// makes that read stale, and its source runs again once it completes.
class EventReadCoordinator {
public:
    enum class Completion {
        // Not the read this application waits for (a later one replaced it).
        stale,
        // The seats changed while it was out: its result is dropped.
        skipped,
        current,
    };

    bool isReading() const { return pending_.has_value(); }
    // Asked while a read is out: one more runs after it, for the latest source.
    void fold(InventoryReconcileSource source) { trailing_ = source; }
    // Starts a read; the record carries the seats' generation as it is now.
    PendingEventRead begin(PendingEventRead pending);
    Completion complete(const PendingEventRead& read);
    // A direct seat change (a window destroyed, minimized or restored, or the application registered).
    void noteSeatChange();
    std::optional<InventoryReconcileSource> takeTrailing();

private:
    // Of the read out, what its completion and a seat change ask: not its identity or probes, which every
    // read (the frontmost poll's twice a second) would otherwise copy once more.
    struct Out {
        std::uint64_t token = 0;
        InventoryReconcileSource source = InventoryReconcileSource::windowCreated;
    };
    std::optional<Out> pending_;
    std::optional<InventoryReconcileSource> trailing_;
    std::uint64_t mutationGeneration_ = 0;
};

} // namespace wrenfold
