#pragma once

#include "diagnostics/RawValueEnum.h"

// The closed sets of strings the window-inventory log writes. Every value is written as its raw string,
// which equals the case name unless noted.

namespace wrenfold {

// What started a reconcile read.
enum class InventoryReconcileSource {
    seed,
    initialEnumeration,
    windowCreated,
    windowDestroyed,
    focusChanged,
    titleChanged,
    frontmostPoll,
    periodicReconcile,
    absenceProbe,
};

// Whether an Accessibility window read succeeded; also the read result of an admission probe.
enum class InventoryAXReadOutcomeKind { success, unread };
using InventoryAdmissionProbeReadResult = InventoryAXReadOutcomeKind;

// Whether a read ran under an Accessibility messaging time-out.
enum class InventoryReconcileReadMode { timed, untimed };
using InventoryAdmissionReadMode = InventoryReconcileReadMode;

enum class InventoryAdmissionProbeSource { seed, scan };

enum class InventoryAdmissionProbeVerdict {
    admit,
    admitFinderPersistent,
    skipUnread,
    skipNoEligible,
    skipNotRegular,
    skipTerminated,
    skipAlreadyTracked,
    skipIdentityMismatch,
    skipProcessUnavailable,
};

enum class InventorySeatCreationReason {
    firstSeat,
    tearOut,
    minimizedFoldMiss,
    offscreenNonMinimized,
    visibleUnclaimed
};

// Why a seat was released; the issue log carries the same set.
enum class InventorySeatReleasedReason {
    processGone,
    leftCGList,
    absentBeyondGrace,
    phantomHealed,
    mergedIntoTabbedWindow,
    hiddenWithoutDestroy,
};

enum class InventoryShadowPoolStatus { initialized, changed, updateSkipped, resumed };

// The "event" member of a window-subscription payload.
enum class InventoryWindowSubscriptionEvent { attempt, destroyNotified, leftCG };

enum class WindowSubscriptionAttemptKind { initial, renewal, retry };

enum class WindowSubscriptionStop { completed, timeoutSkippedRest, retryTimeLimit, dead };

// The window notifications a subscription attempt registers: the keys of its "results".
enum class WindowSubscriptionNotification { destroyed, miniaturized, deminiaturized, titleChanged };

// Why the tracker holds a phantom seat instead of releasing it.
enum class PhantomSeatHoldReason {
    everSeenVisible,
    absenceGraceNotElapsed,
    cgMissing,
    noEligibleWindows,
    noAXPresentSibling
};

// The state of an absent seat's window element.
enum class InventoryAbsenceProbeElement { alive, dead, unknown };

// How an absent window's Spaces relate to the Spaces shown.
enum class InventoryAbsenceSpaceClass { unknown, none, onlyCurrent, includesNonCurrent };

// An absence probe's conclusion. Raw values carry a "notHidden:" or "discarded:" prefix where named so.
enum class InventoryAbsenceProbeVerdict {
    release,
    markFirst,
    holdMark,
    notHiddenEvidenceMismatch,
    notHiddenElementAlive,
    notHiddenElementUnknown,
    notHiddenSpaceUnknown,
    notHiddenOnNonCurrentSpace,
    discardedStaleToken,
    discardedSkipped,
};

// How the strip-order store chose a position for a chip it had no memory of.
enum class InventoryOrderPlacementReason { sameAppSibling, headPreferred, stableKeptRank, tail };

template <> struct RawValues<InventoryReconcileSource> {
    static constexpr RawValueTable<InventoryReconcileSource, 9> table{
        {"seed", "initialEnumeration", "windowCreated", "windowDestroyed", "focusChanged", "titleChanged",
         "frontmostPoll", "periodicReconcile", "absenceProbe"}};
};
template <> struct RawValues<InventoryAXReadOutcomeKind> {
    static constexpr RawValueTable<InventoryAXReadOutcomeKind, 2> table{{"success", "unread"}};
};
template <> struct RawValues<InventoryReconcileReadMode> {
    static constexpr RawValueTable<InventoryReconcileReadMode, 2> table{{"timed", "untimed"}};
};
template <> struct RawValues<InventoryAdmissionProbeSource> {
    static constexpr RawValueTable<InventoryAdmissionProbeSource, 2> table{{"seed", "scan"}};
};
template <> struct RawValues<InventoryAdmissionProbeVerdict> {
    static constexpr RawValueTable<InventoryAdmissionProbeVerdict, 9> table{
        {"admit", "admitFinderPersistent", "skipUnread", "skipNoEligible", "skipNotRegular", "skipTerminated",
         "skipAlreadyTracked", "skipIdentityMismatch", "skipProcessUnavailable"}};
};
template <> struct RawValues<InventorySeatCreationReason> {
    static constexpr RawValueTable<InventorySeatCreationReason, 5> table{
        {"firstSeat", "tearOut", "minimizedFoldMiss", "offscreenNonMinimized", "visibleUnclaimed"}};
};
template <> struct RawValues<InventorySeatReleasedReason> {
    static constexpr RawValueTable<InventorySeatReleasedReason, 6> table{
        {"processGone", "leftCGList", "absentBeyondGrace", "phantomHealed", "mergedIntoTabbedWindow",
         "hiddenWithoutDestroy"}};
};
template <> struct RawValues<InventoryShadowPoolStatus> {
    static constexpr RawValueTable<InventoryShadowPoolStatus, 4> table{
        {"initialized", "changed", "updateSkipped", "resumed"}};
};
template <> struct RawValues<InventoryWindowSubscriptionEvent> {
    static constexpr RawValueTable<InventoryWindowSubscriptionEvent, 3> table{
        {"attempt", "destroyNotified", "leftCG"}};
};
template <> struct RawValues<WindowSubscriptionAttemptKind> {
    static constexpr RawValueTable<WindowSubscriptionAttemptKind, 3> table{{"initial", "renewal", "retry"}};
};
template <> struct RawValues<WindowSubscriptionStop> {
    static constexpr RawValueTable<WindowSubscriptionStop, 4> table{
        {"completed", "timeoutSkippedRest", "retryTimeLimit", "dead"}};
};
template <> struct RawValues<WindowSubscriptionNotification> {
    static constexpr RawValueTable<WindowSubscriptionNotification, 4> table{
        {"destroyed", "miniaturized", "deminiaturized", "titleChanged"}};
};
template <> struct RawValues<PhantomSeatHoldReason> {
    static constexpr RawValueTable<PhantomSeatHoldReason, 5> table{
        {"everSeenVisible", "absenceGraceNotElapsed", "cgMissing", "noEligibleWindows",
         "noAXPresentSibling"}};
};
template <> struct RawValues<InventoryAbsenceProbeElement> {
    static constexpr RawValueTable<InventoryAbsenceProbeElement, 3> table{{"alive", "dead", "unknown"}};
};
template <> struct RawValues<InventoryAbsenceSpaceClass> {
    static constexpr RawValueTable<InventoryAbsenceSpaceClass, 4> table{
        {"unknown", "none", "onlyCurrent", "includesNonCurrent"}};
};
template <> struct RawValues<InventoryAbsenceProbeVerdict> {
    static constexpr RawValueTable<InventoryAbsenceProbeVerdict, 10> table{
        {"release", "markFirst", "holdMark", "notHidden:evidenceMismatch", "notHidden:elementAlive",
         "notHidden:elementUnknown", "notHidden:spaceUnknown", "notHidden:onNonCurrentSpace",
         "discarded:staleToken", "discarded:skipped"}};
};
template <> struct RawValues<InventoryOrderPlacementReason> {
    static constexpr RawValueTable<InventoryOrderPlacementReason, 4> table{
        {"sameAppSibling", "headPreferred", "stableKeptRank", "tail"}};
};

} // namespace wrenfold
