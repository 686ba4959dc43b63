#include "accessibility/AXElementCache.h"
#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventorySeatEvents.h"
#include "inventory/AppTracker.h"
#include "inventory/FrameKey.h"
#include "inventory/PhantomSeatDecision.h"
#include "inventory/ShadowPool.h"
#include "inventory/TabFoldDecision.h"
#include "inventory/TabFolding.h"
#include "inventory/TabMergeDecision.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"

#include <algorithm>

namespace wrenfold {

std::string AppTracker::seatListFingerprint(const AppEntry& app) {
    std::string text;
    bool first = true;
    for (const auto number : app.windowOrder) {
        const auto it = app.windowsByID.find(number);
        const WindowEntry* seat = it == app.windowsByID.end() ? nullptr : &it->second;
        text += first ? "" : "|";
        first = false;
        text += std::to_string(number) + ":" + (seat ? seat->token : "") + ":" + (seat ? seat->title : "") +
                ":" + (seat && seat->isMinimized ? "1" : "0") + ":" + (seat && seat->isFocused ? "1" : "0") +
                ":" + (seat && seat->displayUUID ? *seat->displayUUID : "");
    }
    return text;
}

ReconcileDiagnostics::ReleasedSeat AppTracker::releaseRecord(const WindowEntry& seat,
                                                             InventorySeatReleasedReason reason,
                                                             std::optional<platform::Date> destroyedAt) {
    return {.seat = {seat.token, seat.windowNumber, seat.isMinimized, seat.isFocused, seat.everSeenVisible,
                     seat.bounds},
            .reason = reason,
            .createdAt = seat.createdAt,
            .destroyedAt = destroyedAt};
}

bool AppTracker::wasDestroyedRecently(platform::WindowNumber windowNumber) const {
    const auto it = destroyedCGIDs_.find(windowNumber);
    return it != destroyedCGIDs_.end() && now().timeIntervalSince(it->second) <= kDestroyedRecently;
}

WindowEntry AppTracker::makeWindowEntry(const std::string& token, const AXWindowSnapshot& window,
                                        const std::optional<std::string>& previousTitle,
                                        const WindowEntry* previous, const WindowNumberSet& allWindowIDs,
                                        const std::map<std::string, platform::Date>& creationDates,
                                        bool appHidden, platform::Date at) const {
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
            if (former != entry.windowNumber && allWindowIDs.contains(former))
                entry.formerWindowNumbers.insert(former);
        }
    }
    // The window's own display counts only while it is visible; a move's hold outranks it.
    const auto found =
        !window.isMinimized && !appHidden ? displayTable_.displayUUID(window.bounds) : std::nullopt;
    const auto previousUUID = previous ? previous->displayUUID : std::nullopt;
    const auto previousHold = previous ? previous->displayUUIDHoldUntil : std::nullopt;
    if (previousHold == WindowMoveBookkeeping::kDistantFuture) {
        entry.displayUUID = found ? found : previousUUID;
        entry.displayUUIDHoldUntil = found ? std::nullopt : previousHold;
    } else if (previousHold && *previousHold > at) {
        entry.displayUUID = previousUUID;
        entry.displayUUIDHoldUntil = previousHold;
    } else {
        entry.displayUUID = found ? found : previousUUID;
    }
    const auto created = creationDates.find(token);
    entry.createdAt = created != creationDates.end() ? created->second : at;
    return entry;
}

void AppTracker::subscribeSeatWindow(platform::Pid pid, const platform::AXElement& element,
                                     platform::WindowNumber windowNumber,
                                     const std::optional<InventoryReconcileContext>& context) {
    auto* app = tracked(pid);
    if (!app || !app->observer)
        return;
    const auto answer = app->observer->subscribeWindow(element, windowNumber);
    if (const auto* report = std::get_if<WindowSubscriptionAttemptReport>(&answer)) {
        logSubscriptionAttempt(*report, context, std::nullopt);
    } else if (const auto* candidate = std::get_if<WindowSubscriptionRetryCandidate>(&answer)) {
        retryCandidates_.push_back(*candidate);
        if (!retryFlushScheduled_) {
            retryFlushScheduled_ = true;
            postWeak([this] { flushSubscriptionRetries(); });
        }
    }
}

