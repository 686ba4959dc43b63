#pragma once

#include "accessibility/WindowSubscriptionLedger.h"
#include "diagnostics/InventoryLogVocabulary.h"
#include "inventory/AbsentSeatReleaseDecision.h"
#include "inventory/AppEntry.h"
#include "platform/Scheduler.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace wrenfold {

// The probing of one application's absent seats (listed by the window server, not reported by
// Accessibility): which are due, the back-off between probes, the timer that asks for the next read, and what
// a probe's evidence does to a seat. Each seat carries its own probe state, so the state follows the seat
// through the reconcile; the application's record owns this, so forgetting the application cancels its timer.
class AbsenceProbing {
public:
    static constexpr std::size_t kMaxProbesPerRead = 4;
    // Pauses after the first, second, third and every later probe of an absent seat.
    static constexpr std::array<platform::TimeInterval, 4> kBackoff{2.0, 5.0, 15.0, 60.0};
    // Probes due later than this are left to the periodic pass.
    static constexpr platform::TimeInterval kTimerHorizon = 5.0;

    enum class Rearm { idle, due, armed };
    // Schedules the timer's work after `delay`.
    using Schedule = std::function<platform::TimerHandle(platform::TimeInterval delay)>;

    // What a readable round saw of one visible seat that Accessibility did not report.
    struct Sighting {
        bool isOnScreen = false;
        // Every window number the read saw, eligible or not.
        const platform::WindowNumberSet& readWindowIDs;
        // The seat window's subscription, if it has one.
        const WindowSubscriptionLedger::Record* record = nullptr;
        const AbsentSeatProbeEvidence* evidence = nullptr;
        platform::TimeInterval nowUptime = 0;
    };
    struct Judgement {
        InventoryAbsenceProbeVerdict verdict = InventoryAbsenceProbeVerdict::release;
        // How long ago the seat was first seen hidden, when it was.
        std::optional<std::int64_t> firstHiddenAgeMs;
    };

    // Up to kMaxProbesPerRead due seats, earliest first, each one's next probe already pushed back by its
    // back-off. A due seat without a subscription stops being probed.
    static std::vector<AbsentSeatProbeRequest>
    takeDue(AppEntry& app, const WindowSubscriptionLedger* subscriptions, platform::TimeInterval nowUptime);
    // Forgets every seat's first sighting as hidden.
    static void clearFirstHiddenMarks(AppEntry& app);
    // Updates the seat's probe state from the sighting; a judgement when the sighting carried evidence.
    static std::optional<Judgement> judge(WindowEntry& seat, const Sighting& sighting);

    // The earliest next probe of the application's seats, none when no seat is probed.
    static std::optional<platform::TimeInterval> earliestProbe(const AppEntry& app);
    // Cancels the timer, then arms it for the earliest next probe within the horizon; `due` when one is due
    // now (nothing is armed then).
    Rearm rearm(const AppEntry& app, platform::TimeInterval nowUptime, const Schedule& schedule);
    void cancel() { timer_.cancel(); }

private:
    platform::TimerHandle timer_;
};

} // namespace wrenfold
