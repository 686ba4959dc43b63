#pragma once

#include "accessibility/KeptWindowRead.h"
#include "inventory/AbsenceProbing.h"
#include "inventory/AppEntry.h"
#include "inventory/EventReadCoordinator.h"
#include "inventory/EvictionWatch.h"
#include "inventory/KeptEligibleWindows.h"
#include "inventory/PlacedSeats.h"
#include "inventory/ReconcileGateState.h"
#include "inventory/SettledRound.h"
#include "platform/Processes.h"
#include "platform/Scheduler.h"

#include <memory>
#include <optional>

namespace wrenfold {

class AppWindowObserver;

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
    EventReadCoordinator reads;
    // The last read made on the main thread, handed back while the desktop says it would answer the same.
    KeptWindowRead keptRead;
    // The verdicts on the last read applied, kept while they would come out the same.
    KeptEligibleWindows eligibleWindows;
    std::unique_ptr<EvictionWatch> evictionWatch;
    // What the periodic pass's skip gate remembers; none until a round was readable.
    std::optional<ReconcileGateState> gate;
    // The last seat round, when it settled; the next round with the same inputs is not run.
    std::optional<SettledRound> settledRound;
    // What the last unlogged round placed; a seat it placed whose window reads the same is kept as it is.
    std::optional<PlacedSeats> placedSeats;
    AbsenceProbing absenceProbes;
    // The process's start time, read once: it does not change while the process lives, and a later process
    // under the pid is another TrackedApp. Nothing until it could be read.
    std::optional<platform::ProcessStartTime> startTime;

    bool hasActiveObserver() const;
};

} // namespace wrenfold