// One reconcile of an application's seats against a readable window read. The round copies the application as
// it was before, walks its seats in order (each one matched, rebound, or held or released), folds or seats
// the windows left over, and stores the result in `commit`. Main thread only; lives for one call.
class AppTracker::SeatReconcileRound {
public:
    struct Inputs {
        platform::Date now;
        InventoryReconcileSource source = InventoryReconcileSource::periodicReconcile;
        bool usedPreloaded = false;
    };

    SeatReconcileRound(AppTracker& tracker, TrackedApp& tracking,
                       const AppTrackerCGWindowSnapshot& cgSnapshot, Inputs inputs, PreloadedRead read);
    SeatReconcileRound(const SeatReconcileRound&) = delete;
    SeatReconcileRound& operator=(const SeatReconcileRound&) = delete;

    // True when the seat list changed.
    bool run();

private:
    struct ReleasedSeat {
        WindowEntry seat;
        InventorySeatReleasedReason reason;
    };

    void indexWindows();
    void reconcileSeat(platform::WindowNumber number);
    bool matchPresentSeat(WindowEntry& seat, const std::optional<std::string>& seatKey);
    bool rebindMovedSeat(WindowEntry& seat, const std::optional<std::string>& seatKey);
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

    void place(WindowEntry seat, const platform::AXElement& element);
    void keep(WindowEntry seat);
    void endAbsence(WindowEntry& seat);
    // The first unclaimed eligible window at `key` that `accept` allows.
    template <class Accept>
    const AXWindowSnapshot* windowAtFrame(const std::string& key, Accept accept) const;
    WindowEntry seatFor(const std::string& token, const AXWindowSnapshot& window,
                        const std::optional<std::string>& previousTitle, const WindowEntry* previous) const;
    const AbsentSeatProbeEvidence* evidenceFor(platform::WindowNumber number) const;
    FormerNumbersLookup formerNumbers();

    // Inputs.
    AppTracker& tracker_;
    TrackedApp& tracking_;
    const AppTrackerCGWindowSnapshot& cgSnapshot_;
    const Inputs inputs_;
    const AppEntry app_;
    const platform::Pid pid_;
    PreloadedRead read_;
    std::vector<const AXWindowSnapshot*> eligible_;
    const WindowNumberSet& listed_;
    std::optional<InventoryReconcileContext> context_;
    std::map<platform::WindowNumber, const AXWindowSnapshot*> axWindows_;
    WindowNumberSet axWindowNumbers_;
    std::string fingerprintBefore_;
    std::map<std::string, platform::Date> creationDates_;
    WindowNumberSet seatNumbersBefore_;
    std::ptrdiff_t presentSiblings_ = 0;

    // Outputs.
    WindowNumberSet claimed_;
    WindowNumberSet reboundFrom_;
    std::vector<platform::WindowNumber> newOrder_;
    std::map<platform::WindowNumber, WindowEntry> newSeats_;
    std::vector<ReleasedSeat> released_;
    std::vector<ReconcileDiagnostics::HealedPhantom> phantomReleases_;
    TabMergeLedger merges_;
};

AppTracker::SeatReconcileRound::SeatReconcileRound(AppTracker& tracker, TrackedApp& tracking,
                                                   const AppTrackerCGWindowSnapshot& cgSnapshot,
                                                   Inputs inputs, PreloadedRead read)
    : tracker_(tracker), tracking_(tracking), cgSnapshot_(cgSnapshot), inputs_(inputs), app_(tracking.entry),
      pid_(app_.pid), read_(std::move(read)), listed_(cgSnapshot.windowIDs(pid_)),
      context_(tracker.diagnostics_.beginRound(pid_, inputs.source, inputs.usedPreloaded, read_.outcome,
                                               inputs.now)) {
    for (const auto& window : read_.windows)
        eligible_.push_back(&window);
}

bool AppTracker::SeatReconcileRound::run() {
    indexWindows();
    for (const auto number : app_.windowOrder)
        reconcileSeat(number);
    merges_.apply(formerNumbers());
    foldOrCreateNewWindows();
    healPhantoms();
    logReleases();
    const auto pool = updateShadowPool();
    forgetRegistrationsLeftCG();
    return commit(pool);
}

