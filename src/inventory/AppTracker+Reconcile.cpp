#include "accessibility/AXElementCache.h"
#include "accessibility/AppWindowObserver.h"
#include "diagnostics/InventoryIssues.h"
#include "diagnostics/InventorySeatEvents.h"
#include "diagnostics/IssueLog.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "inventory/AppTracker.h"
#include "inventory/FrameKey.h"
#include "inventory/PhantomSeatDecision.h"
#include "inventory/TabFoldDecision.h"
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
        text += std::to_string(number) + ":" + (seat ? seat->token : "") + ":" + (seat ? seat->title : "") + ":" +
                (seat && seat->isMinimized ? "1" : "0") + ":" + (seat && seat->isFocused ? "1" : "0") + ":" +
                (seat && seat->displayUUID ? *seat->displayUUID : "");
    }
    return text;
}

bool AppTracker::wasDestroyedRecently(std::uint32_t cgWindowID) const {
    const auto it = destroyedCGIDs_.find(cgWindowID);
    return it != destroyedCGIDs_.end() && now().timeIntervalSince(it->second) <= kDestroyedRecently;
}

WindowEntry AppTracker::makeWindowEntry(const std::string& token, const AXWindowSnapshot& window,
                                        const std::optional<std::string>& previousTitle, const WindowEntry* previous,
                                        const WindowNumberSet& allWindowIDs,
                                        const std::map<std::string, platform::Date>& creationDates,
                                        platform::Date at) const {
    WindowEntry entry;
    entry.cgWindowID = *window.cgWindowID;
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
        for (const auto former : previous->formerCgIDs) {
            if (former != entry.cgWindowID && allWindowIDs.contains(former))
                entry.formerCgIDs.insert(former);
        }
        entry.displayUUID = previous->displayUUID;
        entry.displayUUIDHoldUntil = previous->displayUUIDHoldUntil;
    }
    const auto created = creationDates.find(token);
    entry.createdAt = created != creationDates.end() ? created->second : at;
    return entry;
}

void AppTracker::logSeatReleased(const AppEntry& app, const WindowEntry& seat, InventorySeatReleasedReason reason,
                                 const std::optional<InventoryReconcileContext>& context) {
    if (!isLoggingInventory())
        return;
    const InventorySeatReleaseSnapshot release{
        .pid = app.pid,
        .bundleID = app.bundleIdentifier,
        .appHidden = app.isHidden,
        .seats = {{seat.token, seat.cgWindowID, seat.isMinimized, seat.isFocused, seat.everSeenVisible, seat.bounds}}};
    for (auto& payload : release.payloads(reason, context))
        services_.inventoryLog.record(std::move(payload), now());
}

