#include "inventory/SeatReconciler.h"

#include "accessibility/AXElementCache.h"
#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventorySeatEvents.h"
#include "inventory/EligibleWindows.h"
#include "inventory/FrameKey.h"
#include "inventory/PhantomSeatDecision.h"
#include "inventory/ShadowPool.h"
#include "inventory/TabFoldDecision.h"
#include "inventory/TabFolding.h"
#include "inventory/TabMergeDecision.h"
#include "inventory/WindowMoveBookkeeping.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

namespace wrenfold {

namespace {

// What a chip shows of its seat; a number without a seat reads as one without any of it.
auto shown(const WindowEntry* seat) {
    static const std::string none;
    return std::tuple(
        seat ? std::string_view(seat->token.str()) : std::string_view(),
        std::string_view(seat ? seat->title : none), seat && seat->isMinimized, seat && seat->isFocused,
        seat && seat->displayUUID ? std::string_view(seat->displayUUID->str()) : std::string_view());
}

} // namespace

bool SeatReconciler::sameSeatList(const AppEntry& before, const AppEntry& after) {
    if (before.windowOrder != after.windowOrder)
        return false;
    // The same table: every seat reads the same.
    if (before.windowsByID.sharesWith(after.windowsByID))
        return true;
    const auto& a = *before.windowsByID;
    const auto& b = *after.windowsByID;
    // A seat for each number of the order, as a round leaves them: the tables are compared side by side,
    // without a look-up of each number in each.
    if (a.size() == before.windowOrder.size() && b.size() == a.size()) {
        return std::ranges::equal(a, b, [&](const auto& x, const auto& y) {
            return x.first == y.first && shown(&x.second) == shown(&y.second);
        });
    }
    return std::ranges::all_of(before.windowOrder, [&](platform::WindowNumber number) {
        return shown(before.seat(number)) == shown(after.seat(number));
    });
}

ReconcileDiagnostics::ReleasedSeat SeatReconciler::releaseRecord(const WindowEntry& seat,
                                                                 InventorySeatReleasedReason reason,
                                                                 std::optional<platform::Date> destroyedAt) {
    return {.seat = {seat.token, seat.windowNumber, seat.isMinimized, seat.isFocused, seat.everSeenVisible,
                     seat.bounds},
            .reason = reason,
            .createdAt = seat.createdAt,
            .destroyedAt = destroyedAt};
}

// One reconcile of an application's seats against a readable window read. The round copies the application as
// it was before, walks its seats in order (each one kept as the last round placed it, matched, rebound, or
// held or released), folds or seats the windows left over, and stores the result in `commit`: the seats it
// kept as they were stay where they are in the stored table, and only the ones it wrote or let go change it.
// Main thread only; lives for one call.
class SeatReconciler::Round {
public:
    struct Inputs {
        platform::Date now;
        InventoryReconcileSource source = InventoryReconcileSource::periodicReconcile;
        bool usedPreloaded = false;
    };

    Round(SeatReconciler& reconciler, TrackedApp& tracking, const AppTrackerCGWindowSnapshot& cgSnapshot,
          Inputs inputs, PreloadedRead read);
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

    // True when the seat list changed.
    bool run();

private:
    struct ReleasedSeat {
        WindowEntry seat;
        InventorySeatReleasedReason reason;
    };

    void indexWindows();
    void reconcileSeat(platform::WindowNumber number);
    bool keepAsPlaced(platform::WindowNumber number);
    // A seat's frame key is compared by its rounded values: the round is within one pid.
    bool matchPresentSeat(WindowEntry& seat, const std::optional<RoundedFrame>& seatKey);
    bool rebindMovedSeat(WindowEntry& seat, const std::optional<RoundedFrame>& seatKey);
    void holdOrReleaseAbsentSeat(WindowEntry seat);
    void holdOrHealPhantom(WindowEntry seat);
    void mergeHideOrKeep(WindowEntry seat);
    void foldOrCreateNewWindows();
    void createSeat(const AXWindowSnapshot& window, const ReconcileDiagnostics::RoundWindows& windows,
                    std::vector<TabFoldDecision::PlacedSeat>& placed);
    void healPhantoms();
    void logReleases();
    ShadowPool::Update updateShadowPool();
    void forgetRegistrationsLeftCG();
    bool commit(const ShadowPool::Update& pool);

    void place(WindowEntry seat, const AXWindowSnapshot& window);
    void seatPlaced(platform::WindowNumber number, const AXWindowSnapshot& window);
    void subscribe(platform::WindowNumber number, const platform::AXElement& element);
    void keep(WindowEntry seat);
    // The seat the round leaves at a number of the new order.
    const WindowEntry& newSeat(platform::WindowNumber number) const;
    bool isClaimed(platform::WindowNumber number) const;
    bool isClaimed(WindowsByNumber::const_iterator window) const;
    void claim(platform::WindowNumber number);
    // Whether the round leaves every seat as it found it, and how many of the seats it wrote were there
    // before.
    struct SeatsWritten {
        bool asBefore = true;
        std::size_t before = 0;
    };
    SeatsWritten seatsWritten() const;
    const WindowNumberSet& seatNumbersBefore();
    std::ptrdiff_t presentSiblings();
    void endAbsence(WindowEntry& seat);
    // The first unclaimed eligible window at `key` that `accept` allows.
    template <class Accept>
    const AXWindowSnapshot* windowAtFrame(const RoundedFrame& key, Accept accept) const;
    WindowEntry seatFor(const platform::SharedText& token, const AXWindowSnapshot& window,
                        const std::optional<std::string>& previousTitle, const WindowEntry* previous) const;
    void holdOrAttributeDisplay(WindowEntry& entry, const AXWindowSnapshot& window,
                                const WindowEntry* previous) const;
    const AbsentSeatProbeEvidence* evidenceFor(platform::WindowNumber number) const;
    FormerNumbersLookup formerNumbers();