void AppTracker::SeatReconcileRound::indexWindows() {
    for (const auto* window : eligible_) {
        if (window->windowNumber) {
            axWindows_.insert_or_assign(*window->windowNumber, window);
            axWindowNumbers_.insert(*window->windowNumber);
        }
    }
    if (tracker_.switches_.elementCacheEnabled) {
        for (const auto& [number, window] : axWindows_)
            tracker_.services_.elementCache.store(window->element, pid_, number);
        tracker_.services_.elementCache.prune(pid_, cgSnapshot_.allWindowIDs);
    }

    fingerprintBefore_ = seatListFingerprint(app_);
    for (const auto& [number, seat] : app_.windowsByID) {
        creationDates_.emplace(seat.token, seat.createdAt);
        seatNumbersBefore_.insert(number);
    }
    presentSiblings_ = std::ranges::count_if(app_.windowOrder, [&](platform::WindowNumber n) {
        return app_.windowsByID.contains(n) && axWindows_.contains(n);
    });
}

void AppTracker::SeatReconcileRound::reconcileSeat(platform::WindowNumber number) {
    const auto seatIt = app_.windowsByID.find(number);
    if (seatIt == app_.windowsByID.end())
        return;
    WindowEntry seat = seatIt->second;
    const auto seatKey = frameKey(pid_, seat.bounds);
    if (matchPresentSeat(seat, seatKey) || rebindMovedSeat(seat, seatKey))
        return;
    holdOrReleaseAbsentSeat(std::move(seat));
}

// A seat whose window Accessibility still reports keeps it, unless another window took over its frame.
bool AppTracker::SeatReconcileRound::matchPresentSeat(WindowEntry& seat,
                                                      const std::optional<std::string>& seatKey) {
    const auto number = seat.windowNumber;
    const auto present = axWindows_.find(number);
    if (present == axWindows_.end() || claimed_.contains(number))
        return false;
    const auto& window = *present->second;
    endAbsence(seat);
    const bool holdActive = WindowMoveBookkeeping::isDisplayKeyHeld(seat, inputs_.now);
    const auto windowKey = frameKey(pid_, window.bounds);
    if (seatKey && (!windowKey || *windowKey != *seatKey) && !holdActive) {
        // The seat's frame now belongs to another window: the chip follows the frame, and the window it
        // leaves is judged as a new one.
        if (const auto* moved =
                windowAtFrame(*seatKey, [&](platform::WindowNumber n) { return n != number; })) {
            place(seatFor(seat.token, *moved, std::nullopt, &seat), moved->element);
            reboundFrom_.insert(number);
            return true;
        }
    }
    if (const auto error = window.titleRead.error())
        tracker_.diagnostics_.titleHeld(context_, pid_, app_.bundleIdentifier, seat.token, number,
                                        platform::code(*error));
    place(seatFor(seat.token, window, seat.title, &seat), window.element);
    return true;
}

// A seat whose window is gone while a window new to the application sits alone at its frame moves onto it.
bool AppTracker::SeatReconcileRound::rebindMovedSeat(WindowEntry& seat,
                                                     const std::optional<std::string>& seatKey) {
    if (!seatKey || std::ranges::count_if(app_.orderedSeats(), [&](const WindowEntry* other) {
                        return frameKey(pid_, other->bounds) == seatKey;
                    }) != 1)
        return false;
    const auto* moved =
        windowAtFrame(*seatKey, [&](platform::WindowNumber n) { return !seatNumbersBefore_.contains(n); });
    if (!moved)
        return false;
    endAbsence(seat);
    if (!tracker_.wasDestroyedRecently(seat.windowNumber))
        seat.formerWindowNumbers.insert(seat.windowNumber);
    place(seatFor(seat.token, *moved, std::nullopt, &seat), moved->element);
    return true;
}

