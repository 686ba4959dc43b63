#pragma once

#include "diagnostics/InventoryLogRecords.h"
#include "platform/Time.h"
#include "platform/WindowNumber.h"

#include <set>

// The payloads of the window-inventory log's session, seat and reconcile events. Keys equal the field
// names; optional fields are left out when empty.

namespace wrenfold {

struct InventorySessionStartPayload {
    static constexpr std::string_view kEventName = "sessionStart";
    std::optional<std::string> version;
    std::optional<std::string> build;
    std::int32_t processID = 0;
    std::string operatingSystem;
    bool operator==(const InventorySessionStartPayload&) const = default;
};

// A window no seat held got a new seat.
struct InventorySeatCreatedPayload {
    static constexpr std::string_view kEventName = "seatCreated";
    InventoryReconcileContext context;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::string seatToken;
    platform::WindowNumber activeWindowNumber = 0;
    InventorySeatCreationReason creationReason = InventorySeatCreationReason::firstSeat;
    bool isMinimized = false;
    bool isOnScreen = false;
    bool isFocused = false;
    bool appHidden = false;
    std::optional<InventoryLogRect> bounds;
    bool candidateKnownShadow = false;
    int eligibleWindowCount = 0;
    int minimizedEligibleCount = 0;
    int onScreenEligibleCount = 0;
    int cgWindowCount = 0;
    // Window-server numbers; written ascending.
    std::vector<platform::WindowNumber> eligibleWindowNumbers;
    std::vector<platform::WindowNumber> windowNumbers;
    std::vector<platform::WindowNumber> shadowPool;
    // In the application's window order.
    std::vector<InventorySeatRelation> existingSeats;
    bool operator==(const InventorySeatCreatedPayload&) const = default;
};

// A seat whose window is absent is held, with the reasons.
struct InventoryPhantomHeldPayload {
    static constexpr std::string_view kEventName = "phantomHeld";
    static constexpr std::int64_t kAbsenceGraceMs = 10000;
    InventoryReconcileContext context;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::string seatToken;
    platform::WindowNumber activeWindowNumber = 0;
    std::string absenceEpisodeID;
    // Written as raw names in ascending byte order.
    std::set<PhantomSeatHoldReason> holdReasons;
    bool appHidden = false;
    bool everSeenVisible = false;
    std::int64_t absentForMs = 0;
    std::int64_t thresholdMs = kAbsenceGraceMs;
    int eligibleWindowCount = 0;
    int axPresentSiblingCount = 0;
    std::optional<InventoryLogRect> bounds;
    bool operator==(const InventoryPhantomHeldPayload&) const = default;
};

// A phantom seat is released because its window merged into another window's tab group.
struct InventoryPhantomHealedPayload {
    static constexpr std::string_view kEventName = "phantomHealed";
    InventoryReconcileContext context;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::string releasedSeatToken;
    platform::WindowNumber releasedActiveWindowNumber = 0;
    std::string absenceEpisodeID;
    // Both absent when there is no single owner.
    std::optional<std::string> ownerSeatToken;
    std::optional<platform::WindowNumber> ownerActiveWindowNumber;
    int ownerCandidateCount = 0;
    bool operator==(const InventoryPhantomHealedPayload&) const = default;
};

// The application's shadow pool after a reconcile. "added" and "removed" are derived from the two pools.
struct InventoryShadowPoolPayload {
    static constexpr std::string_view kEventName = "shadowPoolState";
    InventoryReconcileContext context;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    InventoryShadowPoolStatus status = InventoryShadowPoolStatus::initialized;
    std::optional<std::uint64_t> previousSuccessfulRoundID;
    std::vector<platform::WindowNumber> before;
    std::vector<platform::WindowNumber> after;
    int eligibleWindowCount = 0;
    int cgWindowCount = 0;
    bool operator==(const InventoryShadowPoolPayload&) const = default;
};

struct InventorySeatReleasedPayload {
    static constexpr std::string_view kEventName = "seatReleased";
    InventorySeatReleasedReason reason = InventorySeatReleasedReason::processGone;
    // Absent when the release is not part of a reconcile (the process has gone).
    std::optional<InventoryReconcileContext> context;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::string seatToken;
    platform::WindowNumber activeWindowNumber = 0;
    bool isMinimized = false;
    bool isFocused = false;
    bool appHidden = false;
    bool everSeenVisible = false;
    std::optional<InventoryLogRect> bounds;
    bool operator==(const InventorySeatReleasedPayload&) const = default;
};

// The seats of one application being released; one seatReleased payload per seat.
struct InventorySeatReleaseSnapshot {
    struct Seat {
        std::string seatToken;
        platform::WindowNumber activeWindowNumber = 0;
        bool isMinimized = false;
        bool isFocused = false;
        bool everSeenVisible = false;
        std::optional<platform::Rect> bounds;
    };
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    bool appHidden = false;
    std::vector<Seat> seats;

    std::vector<InventorySeatReleasedPayload>
    payloads(InventorySeatReleasedReason reason,
             const std::optional<InventoryReconcileContext>& context) const;
};

// The application's Accessibility window read failed. Carries no context.
struct InventoryReconcileUnreadPayload {
    static constexpr std::string_view kEventName = "reconcileUnread";
    // What a read that reported no error of its own is written with: the generic Accessibility failure.
    static constexpr std::int32_t kGenericFailure = -25200;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    InventoryReconcileSource source = InventoryReconcileSource::periodicReconcile;
    InventoryReconcileReadMode readMode = InventoryReconcileReadMode::timed;
    bool usedPreloadedAX = false;
    std::optional<std::int32_t> errorCode;
    bool operator==(const InventoryReconcileUnreadPayload&) const = default;
};

// A seat's title could not be read, so its previous title stays.
struct InventoryTitleHeldPayload {
    static constexpr std::string_view kEventName = "titleHeld";
    InventoryReconcileContext context;
    std::int32_t pid = 0;
    std::optional<std::string> bundleID;
    std::string seatToken;
    platform::WindowNumber activeWindowNumber = 0;
    std::int32_t errorCode = 0;
    bool operator==(const InventoryTitleHeldPayload&) const = default;
};

// Opens a seat's absence episode: the start date and a new episode identifier when there is none yet; an
// episode that has begun keeps both.
void ensureAbsenceEpisode(std::optional<platform::Date>& since, std::optional<std::string>& episodeID,
                          platform::Date now);

// Why a new seat was made, tested in this order: the application's first seat, a window torn out of a tab
// group, a minimized window, an on-screen window, else an off-screen one.
InventorySeatCreationReason seatCreationReason(bool applicationHadSeats, bool tornOut, bool minimized,
                                               bool onScreen);

void to_json(nlohmann::json& json, const InventorySessionStartPayload& payload);
void to_json(nlohmann::json& json, const InventorySeatCreatedPayload& payload);
void to_json(nlohmann::json& json, const InventoryPhantomHeldPayload& payload);
void to_json(nlohmann::json& json, const InventoryPhantomHealedPayload& payload);
void to_json(nlohmann::json& json, const InventoryShadowPoolPayload& payload);
void to_json(nlohmann::json& json, const InventorySeatReleasedPayload& payload);
void to_json(nlohmann::json& json, const InventoryReconcileUnreadPayload& payload);
void to_json(nlohmann::json& json, const InventoryTitleHeldPayload& payload);

} // namespace wrenfold
