#pragma once

#include "accessibility/AXWindowSnapshot.h"
#include "diagnostics/InventoryLogRecords.h"
#include "diagnostics/InventoryPhantomHeldDeduplicator.h"
#include "diagnostics/InventoryReconcileRounds.h"
#include "diagnostics/InventorySeatEvents.h"
#include "diagnostics/IssueLogEntry.h"
#include "diagnostics/IssueUnreadStreak.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/ShadowPool.h"
#include "inventory/TabFolding.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
}

class IssueLog;
class WindowInventoryAnomalyLog;
class WindowInventoryLogEvent;

// What the seat reconcile writes about its decisions: seats created, held, healed and released, titles held,
// shadow-pool changes, registrations dropped and unread reads go to the window-inventory log, and the ones a
// user may notice as a glitch also to the issue log. Nothing here influences a seat.
//
// The tracker owns one and calls it from the reconcile on the main thread: beginRound() once per readable
// round (the context it gives exists only while the inventory log is on, and every record that needs one is
// skipped without it), then the record of each decision as it is made. forgetProcess() when the tracker
// forgets a pid, stop() when it stops.
class ReconcileDiagnostics {
public:
    using IssueSink = std::function<void(const std::optional<IssueOccurrence>&,
                                         const std::optional<std::string>&, platform::Date)>;
    struct Sinks {
        // The inventory log's record (a disabled log drops what it is given).
        std::function<void(WindowInventoryLogEvent, platform::Date)> recordEvent;
        // The issue log's record, with the application's bundle identifier and the round's date.
        IssueSink recordIssue;
        // One line of standard output.
        std::function<void(const std::string&)> printLine;

        static Sinks of(WindowInventoryAnomalyLog& inventoryLog, IssueLog& issueLog,
                        std::function<void(const std::string&)> printLine);
    };

    // How recent a destroy notification must be to count as evidence for a seat that left the window list.
    static constexpr platform::TimeInterval kDestroyEvidenceWindow = 3.0;

    // `inventoryLogEnabled` is the inventory log configuration's flag; event dates come from `clock`.
    ReconcileDiagnostics(bool inventoryLogEnabled, Sinks sinks, const platform::Clock& clock);

    bool inventoryLogEnabled() const { return enabled_; }

    // Numbers the round and measures the gap since the application's previous one; nothing (and no counter
    // moves) while the inventory log is off.
    std::optional<InventoryReconcileContext> beginRound(platform::Pid pid, InventoryReconcileSource source,
                                                        bool usedPreloadedAX,
                                                        const InventoryAXReadOutcome& outcome,
                                                        platform::Date now);

    // Every read's outcome: an unread one is logged (as "untimed" when no mode was given, -25200 when the
    // outcome has no code), and the application's unread streak may turn into an appUnreadable issue.
    void noteRead(platform::Pid pid, const std::optional<std::string>& bundleID,
                  InventoryReconcileSource source, std::optional<InventoryReconcileReadMode> readMode,
                  bool usedPreloadedAX, const InventoryAXReadOutcome& outcome, platform::Date now);

    void titleHeld(const std::optional<InventoryReconcileContext>& context, platform::Pid pid,
                   const std::optional<std::string>& bundleID, const std::string& seatToken,
                   platform::WindowNumber activeWindowNumber, std::int32_t errorCode);

    struct HeldPhantom {
        platform::Pid pid = 0;
        std::optional<std::string> bundleID;
        std::string seatToken;
        platform::WindowNumber activeWindowNumber = 0;
        std::optional<std::string> absenceEpisodeID;
        std::set<PhantomSeatHoldReason> holdReasons;
        bool appHidden = false;
        bool everSeenVisible = false;
        platform::TimeInterval absentFor = 0;
        int eligibleWindowCount = 0;
        int axPresentSiblingCount = 0;
        std::optional<platform::Rect> bounds;
    };
    // Logged once the seat has been absent for 10 s within an absence episode, and then again only when the
    // episode's hold reasons change.
    void phantomHeld(const std::optional<InventoryReconcileContext>& context, const HeldPhantom& phantom);
    // The seat was seen again, or released as a phantom: its episode's next hold is logged afresh.
    void forgetHeldPhantom(platform::Pid pid, const std::string& seatToken,
                           const std::optional<std::string>& absenceEpisodeID);