    // Inputs.
    SeatReconciler& reconciler_;
    TrackedApp& tracking_;
    const AppTrackerCGWindowSnapshot& cgSnapshot_;
    const Inputs inputs_;
    // Shares its seats with the stored entry; `commit` lets go of them before writing that table in place.
    AppEntry app_;
    const platform::Pid pid_;
    PreloadedRead read_;
    std::vector<const AXWindowSnapshot*> eligible_;
    const WindowNumberSet& listed_;
    std::optional<InventoryReconcileContext> context_;
    WindowsByNumber axWindows_;
    WindowNumberSet axWindowNumbers_;
    // Asked only by a seat whose window is gone.
    std::optional<WindowNumberSet> seatNumbersBefore_;
    std::optional<std::ptrdiff_t> presentSiblings_;
    // What the last round placed, when its displays were attributed as this round's are.
    const PlacedSeats* placedBefore_ = nullptr;

    // Outputs.
    // Whether each window of axWindows_ is claimed, at its place there: every window a round claims is one of
    // its read's, and the seats claim theirs in chip order, which no sorted set takes without moving.
    std::vector<bool> claimed_;
    std::size_t claimedCount_ = 0;
    WindowNumberSet reboundFrom_;
    std::vector<platform::WindowNumber> newOrder_;
    // A number of the new order has the seat the round wrote there last, else the one it kept as it was,
    // read from app_'s table.
    AppEntry::Seats writtenSeats_;
    PlacedSeats::Written madeFrom_;
    // The numbers of the new order, from the end of the walk of the seats on.
    WindowNumberSet newNumbers_;
    std::vector<ReleasedSeat> released_;
    std::vector<ReconcileDiagnostics::HealedPhantom> phantomReleases_;
    TabMergeLedger merges_;
};

SeatReconciler::Round::Round(SeatReconciler& reconciler, TrackedApp& tracking,
                             const AppTrackerCGWindowSnapshot& cgSnapshot, Inputs inputs, PreloadedRead read)
    : reconciler_(reconciler), tracking_(tracking), cgSnapshot_(cgSnapshot), inputs_(inputs),
      app_(tracking.entry), pid_(app_.pid), read_(std::move(read)), listed_(cgSnapshot.windowIDs(pid_)),
      context_(reconciler.services_.diagnostics.beginRound(pid_, inputs.source, inputs.usedPreloaded,
                                                           read_.outcome, inputs.now)) {
    for (const auto& window : *read_.windows)
        eligible_.push_back(&window);
    // A logged round does every seat's work, so each one's records are written.
    if (const auto& placed = tracking.placedSeats;
        !context_ && placed && placed->attributesAlike(reconciler.services_.displays, app_.isHidden))
        placedBefore_ = &*placed;
}

bool SeatReconciler::Round::run() {
    indexWindows();
    for (const auto number : app_.windowOrder)
        reconcileSeat(number);
    newNumbers_ = WindowNumberSet(newOrder_.begin(), newOrder_.end());
    merges_.apply(formerNumbers());
    foldOrCreateNewWindows();
    healPhantoms();
    logReleases();
    const auto pool = updateShadowPool();
    forgetRegistrationsLeftCG();
    return commit(pool);
}

void SeatReconciler::Round::indexWindows() {
    axWindows_ = windowsByNumber(*read_.windows);
    claimed_.assign(axWindows_.size(), false);
    for (const auto& entry : axWindows_)
        axWindowNumbers_.insert(axWindowNumbers_.end(), entry.first);
    reconciler_.cacheElements(pid_, *read_.windows, cgSnapshot_.allWindowIDs);
}

const WindowNumberSet& SeatReconciler::Round::seatNumbersBefore() {
    if (!seatNumbersBefore_) {
        seatNumbersBefore_.emplace();
        for (const auto& [number, seat] : *app_.windowsByID)
            seatNumbersBefore_->insert(seatNumbersBefore_->end(), number);
    }
    return *seatNumbersBefore_;
}

std::ptrdiff_t SeatReconciler::Round::presentSiblings() {
    if (!presentSiblings_) {
        presentSiblings_ = std::ranges::count_if(app_.windowOrder, [&](platform::WindowNumber n) {
            return app_.windowsByID->contains(n) && axWindows_.contains(n);
        });
    }
    return *presentSiblings_;
}

void SeatReconciler::Round::reconcileSeat(platform::WindowNumber number) {
    if (keepAsPlaced(number))
        return;
    const auto* found = app_.seat(number);
    if (!found)
        return;
    WindowEntry seat = *found;
    const auto seatKey = roundedFrame(seat.bounds);
    if (matchPresentSeat(seat, seatKey) || rebindMovedSeat(seat, seatKey))
        return;
    holdOrReleaseAbsentSeat(std::move(seat));
}

// A seat the last round placed and nothing changed since, whose window reads as it did then: matched again it
// would be made from the same read, with its display attributed alike, and come out as it is. Unless a dated
// display hold could run out in between, or a former number it keeps left the window list.
bool SeatReconciler::Round::keepAsPlaced(platform::WindowNumber number) {
    if (!placedBefore_)
        return false;
    const auto present = axWindows_.find(number);
    if (present == axWindows_.end() || isClaimed(present))
        return false;
    const auto& window = *present->second;
    const auto placed = placedBefore_->placement(app_, number);
    if (!placed || (placed->window != &window && *placed->window != window))
        return false;
    const auto& seat = *placed->seat;
    if (seat.displayUUIDHoldUntil && *seat.displayUUIDHoldUntil != WindowMoveBookkeeping::kDistantFuture)
        return false;
    if (!std::ranges::all_of(seat.formerWindowNumbers,
                             [&](platform::WindowNumber n) { return cgSnapshot_.allWindowIDs.contains(n); }))
        return false;
    seatPlaced(number, window);
    return true;
}

// A seat whose window Accessibility still reports keeps it, unless another window took over its frame.
bool SeatReconciler::Round::matchPresentSeat(WindowEntry& seat, const std::optional<RoundedFrame>& seatKey) {
    const auto number = seat.windowNumber;
    const auto present = axWindows_.find(number);
    if (present == axWindows_.end() || isClaimed(present))
        return false;
    const auto& window = *present->second;
    endAbsence(seat);
    const bool holdActive = WindowMoveBookkeeping::isDisplayKeyHeld(seat, inputs_.now);
    const auto windowKey = roundedFrame(window.bounds);
    if (seatKey && (!windowKey || *windowKey != *seatKey) && !holdActive) {
        // The seat's frame now belongs to another window: the chip follows the frame, and the window it
        // leaves is judged as a new one.
        if (const auto* moved =
                windowAtFrame(*seatKey, [&](platform::WindowNumber n) { return n != number; })) {
            place(seatFor(seat.token, *moved, std::nullopt, &seat), *moved);
            reboundFrom_.insert(number);
            return true;
        }
    }
    if (const auto error = window.titleRead.error())
        reconciler_.services_.diagnostics.titleHeld(context_, pid_, app_.bundleIdentifier, seat.token, number,
                                                    platform::code(*error));
    place(seatFor(seat.token, window, seat.title, &seat), window);
    return true;
}

// A seat whose window is gone while a window new to the application sits alone at its frame moves onto it.
bool SeatReconciler::Round::rebindMovedSeat(WindowEntry& seat, const std::optional<RoundedFrame>& seatKey) {
    if (!seatKey)
        return false;
    // The window is looked for first: a closed window's seat seldom has one, and the count looks up every
    // seat.
    const auto* moved =
        windowAtFrame(*seatKey, [&](platform::WindowNumber n) { return !seatNumbersBefore().contains(n); });
    if (!moved || std::ranges::count_if(app_.orderedSeats(), [&](const WindowEntry* other) {
                      return roundedFrame(other->bounds) == seatKey;
                  }) != 1)
        return false;
    endAbsence(seat);
    if (!reconciler_.wasDestroyedRecently(seat.windowNumber))
        seat.formerWindowNumbers.insert(seat.windowNumber);
    place(seatFor(seat.token, *moved, std::nullopt, &seat), *moved);
    return true;
}

void SeatReconciler::Round::holdOrReleaseAbsentSeat(WindowEntry seat) {
    const auto number = seat.windowNumber;
    if (!cgSnapshot_.allWindowIDs.contains(number) || reconciler_.wasDestroyedRecently(number)) {
        released_.push_back({std::move(seat), InventorySeatReleasedReason::leftCGList});
        return;
    }
    // Listed by the window server, not reported by Accessibility.
    erase_if(seat.formerWindowNumbers,
             [&](platform::WindowNumber n) { return !cgSnapshot_.allWindowIDs.contains(n); });
    if (seat.isMinimized || app_.isHidden)
        holdOrHealPhantom(std::move(seat));
    else
        mergeHideOrKeep(std::move(seat));
}

void SeatReconciler::Round::holdOrHealPhantom(WindowEntry seat) {
    auto& diagnostics = reconciler_.services_.diagnostics;
    const auto number = seat.windowNumber;
    ensureAbsenceEpisode(seat.minAbsentSince, seat.absenceEpisodeID, inputs_.now);
    const auto absentFor = inputs_.now.timeIntervalSince(*seat.minAbsentSince);
    const auto decision = PhantomSeatDecision::evaluate({.everSeenVisible = seat.everSeenVisible,
                                                         .cgListed = true,
                                                         .hasEligibleWindows = !eligible_.empty(),
                                                         .axPresentSiblingCount = presentSiblings(),
                                                         .absentFor = absentFor});
    if (decision.release) {
        phantomReleases_.push_back({seat.token, number, *seat.absenceEpisodeID});
        diagnostics.forgetHeldPhantom(pid_, seat.token, seat.absenceEpisodeID);
        released_.push_back({std::move(seat), InventorySeatReleasedReason::phantomHealed});
        return;
    }
    diagnostics.phantomHeld(context_, {.pid = pid_,
                                       .bundleID = app_.bundleIdentifier,
                                       .seatToken = seat.token,
                                       .activeWindowNumber = number,
                                       .absenceEpisodeID = seat.absenceEpisodeID,
                                       .holdReasons = decision.holdReasons,
                                       .appHidden = app_.isHidden,
                                       .everSeenVisible = seat.everSeenVisible,
                                       .absentFor = absentFor,
                                       .eligibleWindowCount = static_cast<int>(eligible_.size()),
                                       .axPresentSiblingCount = static_cast<int>(presentSiblings()),
                                       .bounds = seat.bounds});
    seat.isFocused = false;
    seat.absentProbe.reset();
    keep(std::move(seat));
}

// A visible seat Accessibility does not report: a background tab of another seat's window, a window hidden
// without being destroyed, or one kept for now.
void SeatReconciler::Round::mergeHideOrKeep(WindowEntry seat) {
    const auto number = seat.windowNumber;
    std::vector<TabMergeDecision::AXPresentSeat> presentSeats;
    for (const auto* other : app_.orderedSeats()) {
        if (const auto it = axWindows_.find(other->windowNumber);
            other->windowNumber != number && it != axWindows_.end())
            presentSeats.push_back({other->windowNumber, it->second->bounds, it->second->isMinimized});
    }
    const auto cgBounds = cgSnapshot_.boundsByWindowID.find(number);
    const auto merge = TabMergeDecision::evaluate(
        {.isOnScreen = cgSnapshot_.onScreenWindowIDs.contains(number),
         .cgBounds =
             cgBounds == cgSnapshot_.boundsByWindowID.end() ? std::nullopt : std::optional(cgBounds->second),
         .seatBounds = seat.bounds,
         .axPresentSeats = presentSeats,
         .pid = pid_});
    if (merge.kind == TabMergeDecision::Verdict::Kind::merge) {
        released_.push_back({std::move(seat), InventorySeatReleasedReason::mergedIntoTabbedWindow});
        merges_.note(number, merge.owner);
        return;
    }
    seat.isFocused = false;
    if (reconciler_.owner_.releasesHiddenSeat({.seat = seat,
                                               .app = app_,
                                               .isOnScreen = cgSnapshot_.onScreenWindowIDs.contains(number),
                                               .readWindowIDs = read_.readWindowIDs,
                                               .evidence = evidenceFor(number),
                                               .context = context_})) {
        released_.push_back({std::move(seat), InventorySeatReleasedReason::hiddenWithoutDestroy});
        return;
    }
    keep(std::move(seat));
}

// Eligible windows no seat claimed fold into a seat's tab group or get a seat of their own.
void SeatReconciler::Round::foldOrCreateNewWindows() {
    const ReconcileDiagnostics::RoundWindows windows{*read_.windows, cgSnapshot_.onScreenWindowIDs, listed_,
                                                     app_.shadowTabWindowNumbers};
    // Every window of the read has a number and is claimed: none is left.
    if (claimedCount_ == eligible_.size())
        return;
    // The seats placed so far, listed once there is a window to judge against them.
    std::vector<TabFoldDecision::PlacedSeat> placed;
    bool placedListed = false;
    for (const auto* window : eligible_) {
        if (!window->windowNumber || isClaimed(*window->windowNumber) ||
            newNumbers_.contains(*window->windowNumber))
            continue;
        const auto number = *window->windowNumber;
        if (!std::exchange(placedListed, true)) {
            for (const auto seatNumber : newOrder_) {
                const auto& seat = newSeat(seatNumber);
                placed.push_back({seatNumber, seat.bounds, seat.isMinimized, seat.formerWindowNumbers});
            }
        }
        const auto fold =
            TabFoldDecision::evaluate({.windowNumber = number,
                                       .bounds = window->bounds,
                                       .isMinimized = window->isMinimized,
                                       .isOnScreen = cgSnapshot_.onScreenWindowIDs.contains(number),
                                       .isKnownShadow = app_.shadowTabWindowNumbers.contains(number),
                                       .placedSeats = placed,
                                       .pid = pid_});
        if (fold.folds()) {
            foldIntoOwner(
                fold, number, [this](platform::WindowNumber n) { claim(n); }, formerNumbers());
            continue;
        }
        if (window->isMinimized && !placed.empty())
            reconciler_.services_.diagnostics.tabFoldSplit(pid_, app_.bundleIdentifier, *window, windows,
                                                           placed, inputs_.now);
        createSeat(*window, windows, placed);
    }
}

void SeatReconciler::Round::createSeat(const AXWindowSnapshot& window,
                                       const ReconcileDiagnostics::RoundWindows& windows,
                                       std::vector<TabFoldDecision::PlacedSeat>& placed) {
    const auto number = *window.windowNumber;
    const auto token = reconciler_.nextSeatToken(pid_);
    // The seats placed before it are only logged: unlogged, a run of new windows costs no walk of them each.
    std::vector<InventoryRelatedSeat> existing;
    if (context_) {
        for (const auto seatNumber : newOrder_) {
            const auto& seat = newSeat(seatNumber);
            existing.push_back({seat.token, seatNumber, seat.isMinimized, seat.everSeenVisible, seat.bounds,
                                std::vector<platform::WindowNumber>(seat.formerWindowNumbers.begin(),
                                                                    seat.formerWindowNumbers.end()),
                                seat.title});
        }
    }
    reconciler_.services_.diagnostics.seatCreated(context_, inputs_.source,
                                                  {.pid = pid_,
                                                   .bundleID = app_.bundleIdentifier,
                                                   .seatToken = token,
                                                   .window = window,
                                                   .firstSeat = newOrder_.empty(),
                                                   .tornOut = reboundFrom_.contains(number),
                                                   .appHidden = app_.isHidden},
                                                  windows, existing, inputs_.now);
    auto seat = seatFor(token, window, std::nullopt, nullptr);
    placed.push_back({number, seat.bounds, seat.isMinimized, seat.formerWindowNumbers});
    place(std::move(seat), window);
    newNumbers_.insert(number);
}

// A healed phantom's window number goes to the seat that now owns its window.
void SeatReconciler::Round::healPhantoms() {
    if (phantomReleases_.empty())
        return;
    std::vector<PhantomHealOwner::Candidate> candidates;
    for (const auto number : newOrder_)
        candidates.push_back({newSeat(number).token, number});
    const auto owner = PhantomHealOwner::find(candidates, axWindowNumbers_);
    for (const auto& phantom : phantomReleases_) {
        owner.heal(phantom.releasedActiveWindowNumber, formerNumbers());
        reconciler_.services_.diagnostics.phantomHealed(context_, pid_, app_.bundleIdentifier, phantom, owner,
                                                        inputs_.now);
    }
}

void SeatReconciler::Round::logReleases() {
    for (const auto& [seat, reason] : released_) {
        reconciler_.services_.diagnostics.seatReleased(
            context_, pid_, app_.bundleIdentifier, app_.isHidden,
            releaseRecord(seat, reason, reconciler_.destroyedAt(seat.windowNumber)), inputs_.now);
    }
}

ShadowPool::Update SeatReconciler::Round::updateShadowPool() {
    std::vector<ShadowPool::EligibleWindow> poolWindows;
    for (const auto* window : eligible_)
        poolWindows.push_back({window->windowNumber, window->isMinimized});
    auto pool =
        ShadowPool::update(app_.shadowTabWindowNumbers, listed_, poolWindows, axWindowNumbers_, newNumbers_);
    reconciler_.services_.diagnostics.shadowPoolUpdated(context_, pid_, app_.bundleIdentifier, pool,
                                                        static_cast<int>(eligible_.size()),
                                                        static_cast<int>(listed_.size()));
    return pool;
}

void SeatReconciler::Round::forgetRegistrationsLeftCG() {
    reconciler_.forgetRegistrationsLeftCG(tracking_, cgSnapshot_, newNumbers_, axWindowNumbers_, context_);
}

SeatReconciler::Round::SeatsWritten SeatReconciler::Round::seatsWritten() const {
    SeatsWritten written;
    for (const auto& [number, seat] : writtenSeats_) {
        const auto* before = app_.seat(number);
        written.before += before ? 1 : 0;
        written.asBefore = written.asBefore && before && *before == seat;
    }
    written.asBefore = written.asBefore && newNumbers_.size() == app_.windowsByID->size();
    return written;
}

bool SeatReconciler::Round::commit(const ShadowPool::Update& pool) {
    auto& stored = tracking_.entry;
    const auto written = seatsWritten();
    // Only a written seat can read differently in the strip, and only while the order is the same.
    const bool changed =
        newOrder_ != app_.windowOrder || std::ranges::any_of(writtenSeats_, [&](const auto& seat) {
            return shown(app_.seat(seat.first)) != shown(&seat.second);
        });
    // The round's seats are made from the ones it started with, whatever was stored meanwhile.
    if (!stored.windowsByID.sharesWith(app_.windowsByID) && *stored.windowsByID != *app_.windowsByID)
        stored.windowsByID = app_.windowsByID;
    // Seats that come out as they were keep their table, which a settled round may share. Otherwise the
    // table is written in place once nothing else of the round's holds it: a change of one seat of
    // thousands costs that seat.
    if (!written.asBefore) {
        tracking_.settledRound.reset();
        tracking_.placedSeats.reset();
        const auto before = std::exchange(app_.windowsByID, {})->size();
        auto& seats = stored.windowsByID.edit();
        if (newNumbers_.size() - writtenSeats_.size() + written.before != before)
            std::erase_if(seats, [&](const auto& seat) { return !newNumbers_.contains(seat.first); });
        for (auto& [number, seat] : writtenSeats_)
            seats.insert_or_assign(number, std::move(seat));
    }
    stored.windowOrder = std::move(newOrder_);
    stored.shadowTabWindowNumbers = pool.pool;
    if (!app_.windowOrder.empty() && stored.windowOrder.empty())
        reconciler_.owner_.lostAllSeats(pid_);
    reconciler_.noteRound(tracking_, cgSnapshot_, listed_, changed || pool.changed());
    // A round that logs keeps its own count and state: one is settled only while nothing is logged.
    const auto& displays = reconciler_.services_.displays;
    tracking_.settledRound = context_ || !written.asBefore
                                 ? std::nullopt
                                 : SettledRound::of(app_, stored, read_, listed_, displays);
    if (context_)
        tracking_.placedSeats.reset();
    else
        tracking_.placedSeats.emplace(read_.windows, std::move(madeFrom_), stored.windowsByID, displays,
                                      app_.isHidden);
    return changed;
}

void SeatReconciler::Round::place(WindowEntry seat, const AXWindowSnapshot& window) {
    const auto number = seat.windowNumber;
    writtenSeats_.insert_or_assign(number, std::move(seat));
    seatPlaced(number, window);
}

void SeatReconciler::Round::seatPlaced(platform::WindowNumber number, const AXWindowSnapshot& window) {
    newOrder_.push_back(number);
    claim(number);
    madeFrom_.emplace_back(number, &window);
    subscribe(number, window.element);
}

// A window whose registrations all held under this element needs no attempt: asking again would do nothing.
void SeatReconciler::Round::subscribe(platform::WindowNumber number, const platform::AXElement& element) {
    if (const auto& observer = tracking_.observer;
        observer && observer->subscriptions().holds(number, element))
        return;
    reconciler_.owner_.subscribe(pid_, element, number, context_);
}

void SeatReconciler::Round::keep(WindowEntry seat) {
    const auto number = seat.windowNumber;
    newOrder_.push_back(number);
    madeFrom_.emplace_back(number, nullptr);
    writtenSeats_.insert_or_assign(number, std::move(seat));
}

bool SeatReconciler::Round::isClaimed(platform::WindowNumber number) const {
    const auto window = axWindows_.find(number);
    return window != axWindows_.end() && isClaimed(window);
}

bool SeatReconciler::Round::isClaimed(WindowsByNumber::const_iterator window) const {
    return claimed_[static_cast<std::size_t>(window - axWindows_.begin())];
}

void SeatReconciler::Round::claim(platform::WindowNumber number) {
    if (const auto window = axWindows_.find(number); window != axWindows_.end()) {
        const auto index = static_cast<std::size_t>(window - axWindows_.begin());
        claimedCount_ += claimed_[index] ? 0 : 1;
        claimed_[index] = true;
    }
}

const WindowEntry& SeatReconciler::Round::newSeat(platform::WindowNumber number) const {
    const auto written = writtenSeats_.find(number);
    return written != writtenSeats_.end() ? written->second : *app_.seat(number);
}

void SeatReconciler::Round::endAbsence(WindowEntry& seat) {
    reconciler_.services_.diagnostics.forgetHeldPhantom(pid_, seat.token, seat.absenceEpisodeID);
    seat.minAbsentSince.reset();
    seat.absenceEpisodeID.reset();
}

template <class Accept>
const AXWindowSnapshot* SeatReconciler::Round::windowAtFrame(const RoundedFrame& key, Accept accept) const {
    for (const auto* window : eligible_) {
        if (window->windowNumber && !isClaimed(*window->windowNumber) && accept(*window->windowNumber) &&
            roundedFrame(window->bounds) == key)
            return window;
    }
    return nullptr;
}

WindowEntry SeatReconciler::Round::seatFor(const platform::SharedText& token, const AXWindowSnapshot& window,
                                           const std::optional<std::string>& previousTitle,
                                           const WindowEntry* previous) const {
    WindowEntry entry;
    entry.windowNumber = *window.windowNumber;
    entry.token = token;
    switch (window.titleRead.kind()) {
    case AXWindowTitleRead::Kind::value:
        entry.title = *window.titleRead.text();
        break;
    case AXWindowTitleRead::Kind::unread:
        entry.title = previousTitle.value_or("");
        break;
    case AXWindowTitleRead::Kind::empty:
        break;
    }
    entry.bounds = window.bounds;
    entry.isMinimized = window.isMinimized;
    entry.isFocused = window.isFocusedWindow;
    entry.everSeenVisible = !window.isMinimized || (previous && previous->everSeenVisible);
    if (previous) {
        for (const auto former : previous->formerWindowNumbers) {
            if (former != entry.windowNumber && cgSnapshot_.allWindowIDs.contains(former))
                entry.formerWindowNumbers.insert(former);
        }
    }
    holdOrAttributeDisplay(entry, window, previous);
    // A seat's token is its own (made from a serial): the previous seat is the one of this token.
    entry.createdAt = previous ? previous->createdAt : inputs_.now;
    return entry;
}

// The window's own display counts only while it is visible; a move's hold outranks it.
void SeatReconciler::Round::holdOrAttributeDisplay(WindowEntry& entry, const AXWindowSnapshot& window,
                                                   const WindowEntry* previous) const {
    const auto found = !window.isMinimized && !app_.isHidden
                           ? reconciler_.services_.displays.displayUUID(window.bounds)
                           : std::nullopt;
    const auto previousUUID = previous ? previous->displayUUID : std::nullopt;
    const auto previousHold = previous ? previous->displayUUIDHoldUntil : std::nullopt;
    if (previousHold == WindowMoveBookkeeping::kDistantFuture) {
        entry.displayUUID = found ? found : previousUUID;
        entry.displayUUIDHoldUntil = found ? std::nullopt : previousHold;
    } else if (previousHold && *previousHold > inputs_.now) {
        entry.displayUUID = previousUUID;
        entry.displayUUIDHoldUntil = previousHold;
    } else {
        entry.displayUUID = found ? found : previousUUID;
    }
}

const AbsentSeatProbeEvidence* SeatReconciler::Round::evidenceFor(platform::WindowNumber number) const {
    const auto it = read_.absenceEvidence.find(number);
    return it == read_.absenceEvidence.end() ? nullptr : &it->second;
}

FormerNumbersLookup SeatReconciler::Round::formerNumbers() {
    return [this](platform::WindowNumber owner) -> WindowNumberSet* {
        // A seat kept as it was is written from here on.
        if (!writtenSeats_.contains(owner) && newNumbers_.contains(owner))
            writtenSeats_.emplace(owner, *app_.seat(owner));
        const auto it = writtenSeats_.find(owner);
        return it == writtenSeats_.end() ? nullptr : &it->second.formerWindowNumbers;
    };
}

SeatReconciler::SeatReconciler(Services services, Owner owner)
    : services_(std::move(services)), owner_(std::move(owner)) {}

SeatReconciler::WindowsByNumber
SeatReconciler::windowsByNumber(const std::vector<AXWindowSnapshot>& windows) {
    std::vector<WindowsByNumber::value_type> byNumber;
    byNumber.reserve(windows.size());
    for (const auto& window : windows) {
        if (window.windowNumber)
            byNumber.emplace_back(*window.windowNumber, &window);
    }
    return WindowsByNumber(std::move(byNumber));
}

void SeatReconciler::cacheElements(platform::Pid pid, const std::vector<AXWindowSnapshot>& windows,
                                   const platform::WindowNumberSet& allWindowIDs) {
    if (!services_.elementCacheEnabled)
        return;
    for (const auto& window : windows) {
        if (window.windowNumber)
            services_.elementCache.store(window.element, pid, *window.windowNumber);
    }
    services_.elementCache.prune(pid, allWindowIDs);
}

void SeatReconciler::forgetRegistrationsLeftCG(TrackedApp& tracking,
                                               const AppTrackerCGWindowSnapshot& cgSnapshot,
                                               const platform::WindowNumberSet& seated,
                                               const platform::WindowNumberSet& axWindowNumbers,
                                               const std::optional<InventoryReconcileContext>& context) {
    if (cgSnapshot.captureFailed || !tracking.observer)
        return;
    const auto keeps = [&](platform::WindowNumber n) {
        return cgSnapshot.allWindowIDs.contains(n) || seated.contains(n) || axWindowNumbers.contains(n);
    };
    std::vector<std::pair<platform::WindowNumber, std::uint64_t>> removed;
    for (const auto& removal : tracking.observer->forgetWindows(keeps))
        removed.emplace_back(removal.windowNumber, removal.instanceID.value_or(0));
    services_.diagnostics.registrationsLeftCG(context, tracking.entry.pid, tracking.entry.bundleIdentifier,
                                              std::move(removed));
}

void SeatReconciler::noteRound(TrackedApp& tracking, const AppTrackerCGWindowSnapshot& cgSnapshot,
                               const platform::WindowNumberSet& listed, bool changed) const {
    ReconcileGateState gate;
    gate.lastFullReadUptime = services_.clock.uptime();
    gate.lastRoundChanged = changed;
    // At rest the sets come out as the last round left them: those are kept rather than built again.
    if (tracking.gate && tracking.gate->lastWindowNumbers == listed &&
        seatsOnScreenAre(tracking.entry, cgSnapshot, tracking.gate->lastSeatOnScreenIDs)) {
        gate.lastWindowNumbers = std::move(tracking.gate->lastWindowNumbers);
        gate.lastSeatOnScreenIDs = std::move(tracking.gate->lastSeatOnScreenIDs);
    } else {
        gate.lastWindowNumbers = listed;
        // Gathered in chip order and sorted at once.
        std::vector<platform::WindowNumber> onScreen;
        for (const auto number : tracking.entry.windowOrder) {
            if (cgSnapshot.onScreenWindowIDs.contains(number))
                onScreen.push_back(number);
        }
        gate.lastSeatOnScreenIDs = platform::WindowNumberSet(std::move(onScreen));
    }
    tracking.gate = std::move(gate);
}

bool SeatReconciler::seatsOnScreenAre(const AppEntry& app, const AppTrackerCGWindowSnapshot& cgSnapshot,
                                      const platform::WindowNumberSet& numbers) {
    std::size_t onScreen = 0;
    for (const auto number : app.windowOrder) {
        if (cgSnapshot.onScreenWindowIDs.contains(number)) {
            if (!numbers.contains(number))
                return false;
            ++onScreen;
        }
    }
    // A number in the order twice counts twice, and is then taken for a difference.
    return onScreen == numbers.size();
}

void SeatReconciler::repeatSettledRound(TrackedApp& tracking, const AppTrackerCGWindowSnapshot& cgSnapshot) {
    // In the order the round does them: the elements cached, each seat's window subscribed (which does
    // nothing once it is), the registrations of windows gone forgotten, and the gate noted. A step whose
    // world is as the last repeat left it would change nothing, and is passed over.
    const auto pid = tracking.entry.pid;
    auto& settled = *tracking.settledRound;
    if (services_.elementCacheEnabled && !elementsStayCached(settled, cgSnapshot)) {
        cacheElements(pid, settled.windows(), cgSnapshot.allWindowIDs);
        noteElementsCached(settled, pid);
    }
    const auto* ledger = tracking.observer ? &tracking.observer->subscriptions() : nullptr;
    if (!ledger || settled.subscriptionsHeldAt != ledger->revision()) {
        for (const auto* window : settled.seatWindows())
            owner_.subscribe(pid, window->element, *window->windowNumber, std::nullopt);
        forgetRegistrationsLeftCG(tracking, cgSnapshot, settled.seated(), settled.seated(), std::nullopt);
        settled.subscriptionsHeldAt.reset();
        // Held subscriptions stay held whatever the clock says, and a seat's registration is never forgotten.
        if (ledger && ledger->size() == settled.seated().size() &&
            std::ranges::all_of(settled.seatWindows(), [&](const AXWindowSnapshot* window) {
                return ledger->holds(*window->windowNumber, window->element);
            }))
            settled.subscriptionsHeldAt = ledger->revision();
    }
    noteRound(tracking, cgSnapshot, cgSnapshot.windowIDs(pid), false);
}

bool SeatReconciler::elementsStayCached(const SettledRound& settled,
                                        const AppTrackerCGWindowSnapshot& cgSnapshot) const {
    const auto& cached = settled.elementsCached;
    return cached && cached->revision == services_.elementCache.revision() &&
           std::ranges::all_of(cached->entries, [&](const auto& entry) {
               return cgSnapshot.allWindowIDs.contains(entry.first) == entry.second;
           });
}

void SeatReconciler::noteElementsCached(SettledRound& settled, platform::Pid pid) const {
    SettledRound::ElementsCached cached{.revision = services_.elementCache.revision(), .entries = {}};
    const auto numbers = services_.elementCache.windowNumbers(pid);
    for (const auto number : numbers)
        cached.entries.emplace_back(number, true);
    for (const auto& window : settled.windows()) {
        if (!std::ranges::binary_search(numbers, *window.windowNumber))
            cached.entries.emplace_back(*window.windowNumber, false);
    }
    settled.elementsCached = std::move(cached);
}

void SeatReconciler::noteDestroyed(platform::WindowNumber windowNumber, platform::Date at) {
    destroyedCGIDs_.insert_or_assign(windowNumber, at);
}

void SeatReconciler::expireDestroyed(platform::Date now) {
    std::erase_if(destroyedCGIDs_, [&](const auto& entry) {
        return now.timeIntervalSince(entry.second) > kDestroyedRecently;
    });
}

bool SeatReconciler::wasDestroyedRecently(platform::WindowNumber windowNumber) const {
    const auto it = destroyedCGIDs_.find(windowNumber);
    return it != destroyedCGIDs_.end() &&
           services_.clock.now().timeIntervalSince(it->second) <= kDestroyedRecently;
}

std::optional<platform::Date> SeatReconciler::destroyedAt(platform::WindowNumber windowNumber) const {
    const auto it = destroyedCGIDs_.find(windowNumber);
    return it == destroyedCGIDs_.end() ? std::nullopt : std::optional(it->second);
}

platform::SharedText SeatReconciler::nextSeatToken(platform::Pid pid) {
    return "tabgrp-" + std::to_string(pid) + "-s" + std::to_string(++nextSeatSerial_);
}

PreloadedRead SeatReconciler::readForReconcile(const AppEntry& app,
                                               const AppTrackerCGWindowSnapshot& cgSnapshot) const {
    const auto read = services_.reader.readWindows(app.pid, std::nullopt);
    return {.windows = eligiblewindows::of(services_.eligibility, read, eligiblewindows::application(app),
                                           cgSnapshot),
            .outcome = read ? InventoryAXReadOutcome{InventoryAXReadOutcomeKind::success,
                                                     static_cast<int>(read->size()), std::nullopt}
                            : InventoryAXReadOutcome{InventoryAXReadOutcomeKind::unread, 0,
                                                     platform::code(read.error())},
            .readMode = InventoryReconcileReadMode::untimed,
            .readWindowIDs = std::nullopt,
            .absenceEvidence = {}};
}

bool SeatReconciler::reconcile(TrackedApp& tracking, const AppTrackerCGWindowSnapshot& cgSnapshot,
                               platform::Date now, InventoryReconcileSource source,
                               std::optional<PreloadedRead> preloaded) {
    const auto pid = tracking.entry.pid;
    const bool usedPreloaded = preloaded.has_value();
    auto read = preloaded ? std::move(*preloaded) : readForReconcile(tracking.entry, cgSnapshot);
    services_.diagnostics.noteRead(pid, tracking.entry.bundleIdentifier, source, read.readMode, usedPreloaded,
                                   read.outcome, now);
    if (read.outcome.kind == InventoryAXReadOutcomeKind::unread) {
        // Seats, shadow pool and subscriptions stay as they were; the next pass reads again.
        if (tracking.gate)
            tracking.gate->lastReadWasUnread = true;
        return false;
    }
    if (tracking.settledRound && !services_.diagnostics.inventoryLogEnabled() &&
        tracking.settledRound->holds(tracking.entry, read, cgSnapshot, services_.displays)) {
        repeatSettledRound(tracking, cgSnapshot);
        return false;
    }
    Round round(*this, tracking, cgSnapshot, {.now = now, .source = source, .usedPreloaded = usedPreloaded},
                std::move(read));
    return round.run();
}

} // namespace wrenfold
