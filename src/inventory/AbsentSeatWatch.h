#pragma once

#include "diagnostics/InventoryLogRecords.h"
#include "inventory/AbsentSeatReleaseDecision.h"
#include "inventory/TrackedApps.h"
#include "model/SharedTable.h"
#include "platform/Lifetime.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Scheduler;
} // namespace platform

class WindowInventoryAnomalyLog;

// Releases visible seats whose windows were hidden without being destroyed: hands the due probes to an
// application's next read, arms each application's probe timer, judges a seat by its probe's evidence and
// logs each verdict. Off, it does none of this. Main thread only.
class AbsentSeatWatch {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        WindowInventoryAnomalyLog& inventoryLog;
        bool enabled = false;
    };
    // A visible seat Accessibility did not report, as a readable round saw it.
    struct HiddenSeat {
        WindowEntry& seat;
        const AppEntry& app;
        bool isOnScreen = false;
        // Every window number the read saw, eligible or not (event reads only).
        const std::optional<SharedTable<platform::WindowNumberSet>>& readWindowIDs;
        const AbsentSeatProbeEvidence* evidence = nullptr;
        const std::optional<InventoryReconcileContext>& context;
    };

    // `requestRead` asks for a read of the application that carries its due probes.
    AbsentSeatWatch(Services services, TrackedApps& apps, std::function<void(platform::Pid)> requestRead);
    AbsentSeatWatch(const AbsentSeatWatch&) = delete;
    AbsentSeatWatch& operator=(const AbsentSeatWatch&) = delete;

    bool isEnabled() const { return services_.enabled; }

    std::vector<AbsentSeatProbeRequest> takeDue(platform::Pid pid);
    // Arms the application's timer for its next probe, or asks for a read at once when one is due.
    void rearm(platform::Pid pid);
    // The catch-up for probes due too late for their application's timer. Only the probes of processes
    // touched since the last catch-up are looked at again; the others are due when they were.
    void requestOverdue();
    void clearFirstHiddenMarks(platform::Pid pid);
    // True when the seat goes as hidden without being destroyed.
    bool releases(const HiddenSeat& hidden);
    void logProbe(platform::Pid pid, const AbsentSeatProbeEvidence& evidence,
                  InventoryAbsenceProbeVerdict verdict,
                  const std::optional<InventoryReconcileContext>& context,
                  std::optional<std::int64_t> firstHiddenAgeMs);

private:
    // Re-reads when the probes of the processes touched since the last catch-up fall due.
    void refreshProbeDue();
    void forgetProbeDue(platform::Pid pid);

    Services services_;
    TrackedApps& apps_;
    // The earliest probe of each process that has one, as of `probesReadAt_`.
    std::optional<TrackedApps::Mark> probesReadAt_;
    std::map<platform::Pid, platform::TimeInterval> probeDue_;
    std::set<std::pair<platform::TimeInterval, platform::Pid>> byProbeDue_;
    std::function<void(platform::Pid)> requestRead_;
    // The probe timers' work runs only while the watch lives.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
