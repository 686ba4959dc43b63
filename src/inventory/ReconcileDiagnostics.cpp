#include "inventory/ReconcileDiagnostics.h"

#include "diagnostics/InventoryIssues.h"
#include "diagnostics/IssueLog.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "diagnostics/WindowInventoryLogEvent.h"
#include "inventory/PhantomSeatDecision.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

namespace {

std::vector<platform::WindowNumber> ascending(const WindowNumberSet& numbers) {
    return {numbers.begin(), numbers.end()};
}

std::string titleText(const AXWindowSnapshot& window) {
    return window.titleRead.text().value_or(std::string());
}

} // namespace

ReconcileDiagnostics::Sinks
ReconcileDiagnostics::Sinks::of(WindowInventoryAnomalyLog& inventoryLog, IssueLog& issueLog,
                                std::function<void(const std::string&)> printLine) {
    return {
        [&inventoryLog](WindowInventoryLogEvent event, platform::Date at) {
            inventoryLog.record(std::move(event), at);
        },
        [&issueLog](const std::optional<IssueOccurrence>& occurrence,
                    const std::optional<std::string>& bundleID,
                    platform::Date at) { issueLog.record(occurrence, bundleID, at); },
        std::move(printLine),
    };
}

ReconcileDiagnostics::ReconcileDiagnostics(bool inventoryLogEnabled, Sinks sinks,
                                           const platform::Clock& clock)
    : enabled_(inventoryLogEnabled), sinks_(std::move(sinks)), clock_(clock) {}

void ReconcileDiagnostics::record(WindowInventoryLogEvent event) {
    sinks_.recordEvent(std::move(event), clock_.now());
}

void ReconcileDiagnostics::issue(const std::optional<IssueOccurrence>& occurrence,
                                 const std::optional<std::string>& bundleID, platform::Date now) {
    if (occurrence)
        sinks_.recordIssue(occurrence, bundleID, now);
}

std::optional<InventoryReconcileContext>
ReconcileDiagnostics::beginRound(platform::Pid pid, InventoryReconcileSource source, bool usedPreloadedAX,
                                 const InventoryAXReadOutcome& outcome, platform::Date now) {
    if (!enabled_)
        return std::nullopt;
    return rounds_.next(pid, source, usedPreloadedAX, outcome, now);
}

void ReconcileDiagnostics::noteRead(platform::Pid pid, const std::optional<std::string>& bundleID,
                                    InventoryReconcileSource source,
                                    std::optional<InventoryReconcileReadMode> readMode, bool usedPreloadedAX,
                                    const InventoryAXReadOutcome& outcome, platform::Date now) {
    const bool unread = outcome.kind == InventoryAXReadOutcomeKind::unread;
    const auto mode = readMode.value_or(InventoryReconcileReadMode::untimed);
    if (unread) {
        record(InventoryReconcileUnreadPayload{
            .pid = pid,
            .bundleID = bundleID,
            .source = source,
            .readMode = mode,
            .usedPreloadedAX = usedPreloadedAX,
            .errorCode = outcome.errorCode.value_or(InventoryReconcileUnreadPayload::kGenericFailure),
        });
    }
    // A read resets the streak to where a process without one starts, so only streaks under way are kept: at
    // rest the table is empty and a read looks nothing up.
    if (!unread) {
        unreadStreaks_.erase(pid);
        return;
    }
    issue(unreadStreaks_[pid].note(source, mode == InventoryReconcileReadMode::timed, unread), bundleID, now);
}

void ReconcileDiagnostics::titleHeld(const std::optional<InventoryReconcileContext>& context,
                                     platform::Pid pid, const std::optional<std::string>& bundleID,
                                     const std::string& seatToken, platform::WindowNumber activeWindowNumber,
                                     std::int32_t errorCode) {
    if (!context)
        return;
    record(InventoryTitleHeldPayload{*context, pid, bundleID, seatToken, activeWindowNumber, errorCode});
}

