#pragma once

#include "accessibility/AXWindowReader.h"
#include "accessibility/AppTrackerWindowEligibility.h"
#include "inventory/AbsentSeatWatch.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/PreloadedRead.h"
#include "inventory/ReconcileDiagnostics.h"
#include "inventory/TrackedApp.h"
#include "model/WindowDisplayAttribution.h"
#include "platform/FlatMap.h"
#include "platform/Time.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class Clock;
} // namespace platform

class AXElementCache;

// Reconciles one application's seats with a window read: each seat is matched, rebound, held or released,
// the windows left over fold into a tab group or get a seat, and the shadow pool follows. Owns what a round
// needs across rounds: the windows destroyed lately and the seat serial. Main thread only.
class SeatReconciler {
public:
    struct Services {
        platform::Clock& clock;
        AXElementCache& elementCache;
        AXWindowReader reader;
        const AppTrackerWindowEligibility& eligibility;
        // The displays a visible window's frame is attributed to; the owner keeps it current.
        const WindowDisplayAttribution::Table& displays;
        ReconcileDiagnostics& diagnostics;
        bool elementCacheEnabled = false;
    };
    // What a round asks of its owner.
    struct Owner {
        // A seated window's notifications are subscribed.
        std::function<void(platform::Pid, const platform::AXElement&, platform::WindowNumber,
                           const std::optional<InventoryReconcileContext>&)>
            subscribe;
        // True when the visible seat Accessibility does not report is hidden for good and goes.
        std::function<bool(const AbsentSeatWatch::HiddenSeat&)> releasesHiddenSeat;
        // The application had seats and has none now.
        std::function<void(platform::Pid)> lostAllSeats;
    };

    // A window destroyed at most this long ago counts as gone although the window list still has it.
    static constexpr platform::TimeInterval kDestroyedRecently = 3.0;

    SeatReconciler(Services services, Owner owner);
    SeatReconciler(const SeatReconciler&) = delete;
    SeatReconciler& operator=(const SeatReconciler&) = delete;

    // True when the seat list changed. Without `preloaded` the windows are read here, untimed.
    bool reconcile(TrackedApp& tracking, const AppTrackerCGWindowSnapshot& cgSnapshot, platform::Date now,
                   InventoryReconcileSource source, std::optional<PreloadedRead> preloaded = std::nullopt);

    void noteDestroyed(platform::WindowNumber windowNumber, platform::Date at);
    // Forgets destructions older than the grace period.
    void expireDestroyed(platform::Date now);
    void reset() { destroyedCGIDs_.clear(); }

    // Whether the two read the same in the strip: the chip order and each seat's token, title, minimized and
    // focused flags and display.
    static bool sameSeatList(const AppEntry& before, const AppEntry& after);
    static ReconcileDiagnostics::ReleasedSeat releaseRecord(const WindowEntry& seat,
                                                            InventorySeatReleasedReason reason,
                                                            std::optional<platform::Date> destroyedAt);

private:
    class Round;
    // One array, built at once: a round indexes every window of the read.
    using WindowsByNumber = platform::FlatMap<platform::WindowNumber, const AXWindowSnapshot*>;

    // The read's eligible windows by number, the last of a repeated number winning.
    static WindowsByNumber windowsByNumber(const std::vector<AXWindowSnapshot>& windows);
    // What a round does to the world besides its seats, whether it runs or stays settled. The elements of the
    // read's eligible windows, a later one of a repeated number winning.
    void cacheElements(platform::Pid pid, const std::vector<AXWindowSnapshot>& windows,
                       const platform::WindowNumberSet& allWindowIDs);
    // Registrations of windows that left the list; a failed capture proves nothing.
    void forgetRegistrationsLeftCG(TrackedApp& tracking, const AppTrackerCGWindowSnapshot& cgSnapshot,
                                   const platform::WindowNumberSet& seated,
                                   const platform::WindowNumberSet& axWindowNumbers,
                                   const std::optional<InventoryReconcileContext>& context);
    void noteRound(TrackedApp& tracking, const AppTrackerCGWindowSnapshot& cgSnapshot,
                   const platform::WindowNumberSet& listed, bool changed) const;
    // Whether `numbers` are exactly the application's seats on screen.
    static bool seatsOnScreenAre(const AppEntry& app, const AppTrackerCGWindowSnapshot& cgSnapshot,
                                 const platform::WindowNumberSet& numbers);
    // Does what the settled round that `tracking` keeps does again with these inputs, without running it.
    void repeatSettledRound(TrackedApp& tracking, const AppTrackerCGWindowSnapshot& cgSnapshot);
    // Whether caching the settled round's elements again would leave the cache as it is.
    bool elementsStayCached(const SettledRound& settled, const AppTrackerCGWindowSnapshot& cgSnapshot) const;
    void noteElementsCached(SettledRound& settled, platform::Pid pid) const;

    PreloadedRead readForReconcile(const AppEntry& app, const AppTrackerCGWindowSnapshot& cgSnapshot) const;
    bool wasDestroyedRecently(platform::WindowNumber windowNumber) const;
    std::optional<platform::Date> destroyedAt(platform::WindowNumber windowNumber) const;
    platform::SharedText nextSeatToken(platform::Pid pid);

    Services services_;
    Owner owner_;
    std::map<platform::WindowNumber, platform::Date> destroyedCGIDs_;
    std::uint64_t nextSeatSerial_ = 0;
};

} // namespace wrenfold