void AppTracker::subscribeSeatWindow(platform::Pid pid, const platform::AXElement& element, std::uint32_t cgWindowID,
                                     const std::optional<InventoryReconcileContext>& context) {
    const auto observer = observers_.find(pid);
    if (observer == observers_.end())
        return;
    const auto answer = observer->second->subscribeWindow(element, cgWindowID);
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
    const auto appIt = apps_.find(pid);
    if (appIt == apps_.end())
        return false;
    const AppEntry app = appIt->second;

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
        outcome = read ? InventoryAXReadOutcome{InventoryAXReadOutcomeKind::success, static_cast<int>(read->size()),
                                                std::nullopt}
                       : InventoryAXReadOutcome{InventoryAXReadOutcomeKind::unread, 0, platform::code(read.error())};
    }
    std::vector<const AXWindowSnapshot*> eligible;
    for (const auto& window : eligibleSnapshots)
        eligible.push_back(&window);
    const bool unread = outcome.kind == InventoryAXReadOutcomeKind::unread;

    services_.issueLog.record(
        issueUnreadStreaks_[pid].note(source, readMode == InventoryReconcileReadMode::timed, unread),
        app.bundleIdentifier, now);
    if (unread) {
        if (isLoggingInventory()) {
            services_.inventoryLog.record(InventoryReconcileUnreadPayload{.pid = pid,
                                                                          .bundleID = app.bundleIdentifier,
                                                                          .source = source,
                                                                          .readMode = readMode,
                                                                          .usedPreloadedAX = usedPreloaded,
                                                                          .errorCode = outcome.errorCode},
                                          now);
        }
        if (const auto gate = gateStates_.find(pid); gate != gateStates_.end())
            gate->second.lastReadWasUnread = true;
        return false;
    }

    std::optional<InventoryReconcileContext> context;
    if (isLoggingInventory()) {
        context.emplace();
        context->roundID = ++nextInventoryRoundID_;
        context->appReconcileOrdinal = ++reconcileOrdinalsByPID_[pid];
        context->source = source;
        context->usedPreloadedAX = usedPreloaded;
        context->axReadOutcome = outcome;
        if (const auto last = lastReconcileAtByPID_.find(pid); last != lastReconcileAtByPID_.end())
            context->gapMs = nonNegativeMilliseconds(now.timeIntervalSince(last->second));
        lastReconcileAtByPID_.insert_or_assign(pid, now);
    }

    std::map<std::uint32_t, const AXWindowSnapshot*> axWindows;
    for (const auto* window : eligible) {
        if (window->cgWindowID)
            axWindows.insert_or_assign(*window->cgWindowID, window);
    }
    if (elementCacheEnabled_) {
        for (const auto& [number, window] : axWindows)
            services_.elementCache.store(window->element, pid, number);
        services_.elementCache.prune(pid, cgSnapshot.allWindowIDs);
    }

    const auto fingerprintBefore = seatListFingerprint(app);
    std::map<std::string, platform::Date> creationDates;
    for (const auto& [number, seat] : app.windowsByID)
        creationDates.emplace(seat.token, seat.createdAt);
    const auto presentSiblings = std::ranges::count_if(app.windowOrder, [&](std::uint32_t n) {
        return app.windowsByID.contains(n) && axWindows.contains(n);
    });
    std::set<std::uint32_t> seatNumbersBefore;
    for (const auto& [number, seat] : app.windowsByID)
        seatNumbersBefore.insert(number);

    const auto readWindowIDs = preloaded ? preloaded->readWindowIDs : std::nullopt;
    const auto evidenceFor = [&](std::uint32_t number) -> const AbsentSeatProbeEvidence* {
        if (!preloaded)
            return nullptr;
        const auto it = preloaded->absenceEvidence.find(number);
        return it == preloaded->absenceEvidence.end() ? nullptr : &it->second;
    };

    std::set<std::uint32_t> claimed;
    std::vector<std::uint32_t> newOrder;
    std::map<std::uint32_t, WindowEntry> newSeats;
    std::vector<ReleasedSeat> released;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mergePairs;

    const auto place = [&](WindowEntry seat, const platform::AXElement* element) {
        const auto number = seat.cgWindowID;
        newOrder.push_back(number);
        claimed.insert(number);
        newSeats.insert_or_assign(number, std::move(seat));
        if (element)
            subscribeSeatWindow(pid, *element, number, context);
    };
    const auto keep = [&](WindowEntry seat) {
        newOrder.push_back(seat.cgWindowID);
        newSeats.insert_or_assign(seat.cgWindowID, std::move(seat));
    };
    const auto endAbsence = [&](WindowEntry& seat) {
        if (context && seat.absenceEpisodeID)
            heldLogDeduplicator_.forget(pid, seat.token, *seat.absenceEpisodeID);
        seat.minAbsentSince.reset();
        seat.absenceEpisodeID.reset();
    };
    // The first unclaimed eligible window at the seat's frame that `accept` allows.
    const auto windowAtFrame = [&](const std::string& key, auto accept) -> const AXWindowSnapshot* {
        for (const auto* window : eligible) {
            if (window->cgWindowID && !claimed.contains(*window->cgWindowID) && accept(*window->cgWindowID) &&
                frameKey(pid, window->bounds) == key)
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

        if (const auto present = axWindows.find(number); present != axWindows.end() && !claimed.contains(number)) {
            const auto& window = *present->second;
            endAbsence(seat);
            const bool holdActive = seat.displayUUIDHoldUntil && *seat.displayUUIDHoldUntil > now;
            const auto windowKey = frameKey(pid, window.bounds);
            if (seatKey && (!windowKey || *windowKey != *seatKey) && !holdActive) {
                // The seat's frame now belongs to another window: the chip follows the frame.
                if (const auto* moved = windowAtFrame(*seatKey, [&](std::uint32_t n) { return n != number; })) {
                    place(makeWindowEntry(seat.token, *moved, std::nullopt, &seat, cgSnapshot.allWindowIDs,
                                          creationDates, now),
                          &moved->element);
                    continue;
                }
            }
            place(makeWindowEntry(seat.token, window, seat.title, &seat, cgSnapshot.allWindowIDs, creationDates, now),
                  &window.element);
            continue;
        }

        if (seatKey && std::ranges::count_if(app.orderedSeats(), [&](const WindowEntry* other) {
                           return frameKey(pid, other->bounds) == seatKey;
                       }) == 1) {
            if (const auto* moved =
                    windowAtFrame(*seatKey, [&](std::uint32_t n) { return !seatNumbersBefore.contains(n); })) {
                endAbsence(seat);
                if (!wasDestroyedRecently(number))
                    seat.formerCgIDs.insert(number);
                place(makeWindowEntry(seat.token, *moved, std::nullopt, &seat, cgSnapshot.allWindowIDs, creationDates,
                                      now),
                      &moved->element);
                continue;
            }
        }

        if (!cgSnapshot.allWindowIDs.contains(number) || wasDestroyedRecently(number)) {
            released.push_back({seat, InventorySeatReleasedReason::leftCGList});
            continue;
        }

        // Listed by the window server, not reported by Accessibility.
        std::erase_if(seat.formerCgIDs, [&](std::uint32_t n) { return !cgSnapshot.allWindowIDs.contains(n); });
        if (seat.isMinimized || app.isHidden) {
            ensureAbsenceEpisode(seat.minAbsentSince, seat.absenceEpisodeID, now);
            const auto absentFor = now.timeIntervalSince(*seat.minAbsentSince);
            const auto decision = PhantomSeatDecision::evaluate(seat.everSeenVisible, true, !eligible.empty(),
                                                                presentSiblings, absentFor, kPhantomGrace);
            if (decision.release) {
                if (context)
                    heldLogDeduplicator_.forget(pid, seat.token, *seat.absenceEpisodeID);
                released.push_back({seat, InventorySeatReleasedReason::phantomHealed});
                continue;
            }
            if (context && absentFor >= kPhantomGrace &&
                heldLogDeduplicator_.shouldRecord(pid, seat.token, *seat.absenceEpisodeID, decision.holdReasons)) {
                services_.inventoryLog.record(
                    InventoryPhantomHeldPayload{.context = *context,
                                                .pid = pid,
                                                .bundleID = app.bundleIdentifier,
                                                .seatToken = seat.token,
                                                .activeCgID = number,
                                                .absenceEpisodeID = *seat.absenceEpisodeID,
                                                .holdReasons = decision.holdReasons,
                                                .appHidden = app.isHidden,
                                                .everSeenVisible = seat.everSeenVisible,
                                                .absentForMs = nonNegativeMilliseconds(absentFor),
                                                .eligibleWindowCount = static_cast<int>(eligible.size()),
                                                .axPresentSiblingCount = static_cast<int>(presentSiblings),
                                                .bounds = InventoryLogRect::from(seat.bounds)},
                    now);
            }
            seat.isFocused = false;
            seat.absentProbe.reset();
            keep(std::move(seat));
            continue;
        }
        std::vector<TabMergeDecision::AXPresentSeat> presentSeats;
        for (const auto* other : app.orderedSeats()) {
            if (const auto it = axWindows.find(other->cgWindowID); other->cgWindowID != number && it != axWindows.end())
                presentSeats.push_back({other->cgWindowID, it->second->bounds, it->second->isMinimized});
        }
        const auto cgBounds = cgSnapshot.boundsByWindowID.find(number);
        const auto merge = TabMergeDecision::evaluate(
            cgSnapshot.onScreenWindowIDs.contains(number),
            cgBounds == cgSnapshot.boundsByWindowID.end() ? std::nullopt : std::optional(cgBounds->second),
            seat.bounds, presentSeats, pid);
        if (merge.kind == TabMergeDecision::Verdict::Kind::merge) {
            released.push_back({seat, InventorySeatReleasedReason::mergedIntoTabbedWindow});
            if (merge.owner)
                mergePairs.emplace_back(number, *merge.owner);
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

    for (const auto& [absorbed, owner] : mergePairs) {
        if (const auto it = newSeats.find(owner); it != newSeats.end())
            it->second.formerCgIDs.insert(absorbed);
    }

    std::vector<TabFoldDecision::PlacedSeat> placed;
    for (const auto number : newOrder) {
        const auto& seat = newSeats.at(number);
        placed.push_back({number, seat.bounds, seat.isMinimized, seat.formerCgIDs});
    }
    for (const auto* window : eligible) {
        if (!window->cgWindowID || claimed.contains(*window->cgWindowID) || newSeats.contains(*window->cgWindowID))
            continue;
        const auto number = *window->cgWindowID;
        const auto fold = TabFoldDecision::evaluate(number, window->bounds, window->isMinimized,
                                                    cgSnapshot.onScreenWindowIDs.contains(number),
                                                    app.shadowTabCgIDs.contains(number), placed, pid);
        if (fold.folds()) {
            claimed.insert(number);
            if (fold.owner) {
                if (const auto owner = newSeats.find(*fold.owner); owner != newSeats.end())
                    owner->second.formerCgIDs.insert(number);
            }
            continue;
        }
        if (window->isMinimized && !placed.empty())
            services_.issueLog.record(tabFoldSplitIssue(), app.bundleIdentifier, now);
        const auto token = "tabgrp-" + std::to_string(pid) + "-s" + std::to_string(++nextSeatSerial_);
        auto seat = makeWindowEntry(token, *window, std::nullopt, nullptr, cgSnapshot.allWindowIDs, creationDates, now);
        placed.push_back({number, seat.bounds, seat.isMinimized, seat.formerCgIDs});
        place(std::move(seat), &window->element);
    }

    for (const auto& [seat, reason] : released) {
        logSeatReleased(app, seat, reason, context);
        services_.issueLog.record(
            seatReleasedEarlyIssue(seat.createdAt, reason, wasDestroyedRecently(seat.cgWindowID), now),
            app.bundleIdentifier, now);
    }

    // Listed windows of the application that no seat stands for: tabs behind a seat.
    std::set<std::uint32_t> shadowPool;
    for (const auto number : cgSnapshot.windowIDs(pid)) {
        if (!newSeats.contains(number))
            shadowPool.insert(number);
    }

    auto& stored = apps_.at(pid);
    stored.windowOrder = std::move(newOrder);
    stored.windowsByID = std::move(newSeats);
    stored.shadowTabCgIDs = std::move(shadowPool);
    const bool changed = seatListFingerprint(stored) != fingerprintBefore;
    if (!app.windowOrder.empty() && stored.windowOrder.empty())
        startEvictionWatch(pid);

    ReconcileGateState gate;
    gate.lastCGIDs = cgSnapshot.windowIDs(pid);
    gate.lastFullReadUptime = services_.clock.uptime();
    gate.lastRoundChanged = changed || stored.shadowTabCgIDs != app.shadowTabCgIDs;
    for (const auto number : stored.windowOrder) {
        if (cgSnapshot.onScreenWindowIDs.contains(number))
            gate.lastSeatOnScreenIDs.insert(number);
    }
    gateStates_.insert_or_assign(pid, std::move(gate));
    return changed;
}

} // namespace wrenfold
