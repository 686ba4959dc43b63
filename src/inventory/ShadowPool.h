#pragma once

#include "diagnostics/InventoryLogVocabulary.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wrenfold {

// An application's shadow pool: the window numbers the window server lists for it that are neither eligible
// Accessibility windows nor seat windows, typically the background tabs of its tabbed windows. The reconcile
// recomputes it at the end of each round (after seats are placed) and reads the pool as it was before the
// round as the fold decision's known shadows and in the logs.
struct ShadowPool {
    // One eligible window of the round as the pool sees it.
    struct EligibleWindow {
        std::optional<platform::WindowNumber> windowNumber;
        bool isMinimized = false;
    };

    struct Update {
        // False when the round left the pool alone: the application lists windows but Accessibility reported
        // no eligible one, which is usually a transient read.
        bool updated = false;
        // The pool before the round, and after it (equal when not updated).
        WindowNumberSet before;
        WindowNumberSet pool;
        bool changed() const;
    };

    // `listed`: the application's numbers in the round's window list; `axWindowNumbers`: the numbers of the
    // round's Accessibility window map; `seatNumbers`: the numbers of the new seat order. The pool keeps what
    // is still listed, drops windows that became eligible and not minimized, and takes every listed number
    // that neither Accessibility nor a seat accounts for.
    static Update update(const WindowNumberSet& pool, const WindowNumberSet& listed,
                         const std::vector<EligibleWindow>& eligible, const WindowNumberSet& axWindowNumbers,
                         const WindowNumberSet& seatNumbers);
};

// What the inventory log has said about one application's pool; kept only while the log is on.
struct ShadowPoolDiagnosticState {
    bool initialized = false;
    bool updateWasSkipped = false;
    std::optional<std::uint64_t> lastSuccessfulRoundID;
    bool operator==(const ShadowPoolDiagnosticState&) const = default;

    // The statuses to log for a round's update, in order, and the state after it. `state` is absent before
    // the application's first logged update. A skipped update is logged once until the next real one, which
    // says it resumed; a real update after the first is logged only when it changed the pool.
    static std::vector<InventoryShadowPoolStatus> advance(std::optional<ShadowPoolDiagnosticState>& state,
                                                          const ShadowPool::Update& update,
                                                          std::uint64_t roundID);
};

} // namespace wrenfold
