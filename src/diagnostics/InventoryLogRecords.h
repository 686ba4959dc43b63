#pragma once

#include "diagnostics/InventoryLogVocabulary.h"
#include "platform/Geometry.h"
#include "platform/WindowNumber.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The records several window-inventory log payloads share, and the rounding their numbers follow.

namespace wrenfold {

// Milliseconds from seconds, rounded to the nearest integer with halves away from zero.
std::int64_t roundedMilliseconds(double seconds);
// The same, raised to 0 when negative.
std::int64_t nonNegativeMilliseconds(double seconds);

// A rectangle as payloads write it: the origin unchanged, the size as non-negative width and height.
struct InventoryLogRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static InventoryLogRect from(const platform::Rect& rect);
    static std::optional<InventoryLogRect> from(const std::optional<platform::Rect>& rect);
    bool operator==(const InventoryLogRect&) const = default;
};

struct InventoryAXReadOutcome {
    InventoryAXReadOutcomeKind kind = InventoryAXReadOutcomeKind::success;
    int rawWindowCount = 0;
    std::optional<std::int32_t> errorCode;
    bool operator==(const InventoryAXReadOutcome&) const = default;
};

// Where a per-application reconcile stood; the same for every event of one reconcile.
struct InventoryReconcileContext {
    std::uint64_t roundID = 0;
    std::uint64_t appReconcileOrdinal = 0;
    InventoryReconcileSource source = InventoryReconcileSource::periodicReconcile;
    std::optional<std::int64_t> gapMs;
    bool usedPreloadedAX = false;
    InventoryAXReadOutcome axReadOutcome;
    bool operator==(const InventoryReconcileContext&) const = default;
};

// What a seat relation compares: an existing seat, and the candidate window a new seat is made for.
struct InventoryRelatedSeat {
    std::string seatToken;
    platform::WindowNumber activeWindowNumber = 0;
    bool isMinimized = false;
    bool everSeenVisible = false;
    std::optional<platform::Rect> bounds;
    std::vector<platform::WindowNumber> formerWindowNumbers;
    // Empty when the seat has no title.
    std::string title;
};

struct InventoryCandidateWindow {
    platform::WindowNumber windowNumber = 0;
    std::string title;
    std::optional<platform::Rect> bounds;
};

// How one existing seat compares with the candidate of a seatCreated event.
struct InventorySeatRelation {
    std::string seatToken;
    platform::WindowNumber activeWindowNumber = 0;
    bool isMinimized = false;
    bool everSeenVisible = false;
    std::optional<InventoryLogRect> bounds;
    std::vector<platform::WindowNumber> formerWindowNumbers;
    bool formerContainsCandidate = false;
    bool normalizedTitleMatches = false;
    bool exactFrameMatches = false;
    bool nearbyFrameMatches = false;
    bool sizeMatches = false;

    // Frames: exact when x, y, width and height round to the same whole points; nearby within the tracker's
    // 24-point tolerance; size when width and height each differ by less than 3 points. A missing frame on
    // either side matches nothing.
    static InventorySeatRelation compare(const InventoryRelatedSeat& seat,
                                         const InventoryCandidateWindow& candidate);
    bool operator==(const InventorySeatRelation&) const = default;
};

void to_json(nlohmann::json& json, const InventoryLogRect& rect);
void to_json(nlohmann::json& json, const InventoryAXReadOutcome& outcome);
void to_json(nlohmann::json& json, const InventoryReconcileContext& context);
void to_json(nlohmann::json& json, const InventorySeatRelation& relation);

} // namespace wrenfold
