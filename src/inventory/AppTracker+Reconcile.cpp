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

namespace {

struct ReleasedSeat {
    WindowEntry seat;
    InventorySeatReleasedReason reason;
};

} // namespace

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

bool AppTracker::reconcileWindows(platform::Pid pid, const AppTrackerCGWindowSnapshot& cgSnapshot,
                                  platform::Date now, InventoryReconcileSource source,
                                  std::optional<PreloadedRead> preloaded) {
    auto* tracking = tracked(pid);
    if (!tracking)
        return false;
    const AppEntry app = tracking->entry;
    const auto& bundleID = app.bundleIdentifier;

    // Read, unless the caller already did.
    const bool usedPreloaded = preloaded.has_value();
    const auto readMode = preloaded ? preloaded->readMode : InventoryReconcileReadMode::untimed;
    std::vector<AXWindowSnapshot> eligibleSnapshots;
    InventoryAXReadOutcome outcome;
    if (preloaded) {
        eligibleSnapshots = std::move(preloaded->windows);
        outcome = preloaded->outcome;
    } else {
        const auto read = reader_.readWindows(pid, std::nullopt);
        eligibleSnapshots = eligibleWindows(read, eligibilityApplication(app), cgSnapshot);
        outcome = read ? InventoryAXReadOutcome{InventoryAXReadOutcomeKind::success,
                                                static_cast<int>(read->size()), std::nullopt}
                       : InventoryAXReadOutcome{InventoryAXReadOutcomeKind::unread, 0,
                                                platform::code(read.error())};
    }
    std::vector<const AXWindowSnapshot*> eligible;
    for (const auto& window : eligibleSnapshots)
        eligible.push_back(&window);
    const auto& listed = cgSnapshot.windowIDs(pid);

    diagnostics_.noteRead(pid, bundleID, source, readMode, usedPreloaded, outcome, now);
    if (outcome.kind == InventoryAXReadOutcomeKind::unread) {
        // Seats, shadow pool and subscriptions stay as they were; the next pass reads again.
        if (tracking->gate)
            tracking->gate->lastReadWasUnread = true;
        return false;
    }
    const auto context = diagnostics_.beginRound(pid, source, usedPreloaded, outcome, now);

    std::map<platform::WindowNumber, const AXWindowSnapshot*> axWindows;
    WindowNumberSet axWindowNumbers;
    for (const auto* window : eligible) {
        if (window->windowNumber) {
            axWindows.insert_or_assign(*window->windowNumber, window);
            axWindowNumbers.insert(*window->windowNumber);
        }
    }
    if (switches_.elementCacheEnabled) {
        for (const auto& [number, window] : axWindows)
            services_.elementCache.store(window->element, pid, number);
        services_.elementCache.prune(pid, cgSnapshot.allWindowIDs);
    }

    const auto fingerprintBefore = seatListFingerprint(app);
    std::map<std::string, platform::Date> creationDates;
    platform::WindowNumberSet seatNumbersBefore;
    for (const auto& [number, seat] : app.windowsByID) {
        creationDates.emplace(seat.token, seat.createdAt);
        seatNumbersBefore.insert(number);
    }
    const auto presentSiblings = std::ranges::count_if(app.windowOrder, [&](platform::WindowNumber n) {
        return app.windowsByID.contains(n) && axWindows.contains(n);
    });
    const auto readWindowIDs = preloaded ? preloaded->readWindowIDs : std::nullopt;
    const auto evidenceFor = [&](platform::WindowNumber number) -> const AbsentSeatProbeEvidence* {
        if (!preloaded)
            return nullptr;
        const auto it = preloaded->absenceEvidence.find(number);
        return it == preloaded->absenceEvidence.end() ? nullptr : &it->second;
    };

    WindowNumberSet claimed;
    WindowNumberSet reboundFrom;
    std::vector<platform::WindowNumber> newOrder;
    std::map<platform::WindowNumber, WindowEntry> newSeats;
    std::vector<ReleasedSeat> released;
    std::vector<ReconcileDiagnostics::HealedPhantom> phantomReleases;
    TabMergeLedger merges;
    const FormerNumbersLookup formerNumbers = [&](platform::WindowNumber owner) -> WindowNumberSet* {
        const auto it = newSeats.find(owner);
        return it == newSeats.end() ? nullptr : &it->second.formerWindowNumbers;
    };

    const auto place = [&](WindowEntry seat, const platform::AXElement& element) {
        const auto number = seat.windowNumber;
        newOrder.push_back(number);
        claimed.insert(number);
        newSeats.insert_or_assign(number, std::move(seat));
        subscribeSeatWindow(pid, element, number, context);
    };
    const auto keep = [&](WindowEntry seat) {
        newOrder.push_back(seat.windowNumber);
        newSeats.insert_or_assign(seat.windowNumber, std::move(seat));
    };
    const auto endAbsence = [&](WindowEntry& seat) {
        diagnostics_.forgetHeldPhantom(pid, seat.token, seat.absenceEpisodeID);
        seat.minAbsentSince.reset();
        seat.absenceEpisodeID.reset();
    };
    // The first unclaimed eligible window at the seat's frame that `accept` allows.
    const auto windowAtFrame = [&](const std::string& key, auto accept) -> const AXWindowSnapshot* {
        for (const auto* window : eligible) {
            if (window->windowNumber && !claimed.contains(*window->windowNumber) &&
                accept(*window->windowNumber) && frameKey(pid, window->bounds) == key)
                return window;
        }
        return nullptr;
    };

    for (const auto number : app.windowOrder) {
        const auto seatIt = app.windowsByID.find(number);
        if (seatIt == app.windowsByID.end())
            continue;
        WindowEntry seat = seatIt->second;
        const auto seatKey = frameKey(pid, seat.bounds);

        if (const auto present = axWindows.find(number);
            present != axWindows.end() && !claimed.contains(number)) {
            const auto& window = *present->second;
            endAbsence(seat);
            const bool holdActive = WindowMoveBookkeeping::isDisplayKeyHeld(seat, now);
            const auto windowKey = frameKey(pid, window.bounds);
            if (seatKey && (!windowKey || *windowKey != *seatKey) && !holdActive) {
                // The seat's frame now belongs to another window: the chip follows the frame, and the window
                // it leaves is judged as a new one.
                if (const auto* moved =
                        windowAtFrame(*seatKey, [&](platform::WindowNumber n) { return n != number; })) {
                    place(makeWindowEntry(seat.token, *moved, std::nullopt, &seat, cgSnapshot.allWindowIDs,
                                          creationDates, app.isHidden, now),
                          moved->element);
                    reboundFrom.insert(number);
                    continue;
                }
            }
            if (const auto error = window.titleRead.error())
                diagnostics_.titleHeld(context, pid, bundleID, seat.token, number, platform::code(*error));
            place(makeWindowEntry(seat.token, window, seat.title, &seat, cgSnapshot.allWindowIDs,
                                  creationDates, app.isHidden, now),
                  window.element);
            continue;
        }

        if (seatKey && std::ranges::count_if(app.orderedSeats(), [&](const WindowEntry* other) {
                           return frameKey(pid, other->bounds) == seatKey;
                       }) == 1) {
            if (const auto* moved = windowAtFrame(
                    *seatKey, [&](platform::WindowNumber n) { return !seatNumbersBefore.contains(n); })) {
                endAbsence(seat);
                if (!wasDestroyedRecently(number))
                    seat.formerWindowNumbers.insert(number);
                place(makeWindowEntry(seat.token, *moved, std::nullopt, &seat, cgSnapshot.allWindowIDs,
                                      creationDates, app.isHidden, now),
                      moved->element);
                continue;
            }
        }

        if (!cgSnapshot.allWindowIDs.contains(number) || wasDestroyedRecently(number)) {
            released.push_back({seat, InventorySeatReleasedReason::leftCGList});
            continue;
        }

        // Listed by the window server, not reported by Accessibility.
        std::erase_if(seat.formerWindowNumbers,
                      [&](platform::WindowNumber n) { return !cgSnapshot.allWindowIDs.contains(n); });
        if (seat.isMinimized || app.isHidden) {
            ensureAbsenceEpisode(seat.minAbsentSince, seat.absenceEpisodeID, now);
            const auto absentFor = now.timeIntervalSince(*seat.minAbsentSince);
            const auto decision = PhantomSeatDecision::evaluate({.everSeenVisible = seat.everSeenVisible,
                                                                 .cgListed = true,
                                                                 .hasEligibleWindows = !eligible.empty(),
                                                                 .axPresentSiblingCount = presentSiblings,
                                                                 .absentFor = absentFor});
            if (decision.release) {
                phantomReleases.push_back({seat.token, number, *seat.absenceEpisodeID});
                released.push_back({seat, InventorySeatReleasedReason::phantomHealed});
                diagnostics_.forgetHeldPhantom(pid, seat.token, seat.absenceEpisodeID);
                continue;
            }
            diagnostics_.phantomHeld(context, {.pid = pid,
                                               .bundleID = bundleID,
                                               .seatToken = seat.token,
                                               .activeWindowNumber = number,
                                               .absenceEpisodeID = seat.absenceEpisodeID,
                                               .holdReasons = decision.holdReasons,
                                               .appHidden = app.isHidden,
                                               .everSeenVisible = seat.everSeenVisible,
                                               .absentFor = absentFor,
                                               .eligibleWindowCount = static_cast<int>(eligible.size()),
                                               .axPresentSiblingCount = static_cast<int>(presentSiblings),
                                               .bounds = seat.bounds});
            seat.isFocused = false;
            seat.absentProbe.reset();
            keep(std::move(seat));
            continue;
        }
        std::vector<TabMergeDecision::AXPresentSeat> presentSeats;
        for (const auto* other : app.orderedSeats()) {
            if (const auto it = axWindows.find(other->windowNumber);
                other->windowNumber != number && it != axWindows.end())
                presentSeats.push_back({other->windowNumber, it->second->bounds, it->second->isMinimized});
        }
        const auto cgBounds = cgSnapshot.boundsByWindowID.find(number);
        const auto merge = TabMergeDecision::evaluate(
            {.isOnScreen = cgSnapshot.onScreenWindowIDs.contains(number),
             .cgBounds = cgBounds == cgSnapshot.boundsByWindowID.end() ? std::nullopt
                                                                       : std::optional(cgBounds->second),
             .seatBounds = seat.bounds,
             .axPresentSeats = presentSeats,
             .pid = pid});
        if (merge.kind == TabMergeDecision::Verdict::Kind::merge) {
            released.push_back({seat, InventorySeatReleasedReason::mergedIntoTabbedWindow});
            merges.note(number, merge.owner);
            continue;
        }
        seat.isFocused = false;
        if (evaluateHiddenSeat(seat, app, cgSnapshot.onScreenWindowIDs.contains(number), readWindowIDs,
                               evidenceFor(number), context)) {
            released.push_back({seat, InventorySeatReleasedReason::hiddenWithoutDestroy});
            continue;
        }
        keep(std::move(seat));
    }
    merges.apply(formerNumbers);

    const ReconcileDiagnostics::RoundWindows round{eligibleSnapshots, cgSnapshot.onScreenWindowIDs, listed,
                                                   app.shadowTabWindowNumbers};
    std::vector<TabFoldDecision::PlacedSeat> placed;
    for (const auto number : newOrder) {
        const auto& seat = newSeats.at(number);
        placed.push_back({number, seat.bounds, seat.isMinimized, seat.formerWindowNumbers});
    }
    for (const auto* window : eligible) {
        if (!window->windowNumber || claimed.contains(*window->windowNumber) ||
            newSeats.contains(*window->windowNumber))
            continue;
        const auto number = *window->windowNumber;
        const auto fold =
            TabFoldDecision::evaluate({.windowNumber = number,
                                       .bounds = window->bounds,
                                       .isMinimized = window->isMinimized,
                                       .isOnScreen = cgSnapshot.onScreenWindowIDs.contains(number),
                                       .isKnownShadow = app.shadowTabWindowNumbers.contains(number),
                                       .placedSeats = placed,
                                       .pid = pid});
        if (fold.folds()) {
            foldIntoOwner(fold, number, claimed, formerNumbers);
            continue;
        }
        if (window->isMinimized && !placed.empty())
            diagnostics_.tabFoldSplit(pid, bundleID, *window, round, placed, now);
        const auto token = "tabgrp-" + std::to_string(pid) + "-s" + std::to_string(++nextSeatSerial_);
        std::vector<InventoryRelatedSeat> existing;
        for (const auto seatNumber : newOrder) {
            const auto& seat = newSeats.at(seatNumber);
            existing.push_back({seat.token, seatNumber, seat.isMinimized, seat.everSeenVisible, seat.bounds,
                                std::vector<platform::WindowNumber>(seat.formerWindowNumbers.begin(),
                                                                    seat.formerWindowNumbers.end()),
                                seat.title});
        }
        diagnostics_.seatCreated(context, source,
                                 {.pid = pid,
                                  .bundleID = bundleID,
                                  .seatToken = token,
                                  .window = *window,
                                  .firstSeat = newOrder.empty(),
                                  .tornOut = reboundFrom.contains(number),
                                  .appHidden = app.isHidden},
                                 round, existing, now);
        auto seat = makeWindowEntry(token, *window, std::nullopt, nullptr, cgSnapshot.allWindowIDs,
                                    creationDates, app.isHidden, now);
        placed.push_back({number, seat.bounds, seat.isMinimized, seat.formerWindowNumbers});
        place(std::move(seat), window->element);
    }

    if (!phantomReleases.empty()) {
        std::vector<PhantomHealOwner::Candidate> candidates;
        for (const auto number : newOrder)
            candidates.push_back({newSeats.at(number).token, number});
        const auto owner = PhantomHealOwner::find(candidates, axWindowNumbers);
        for (const auto& phantom : phantomReleases) {
            owner.heal(phantom.releasedActiveWindowNumber, formerNumbers);
            diagnostics_.phantomHealed(context, pid, bundleID, phantom, owner, now);
        }
    }

    for (const auto& [seat, reason] : released) {
        const auto destroyed = destroyedCGIDs_.find(seat.windowNumber);
        diagnostics_.seatReleased(context, pid, bundleID, app.isHidden,
                                  releaseRecord(seat, reason,
                                                destroyed == destroyedCGIDs_.end()
                                                    ? std::nullopt
                                                    : std::optional(destroyed->second)),
                                  now);
    }

    std::vector<ShadowPool::EligibleWindow> poolWindows;
    for (const auto* window : eligible)
        poolWindows.push_back({window->windowNumber, window->isMinimized});
    const auto pool = ShadowPool::update(app.shadowTabWindowNumbers, listed, poolWindows, axWindowNumbers,
                                         WindowNumberSet(newOrder.begin(), newOrder.end()));
    diagnostics_.shadowPoolUpdated(context, pid, bundleID, pool, static_cast<int>(eligible.size()),
                                   static_cast<int>(listed.size()));

    // Registrations of windows that left the list; a failed capture proves nothing.
    if (!cgSnapshot.captureFailed && tracking->observer) {
        const WindowNumberSet seated(newOrder.begin(), newOrder.end());
        const auto keeps = [&](platform::WindowNumber n) {
            return cgSnapshot.allWindowIDs.contains(n) || seated.contains(n) || axWindowNumbers.contains(n);
        };
        std::vector<std::pair<platform::WindowNumber, std::uint64_t>> removed;
        for (const auto& removal : tracking->observer->forgetWindows(keeps))
            removed.emplace_back(removal.windowNumber, removal.instanceID.value_or(0));
        diagnostics_.registrationsLeftCG(context, pid, bundleID, std::move(removed));
    }

    auto& stored = tracking->entry;
    stored.windowOrder = std::move(newOrder);
    stored.windowsByID = std::move(newSeats);
    stored.shadowTabWindowNumbers = pool.pool;
    const bool changed = seatListFingerprint(stored) != fingerprintBefore;
    if (!app.windowOrder.empty() && stored.windowOrder.empty())
        startEvictionWatch(pid);

    ReconcileGateState gate;
    gate.lastWindowNumbers = listed;
    gate.lastFullReadUptime = services_.clock.uptime();
    gate.lastRoundChanged = changed || pool.changed();
    for (const auto number : stored.windowOrder) {
        if (cgSnapshot.onScreenWindowIDs.contains(number))
            gate.lastSeatOnScreenIDs.insert(number);
    }
    tracking->gate = std::move(gate);
    return changed;
}

} // namespace wrenfold