void ReconcileDiagnostics::phantomHeld(const std::optional<InventoryReconcileContext>& context,
                                       const HeldPhantom& phantom) {
    // Written so that a NaN absence is never logged.
    if (!context || !(phantom.absentFor >= PhantomSeatDecision::kGrace) || !phantom.absenceEpisodeID)
        return;
    if (!heldLogDeduplicator_.shouldRecord(phantom.pid, phantom.seatToken, *phantom.absenceEpisodeID,
                                           phantom.holdReasons)) {
        return;
    }
    InventoryPhantomHeldPayload payload;
    payload.context = *context;
    payload.pid = phantom.pid;
    payload.bundleID = phantom.bundleID;
    payload.seatToken = phantom.seatToken;
    payload.activeWindowNumber = phantom.activeWindowNumber;
    payload.absenceEpisodeID = *phantom.absenceEpisodeID;
    payload.holdReasons = phantom.holdReasons;
    payload.appHidden = phantom.appHidden;
    payload.everSeenVisible = phantom.everSeenVisible;
    payload.absentForMs = roundedMilliseconds(phantom.absentFor);
    payload.thresholdMs = roundedMilliseconds(PhantomSeatDecision::kGrace);
    payload.eligibleWindowCount = phantom.eligibleWindowCount;
    payload.axPresentSiblingCount = phantom.axPresentSiblingCount;
    payload.bounds = InventoryLogRect::from(phantom.bounds);
    record(std::move(payload));
}

void ReconcileDiagnostics::forgetHeldPhantom(platform::Pid pid, const std::string& seatToken,
                                             const std::optional<std::string>& absenceEpisodeID) {
    if (enabled_ && absenceEpisodeID)
        heldLogDeduplicator_.forget(pid, seatToken, *absenceEpisodeID);
}

void ReconcileDiagnostics::seatCreated(const std::optional<InventoryReconcileContext>& context,
                                       InventoryReconcileSource source, const SeatCreation& creation,
                                       const RoundWindows& round,
                                       const std::vector<InventoryRelatedSeat>& existingSeats,
                                       platform::Date now) {
    issue(seatCreatedBySweepIssue(source), creation.bundleID, now);
    if (!context)
        return;
    const auto& window = creation.window;
    const platform::WindowNumber number = window.windowNumber.value_or(0);
    const bool onScreen = round.onScreen.contains(number);

    InventorySeatCreatedPayload payload;
    payload.context = *context;
    payload.pid = creation.pid;
    payload.bundleID = creation.bundleID;
    payload.seatToken = creation.seatToken;
    payload.activeWindowNumber = number;
    payload.creationReason =
        seatCreationReason(!creation.firstSeat, creation.tornOut, window.isMinimized, onScreen);
    payload.isMinimized = window.isMinimized;
    payload.isOnScreen = onScreen;
    payload.isFocused = window.isFocusedWindow;
    payload.appHidden = creation.appHidden;
    payload.bounds = InventoryLogRect::from(window.bounds);
    payload.candidateKnownShadow = round.shadowPoolBefore.contains(number);
    payload.eligibleWindowCount = static_cast<int>(round.eligible.size());
    WindowNumberSet eligibleNumbers;
    for (const auto& eligible : round.eligible) {
        if (eligible.isMinimized)
            ++payload.minimizedEligibleCount;
        if (!eligible.windowNumber)
            continue;
        eligibleNumbers.insert(*eligible.windowNumber);
        if (round.onScreen.contains(*eligible.windowNumber))
            ++payload.onScreenEligibleCount;
    }
    payload.cgWindowCount = static_cast<int>(round.listed.size());
    payload.eligibleWindowNumbers = ascending(eligibleNumbers);
    payload.windowNumbers = ascending(round.listed);
    payload.shadowPool = ascending(round.shadowPoolBefore);
    const InventoryCandidateWindow candidate{number, titleText(window), window.bounds};
    for (const auto& seat : existingSeats)
        payload.existingSeats.push_back(InventorySeatRelation::compare(seat, candidate));
    record(std::move(payload));
}

void ReconcileDiagnostics::tabFoldSplit(platform::Pid pid, const std::optional<std::string>& bundleID,
                                        const AXWindowSnapshot& window, const RoundWindows& round,
                                        const std::vector<TabFoldDecision::PlacedSeat>& placedSeats,
                                        platform::Date now) {
    const platform::WindowNumber number = window.windowNumber.value_or(0);
    sinks_.printLine(tabFoldSplitLine(pid, number, window.bounds, round.onScreen.contains(number),
                                      round.shadowPoolBefore.contains(number), round.shadowPoolBefore.size(),
                                      placedSeats));
    issue(tabFoldSplitIssue(), bundleID, now);
}

