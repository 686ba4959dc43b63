#pragma once

#include "diagnostics/InventoryLogRecords.h"
#include "platform/WindowNumber.h"

#include <map>

// The payloads of the window-inventory log's probe, subscription and order events. Keys equal the field
// names; optional fields are left out when empty.

namespace wrenfold {

// One application probed for admission into the inventory.
struct InventoryAdmissionProbePayload {
    static constexpr std::string_view kEventName = "admissionProbe";
    InventoryAdmissionProbeSource source = InventoryAdmissionProbeSource::scan;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::optional<std::int64_t> processStartTimeSec;
    std::optional<std::int32_t> processStartTimeUsec;
    InventoryAdmissionReadMode readMode = InventoryAdmissionReadMode::timed;
    // Only for a timed read.
    std::optional<int> messagingTimeoutMs;
    int maxAttempts = 1;
    InventoryAdmissionProbeReadResult readResult = InventoryAdmissionProbeReadResult::success;
    std::optional<std::int32_t> errorCode;
    std::optional<int> rawWindowCount;
    std::optional<int> eligibleWindowCount;
    InventoryAdmissionProbeVerdict verdict = InventoryAdmissionProbeVerdict::admit;
    bool operator==(const InventoryAdmissionProbePayload&) const = default;
};

// The result of probing an absent seat's window, applied during a reconcile (with its context) or
// discarded (without).
struct InventoryAbsenceProbePayload {
    static constexpr std::string_view kEventName = "absenceProbe";
    std::optional<InventoryReconcileContext> context;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::string seatToken;
    platform::WindowNumber windowNumber = 0;
    std::uint64_t instanceID = 0;
    InventoryAbsenceProbeElement element = InventoryAbsenceProbeElement::unknown;
    std::optional<bool> elementMinimized;
    std::optional<std::int32_t> elementErrorCode;
    std::optional<std::vector<std::int64_t>> windowSpaceIDs;
    // Written ascending.
    std::optional<std::vector<std::int64_t>> currentSpaceIDs;
    InventoryAbsenceSpaceClass spaceClass = InventoryAbsenceSpaceClass::unknown;
    InventoryAbsenceProbeVerdict verdict = InventoryAbsenceProbeVerdict::holdMark;
    int probeCount = 0;
    std::optional<std::int64_t> firstHiddenAgeMs;
    bool operator==(const InventoryAbsenceProbePayload&) const = default;
};

// One step in the life of a window's notification subscription. The attempt-only fields stay empty for
// the other events.
struct InventoryWindowSubscriptionPayload {
    static constexpr std::string_view kEventName = "windowSubscription";
    InventoryWindowSubscriptionEvent event = InventoryWindowSubscriptionEvent::attempt;
    std::optional<InventoryReconcileContext> context;
    std::optional<std::uint64_t> flushID;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    platform::WindowNumber windowNumber = 0;
    std::optional<std::uint64_t> instanceID;
    std::optional<std::uint64_t> previousInstanceID;
    std::optional<WindowSubscriptionAttemptKind> kind;
    // The Accessibility error of registering each notification (0 for success).
    std::optional<std::map<WindowSubscriptionNotification, std::int32_t>> results;
    std::optional<WindowSubscriptionStop> stop;
    std::optional<bool> covered;
    // Milliseconds; written rounded to one decimal, halves away from zero.
    std::optional<double> durationMs;
    std::optional<bool> removedCurrent;
    bool operator==(const InventoryWindowSubscriptionPayload&) const = default;
};

struct InventorySubscriptionRetryCandidateEntry {
    std::int32_t pid = 0;
    platform::WindowNumber windowNumber = 0;
    bool operator==(const InventorySubscriptionRetryCandidateEntry&) const = default;
};

// One flush of the tracker's pending subscription retries. The executed fields are absent together.
struct InventorySubscriptionRetryFlushPayload {
    static constexpr std::string_view kEventName = "subscriptionRetryFlush";
    std::uint64_t flushID = 0;
    std::vector<InventorySubscriptionRetryCandidateEntry> candidates;
    int skippedInvalid = 0;
    std::optional<std::int32_t> executedPID;
    std::optional<platform::WindowNumber> executedWindowNumber;
    std::optional<double> durationMs;
    bool operator==(const InventorySubscriptionRetryFlushPayload&) const = default;
};

// The strip-order store's projection of the live order changed.
struct InventoryOrderProjectionChangedPayload {
    static constexpr std::string_view kEventName = "orderProjectionChanged";
    std::vector<std::string> previousLiveIDs;
    std::vector<std::string> currentLiveIDs;
    std::vector<std::string> absorbedMessagingMainIDs;
    std::vector<std::string> visibleMessagingBundleIDs;
    std::vector<std::string> drawerBundleIDs;
    std::map<std::string, std::string> appKeyByChipID;
    bool operator==(const InventoryOrderProjectionChangedPayload&) const = default;
};

// The store forgets the remembered position of a chip that has been absent.
struct InventoryOrderMemoryDroppedPayload {
    static constexpr std::string_view kEventName = "orderMemoryDropped";
    std::string chipID;
    std::optional<std::string> appKey;
    // -1 when the chip was not in the live order.
    int previousIndex = -1;
    std::int64_t absentForMs = 0;
    bool operator==(const InventoryOrderMemoryDroppedPayload&) const = default;
};

// The store places a chip that had no remembered position.
struct InventoryOrderChipPlacedPayload {
    static constexpr std::string_view kEventName = "orderChipPlaced";
    std::string chipID;
    std::optional<std::string> appKey;
    int index = 0;
    InventoryOrderPlacementReason reason = InventoryOrderPlacementReason::tail;
    bool operator==(const InventoryOrderChipPlacedPayload&) const = default;
};

void to_json(nlohmann::json& json, const InventoryAdmissionProbePayload& payload);
void to_json(nlohmann::json& json, const InventoryAbsenceProbePayload& payload);
void to_json(nlohmann::json& json, const InventoryWindowSubscriptionPayload& payload);
void to_json(nlohmann::json& json, const InventorySubscriptionRetryCandidateEntry& entry);
void to_json(nlohmann::json& json, const InventorySubscriptionRetryFlushPayload& payload);
void to_json(nlohmann::json& json, const InventoryOrderProjectionChangedPayload& payload);
void to_json(nlohmann::json& json, const InventoryOrderMemoryDroppedPayload& payload);
void to_json(nlohmann::json& json, const InventoryOrderChipPlacedPayload& payload);

} // namespace wrenfold
