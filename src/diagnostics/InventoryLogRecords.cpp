#include "diagnostics/InventoryLogRecords.h"

#include "model/WindowMatching.h"
#include "platform/ExactJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace wrenfold {

using platform::exactjson::setIfPresent;

std::int64_t roundedMilliseconds(double seconds) {
    return std::llround(seconds * 1000.0);
}

std::int64_t nonNegativeMilliseconds(double seconds) {
    return std::max<std::int64_t>(0, roundedMilliseconds(seconds));
}

InventoryLogRect InventoryLogRect::from(const platform::Rect& rect) {
    return {rect.origin.x, rect.origin.y, rect.width(), rect.height()};
}

std::optional<InventoryLogRect> InventoryLogRect::from(const std::optional<platform::Rect>& rect) {
    if (!rect)
        return std::nullopt;
    return from(*rect);
}

InventorySeatRelation InventorySeatRelation::compare(const InventoryRelatedSeat& seat,
                                                     const InventoryCandidateWindow& candidate) {
    InventorySeatRelation relation;
    relation.seatToken = seat.seatToken;
    relation.activeWindowNumber = seat.activeWindowNumber;
    relation.isMinimized = seat.isMinimized;
    relation.everSeenVisible = seat.everSeenVisible;
    relation.bounds = InventoryLogRect::from(seat.bounds);
    relation.formerWindowNumbers = seat.formerWindowNumbers;
    std::sort(relation.formerWindowNumbers.begin(), relation.formerWindowNumbers.end());
    relation.formerContainsCandidate = std::binary_search(
        relation.formerWindowNumbers.begin(), relation.formerWindowNumbers.end(), candidate.windowNumber);
    relation.normalizedTitleMatches = titlesMatch(seat.title, candidate.title);
    if (seat.bounds && candidate.bounds) {
        const platform::Rect& a = *seat.bounds;
        const platform::Rect& b = *candidate.bounds;
        relation.exactFrameMatches = std::round(a.origin.x) == std::round(b.origin.x) &&
                                     std::round(a.origin.y) == std::round(b.origin.y) &&
                                     std::round(a.width()) == std::round(b.width()) &&
                                     std::round(a.height()) == std::round(b.height());
        relation.nearbyFrameMatches = framesMatch(a, b, kFrameMatchTolerance);
        relation.sizeMatches = std::abs(a.width() - b.width()) < 3 && std::abs(a.height() - b.height()) < 3;
    }
    return relation;
}

void to_json(nlohmann::json& json, const InventoryLogRect& rect) {
    json = {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

void to_json(nlohmann::json& json, const InventoryAXReadOutcome& outcome) {
    json = {{"kind", rawValue(outcome.kind)}, {"rawWindowCount", outcome.rawWindowCount}};
    setIfPresent(json, "errorCode", outcome.errorCode);
}

void to_json(nlohmann::json& json, const InventoryReconcileContext& context) {
    json = {{"roundID", context.roundID},
            {"appReconcileOrdinal", context.appReconcileOrdinal},
            {"source", rawValue(context.source)},
            {"usedPreloadedAX", context.usedPreloadedAX},
            {"axReadOutcome", context.axReadOutcome}};
    setIfPresent(json, "gapMs", context.gapMs);
}

void to_json(nlohmann::json& json, const InventorySeatRelation& relation) {
    json = {{"seatToken", relation.seatToken},
            {"activeCgID", relation.activeWindowNumber},
            {"isMinimized", relation.isMinimized},
            {"everSeenVisible", relation.everSeenVisible},
            {"formerCgIDs", relation.formerWindowNumbers},
            {"formerContainsCandidate", relation.formerContainsCandidate},
            {"normalizedTitleMatches", relation.normalizedTitleMatches},
            {"exactFrameMatches", relation.exactFrameMatches},
            {"nearbyFrameMatches", relation.nearbyFrameMatches},
            {"sizeMatches", relation.sizeMatches}};
    setIfPresent(json, "bounds", relation.bounds);
}

} // namespace wrenfold