    // The round's windows as the creation records describe them.
    // Views of the round's own data, read only by the lines that are written; nothing is copied for a round.
    struct RoundWindows {
        const std::vector<AXWindowSnapshot>& eligible;
        const WindowNumberSet& onScreen;
        // The application's numbers in the round's window list.
        const WindowNumberSet& listed;
        const WindowNumberSet& shadowPoolBefore;
    };
    struct SeatCreation {
        platform::Pid pid = 0;
        std::optional<std::string> bundleID;
        std::string seatToken;
        AXWindowSnapshot window;
        // No seat was placed yet in the round.
        bool firstSeat = false;
        // The number is in the round's rebound-from set.
        bool tornOut = false;
        bool appHidden = false;
    };
    // Logs the new seat against every seat of the new order at that moment; a seat made by the periodic
    // sweep is also an issue.
    void seatCreated(const std::optional<InventoryReconcileContext>& context, InventoryReconcileSource source,
                     const SeatCreation& creation, const RoundWindows& round,
                     const std::vector<InventoryRelatedSeat>& existingSeats, platform::Date now);

    // A minimized window got its own seat although seats are already placed: prints the split and records
    // the tabFoldSplit issue.
    void tabFoldSplit(platform::Pid pid, const std::optional<std::string>& bundleID,
                      const AXWindowSnapshot& window, const RoundWindows& round,
                      const std::vector<TabFoldDecision::PlacedSeat>& placedSeats, platform::Date now);

    struct HealedPhantom {
        std::string releasedSeatToken;
        platform::WindowNumber releasedActiveWindowNumber = 0;
        std::string absenceEpisodeID;
    };
    void phantomHealed(const std::optional<InventoryReconcileContext>& context, platform::Pid pid,
                       const std::optional<std::string>& bundleID, const HealedPhantom& released,
                       const PhantomHealOwner& owner, platform::Date now);

    struct ReleasedSeat {
        InventorySeatReleaseSnapshot::Seat seat;
        InventorySeatReleasedReason reason = InventorySeatReleasedReason::leftCGList;
        platform::Date createdAt;
        // When a destroy notification last named the seat's number.
        std::optional<platform::Date> destroyedAt;
    };
    // Logs the release and records seatReleasedEarly for a seat younger than 10 s (unless its process went).
    void seatReleased(const std::optional<InventoryReconcileContext>& context, platform::Pid pid,
                      const std::optional<std::string>& bundleID, bool appHidden,
                      const ReleasedSeat& released, platform::Date now);

    // Logs the pool's state as ShadowPoolDiagnosticState says for the update.
    void shadowPoolUpdated(const std::optional<InventoryReconcileContext>& context, platform::Pid pid,
                           const std::optional<std::string>& bundleID, const ShadowPool::Update& update,
                           int eligibleWindowCount, int cgWindowCount);

    // Registrations pruned because their windows left the list: (window number, registration instance).
    void registrationsLeftCG(const std::optional<InventoryReconcileContext>& context, platform::Pid pid,
                             const std::optional<std::string>& bundleID,
                             std::vector<std::pair<platform::WindowNumber, std::uint64_t>> removed);

    // Drops the pid's ordinal, last round date, unread streak, pool state and held-phantom records; the round
    // number keeps counting (also across stop()).
    void forgetProcess(platform::Pid pid);
    void stop();

private:
    void record(WindowInventoryLogEvent event);
    void issue(const std::optional<IssueOccurrence>& occurrence, const std::optional<std::string>& bundleID,
               platform::Date now);

    bool enabled_;
    Sinks sinks_;
    const platform::Clock& clock_;
    InventoryReconcileRounds rounds_;
    InventoryPhantomHeldDeduplicator heldLogDeduplicator_;
    // Only the streaks under way: a read ends a streak.
    std::map<platform::Pid, IssueUnreadStreak> unreadStreaks_;
    std::map<platform::Pid, ShadowPoolDiagnosticState> shadowPoolDiagnosticsByPID_;
};

} // namespace wrenfold