void ReconcileDiagnostics::phantomHealed(const std::optional<InventoryReconcileContext>& context,
                                         platform::Pid pid, const std::optional<std::string>& bundleID,
                                         const HealedPhantom& released, const PhantomHealOwner& owner,
                                         platform::Date now) {
    if (context) {
        InventoryPhantomHealedPayload payload;
        payload.context = *context;
        payload.pid = pid;
        payload.bundleID = bundleID;
        payload.releasedSeatToken = released.releasedSeatToken;
        payload.releasedActiveWindowNumber = released.releasedActiveWindowNumber;
        payload.absenceEpisodeID = released.absenceEpisodeID;
        if (owner.owner) {
            payload.ownerSeatToken = owner.owner->seatToken;
            payload.ownerActiveWindowNumber = owner.owner->activeWindowNumber;
        }
        payload.ownerCandidateCount = owner.candidateCount;
        record(std::move(payload));
    }
    const auto ownerNumber = owner.owner ? std::optional(owner.owner->activeWindowNumber)
                                         : std::optional<platform::WindowNumber>();
    sinks_.printLine(tabHealLine(pid, released.releasedActiveWindowNumber, ownerNumber));
    issue(IssueOccurrence{IssueKind::phantomHealed, {}}, bundleID, now);
}

void ReconcileDiagnostics::seatReleased(const std::optional<InventoryReconcileContext>& context,
                                        platform::Pid pid, const std::optional<std::string>& bundleID,
                                        bool appHidden, const ReleasedSeat& released, platform::Date now) {
    if (enabled_) {
        const InventorySeatReleaseSnapshot snapshot{pid, bundleID, appHidden, {released.seat}};
        for (auto& payload : snapshot.payloads(released.reason, context))
            record(std::move(payload));
    }
    const bool destroyedRecently =
        released.destroyedAt && now.timeIntervalSince(*released.destroyedAt) <= kDestroyEvidenceWindow;
    issue(seatReleasedEarlyIssue(released.createdAt, released.reason, destroyedRecently, now), bundleID, now);
}

void ReconcileDiagnostics::shadowPoolUpdated(const std::optional<InventoryReconcileContext>& context,
                                             platform::Pid pid, const std::optional<std::string>& bundleID,
                                             const ShadowPool::Update& update, int eligibleWindowCount,
                                             int cgWindowCount) {
    if (!context)
        return;
    std::optional<ShadowPoolDiagnosticState> state;
    if (const auto it = shadowPoolDiagnosticsByPID_.find(pid); it != shadowPoolDiagnosticsByPID_.end()) {
        state = it->second;
    }
    const auto previousRound = state ? state->lastSuccessfulRoundID : std::nullopt;
    const auto statuses = ShadowPoolDiagnosticState::advance(state, update, context->roundID);
    shadowPoolDiagnosticsByPID_[pid] = *state;
    for (const auto status : statuses) {
        InventoryShadowPoolPayload payload;
        payload.context = *context;
        payload.pid = pid;
        payload.bundleID = bundleID;
        payload.status = status;
        payload.previousSuccessfulRoundID = previousRound;
        payload.before = ascending(update.before);
        payload.after = ascending(update.pool);
        payload.eligibleWindowCount = eligibleWindowCount;
        payload.cgWindowCount = cgWindowCount;
        record(std::move(payload));
    }
}

void ReconcileDiagnostics::registrationsLeftCG(
    const std::optional<InventoryReconcileContext>& context, platform::Pid pid,
    const std::optional<std::string>& bundleID,
    std::vector<std::pair<platform::WindowNumber, std::uint64_t>> removed) {
    if (!context)
        return;
    std::ranges::sort(removed);
    for (const auto& [number, instanceID] : removed) {
        InventoryWindowSubscriptionPayload payload;
        payload.event = InventoryWindowSubscriptionEvent::leftCG;
        payload.context = *context;
        payload.pid = pid;
        payload.bundleID = bundleID;
        payload.windowNumber = number;
        payload.instanceID = instanceID;
        record(std::move(payload));
    }
}

void ReconcileDiagnostics::forgetProcess(platform::Pid pid) {
    rounds_.forget(pid);
    heldLogDeduplicator_.forgetProcess(pid);
    unreadStreaks_.erase(pid);
    shadowPoolDiagnosticsByPID_.erase(pid);
}

void ReconcileDiagnostics::stop() {
    rounds_.forgetApplications();
    heldLogDeduplicator_ = {};
    unreadStreaks_.clear();
    shadowPoolDiagnosticsByPID_.clear();
}

} // namespace wrenfold