void AppTracker::SeatReconcileRound::holdOrReleaseAbsentSeat(WindowEntry seat) {
    const auto number = seat.windowNumber;
    if (!cgSnapshot_.allWindowIDs.contains(number) || tracker_.wasDestroyedRecently(number)) {
        released_.push_back({std::move(seat), InventorySeatReleasedReason::leftCGList});
        return;
    }
    // Listed by the window server, not reported by Accessibility.
    std::erase_if(seat.formerWindowNumbers,
                  [&](platform::WindowNumber n) { return !cgSnapshot_.allWindowIDs.contains(n); });
    if (seat.isMinimized || app_.isHidden)
        holdOrHealPhantom(std::move(seat));
    else
        mergeHideOrKeep(std::move(seat));
}

void AppTracker::SeatReconcileRound::holdOrHealPhantom(WindowEntry seat) {
    auto& diagnostics = tracker_.diagnostics_;
    const auto number = seat.windowNumber;
    ensureAbsenceEpisode(seat.minAbsentSince, seat.absenceEpisodeID, inputs_.now);
    const auto absentFor = inputs_.now.timeIntervalSince(*seat.minAbsentSince);
    const auto decision = PhantomSeatDecision::evaluate({.everSeenVisible = seat.everSeenVisible,
                                                         .cgListed = true,
                                                         .hasEligibleWindows = !eligible_.empty(),
                                                         .axPresentSiblingCount = presentSiblings_,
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
                                       .axPresentSiblingCount = static_cast<int>(presentSiblings_),
                                       .bounds = seat.bounds});
    seat.isFocused = false;
    seat.absentProbe.reset();
    keep(std::move(seat));
}

// A visible seat Accessibility does not report: a background tab of another seat's window, a window hidden
// without being destroyed, or one kept for now.
void AppTracker::SeatReconcileRound::mergeHideOrKeep(WindowEntry seat) {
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
    if (tracker_.evaluateHiddenSeat(seat, app_, cgSnapshot_.onScreenWindowIDs.contains(number),
                                    read_.readWindowIDs, evidenceFor(number), context_)) {
        released_.push_back({std::move(seat), InventorySeatReleasedReason::hiddenWithoutDestroy});
        return;
    }
    keep(std::move(seat));
}

// Eligible windows no seat claimed fold into a seat's tab group or get a seat of their own.
void AppTracker::SeatReconcileRound::foldOrCreateNewWindows() {
    const ReconcileDiagnostics::RoundWindows windows{read_.windows, cgSnapshot_.onScreenWindowIDs, listed_,
                                                     app_.shadowTabWindowNumbers};
    std::vector<TabFoldDecision::PlacedSeat> placed;
    for (const auto number : newOrder_) {
        const auto& seat = newSeats_.at(number);
        placed.push_back({number, seat.bounds, seat.isMinimized, seat.formerWindowNumbers});
    }
    for (const auto* window : eligible_) {
        if (!window->windowNumber || claimed_.contains(*window->windowNumber) ||
            newSeats_.contains(*window->windowNumber))
            continue;
        const auto number = *window->windowNumber;
        const auto fold =
            TabFoldDecision::evaluate({.windowNumber = number,
                                       .bounds = window->bounds,
                                       .isMinimized = window->isMinimized,
                                       .isOnScreen = cgSnapshot_.onScreenWindowIDs.contains(number),
                                       .isKnownShadow = app_.shadowTabWindowNumbers.contains(number),
                                       .placedSeats = placed,
                                       .pid = pid_});
        if (fold.folds()) {
            foldIntoOwner(fold, number, claimed_, formerNumbers());
            continue;
        }
        if (window->isMinimized && !placed.empty())
            tracker_.diagnostics_.tabFoldSplit(pid_, app_.bundleIdentifier, *window, windows, placed,
                                               inputs_.now);
        createSeat(*window, windows, placed);
    }
}

void AppTracker::SeatReconcileRound::createSeat(const AXWindowSnapshot& window,
                                                const ReconcileDiagnostics::RoundWindows& windows,
                                                std::vector<TabFoldDecision::PlacedSeat>& placed) {
    const auto number = *window.windowNumber;
    const auto token = "tabgrp-" + std::to_string(pid_) + "-s" + std::to_string(++tracker_.nextSeatSerial_);
    std::vector<InventoryRelatedSeat> existing;
    for (const auto seatNumber : newOrder_) {
        const auto& seat = newSeats_.at(seatNumber);
        existing.push_back({seat.token, seatNumber, seat.isMinimized, seat.everSeenVisible, seat.bounds,
                            std::vector<platform::WindowNumber>(seat.formerWindowNumbers.begin(),
                                                                seat.formerWindowNumbers.end()),
                            seat.title});
    }
    tracker_.diagnostics_.seatCreated(context_, inputs_.source,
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
    place(std::move(seat), window.element);
}

// A healed phantom's window number goes to the seat that now owns its window.
void AppTracker::SeatReconcileRound::healPhantoms() {
    if (phantomReleases_.empty())
        return;
    std::vector<PhantomHealOwner::Candidate> candidates;
    for (const auto number : newOrder_)
        candidates.push_back({newSeats_.at(number).token, number});
    const auto owner = PhantomHealOwner::find(candidates, axWindowNumbers_);
    for (const auto& phantom : phantomReleases_) {
        owner.heal(phantom.releasedActiveWindowNumber, formerNumbers());
        tracker_.diagnostics_.phantomHealed(context_, pid_, app_.bundleIdentifier, phantom, owner,
                                            inputs_.now);
    }
}

void AppTracker::SeatReconcileRound::logReleases() {
    const auto& destroyedCGIDs = tracker_.destroyedCGIDs_;
    for (const auto& [seat, reason] : released_) {
        const auto destroyed = destroyedCGIDs.find(seat.windowNumber);
        tracker_.diagnostics_.seatReleased(context_, pid_, app_.bundleIdentifier, app_.isHidden,
                                           releaseRecord(seat, reason,
                                                         destroyed == destroyedCGIDs.end()
                                                             ? std::nullopt
                                                             : std::optional(destroyed->second)),
                                           inputs_.now);
    }
}

ShadowPool::Update AppTracker::SeatReconcileRound::updateShadowPool() {
    std::vector<ShadowPool::EligibleWindow> poolWindows;
    for (const auto* window : eligible_)
        poolWindows.push_back({window->windowNumber, window->isMinimized});
    auto pool = ShadowPool::update(app_.shadowTabWindowNumbers, listed_, poolWindows, axWindowNumbers_,
                                   WindowNumberSet(newOrder_.begin(), newOrder_.end()));
    tracker_.diagnostics_.shadowPoolUpdated(context_, pid_, app_.bundleIdentifier, pool,
                                            static_cast<int>(eligible_.size()),
                                            static_cast<int>(listed_.size()));
    return pool;
}

// Registrations of windows that left the list; a failed capture proves nothing.
void AppTracker::SeatReconcileRound::forgetRegistrationsLeftCG() {
    if (cgSnapshot_.captureFailed || !tracking_.observer)
        return;
    const WindowNumberSet seated(newOrder_.begin(), newOrder_.end());
    const auto keeps = [&](platform::WindowNumber n) {
        return cgSnapshot_.allWindowIDs.contains(n) || seated.contains(n) || axWindowNumbers_.contains(n);
    };
    std::vector<std::pair<platform::WindowNumber, std::uint64_t>> removed;
    for (const auto& removal : tracking_.observer->forgetWindows(keeps))
        removed.emplace_back(removal.windowNumber, removal.instanceID.value_or(0));
    tracker_.diagnostics_.registrationsLeftCG(context_, pid_, app_.bundleIdentifier, std::move(removed));
}

bool AppTracker::SeatReconcileRound::commit(const ShadowPool::Update& pool) {
    auto& stored = tracking_.entry;
    stored.windowOrder = std::move(newOrder_);
    stored.windowsByID = std::move(newSeats_);
    stored.shadowTabWindowNumbers = pool.pool;
    const bool changed = seatListFingerprint(stored) != fingerprintBefore_;
    if (!app_.windowOrder.empty() && stored.windowOrder.empty())
        tracker_.startEvictionWatch(pid_);

    ReconcileGateState gate;
    gate.lastWindowNumbers = listed_;
    gate.lastFullReadUptime = tracker_.services_.clock.uptime();
    gate.lastRoundChanged = changed || pool.changed();
    for (const auto number : stored.windowOrder) {
        if (cgSnapshot_.onScreenWindowIDs.contains(number))
            gate.lastSeatOnScreenIDs.insert(number);
    }
    tracking_.gate = std::move(gate);
    return changed;
}

void AppTracker::SeatReconcileRound::place(WindowEntry seat, const platform::AXElement& element) {
    const auto number = seat.windowNumber;
    newOrder_.push_back(number);
    claimed_.insert(number);
    newSeats_.insert_or_assign(number, std::move(seat));
    tracker_.subscribeSeatWindow(pid_, element, number, context_);
}

void AppTracker::SeatReconcileRound::keep(WindowEntry seat) {
    newOrder_.push_back(seat.windowNumber);
    newSeats_.insert_or_assign(seat.windowNumber, std::move(seat));
}

void AppTracker::SeatReconcileRound::endAbsence(WindowEntry& seat) {
    tracker_.diagnostics_.forgetHeldPhantom(pid_, seat.token, seat.absenceEpisodeID);
    seat.minAbsentSince.reset();
    seat.absenceEpisodeID.reset();
}

template <class Accept>
const AXWindowSnapshot* AppTracker::SeatReconcileRound::windowAtFrame(const std::string& key,
                                                                      Accept accept) const {
    for (const auto* window : eligible_) {
        if (window->windowNumber && !claimed_.contains(*window->windowNumber) &&
            accept(*window->windowNumber) && frameKey(pid_, window->bounds) == key)
            return window;
    }
    return nullptr;
}

WindowEntry AppTracker::SeatReconcileRound::seatFor(const std::string& token, const AXWindowSnapshot& window,
                                                    const std::optional<std::string>& previousTitle,
                                                    const WindowEntry* previous) const {
    return tracker_.makeWindowEntry(token, window, previousTitle, previous, cgSnapshot_.allWindowIDs,
                                    creationDates_, app_.isHidden, inputs_.now);
}

const AbsentSeatProbeEvidence*
AppTracker::SeatReconcileRound::evidenceFor(platform::WindowNumber number) const {
    const auto it = read_.absenceEvidence.find(number);
    return it == read_.absenceEvidence.end() ? nullptr : &it->second;
}

FormerNumbersLookup AppTracker::SeatReconcileRound::formerNumbers() {
    return [this](platform::WindowNumber owner) -> WindowNumberSet* {
        const auto it = newSeats_.find(owner);
        return it == newSeats_.end() ? nullptr : &it->second.formerWindowNumbers;
    };
}

AppTracker::PreloadedRead AppTracker::readForReconcile(const AppEntry& app,
                                                       const AppTrackerCGWindowSnapshot& cgSnapshot) {
    const auto read = reader_.readWindows(app.pid, std::nullopt);
    return {.windows = eligibleWindows(read, eligibilityApplication(app), cgSnapshot),
            .outcome = read ? InventoryAXReadOutcome{InventoryAXReadOutcomeKind::success,
                                                     static_cast<int>(read->size()), std::nullopt}
                            : InventoryAXReadOutcome{InventoryAXReadOutcomeKind::unread, 0,
                                                     platform::code(read.error())},
            .readMode = InventoryReconcileReadMode::untimed,
            .readWindowIDs = std::nullopt,
            .absenceEvidence = {}};
}

bool AppTracker::reconcileWindows(platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot,
                                  platform::Date now, InventoryReconcileSource source,
                                  std::optional<PreloadedRead> preloaded) {
    auto* tracking = tracked(pid);
    if (!tracking)
        return false;
    const bool usedPreloaded = preloaded.has_value();
    auto read = preloaded ? std::move(*preloaded) : readForReconcile(tracking->entry, cgSnapshot);
    diagnostics_.noteRead(pid, tracking->entry.bundleIdentifier, source, read.readMode, usedPreloaded,
                          read.outcome, now);
    if (read.outcome.kind == InventoryAXReadOutcomeKind::unread) {
        // Seats, shadow pool and subscriptions stay as they were; the next pass reads again.
        if (tracking->gate)
            tracking->gate->lastReadWasUnread = true;
        return false;
    }
    SeatReconcileRound round(*this, *tracking, cgSnapshot,
                             {.now = now, .source = source, .usedPreloaded = usedPreloaded}, std::move(read));
    return round.run();
}

} // namespace wrenfold
