#include "diagnostics/InventorySeatEvents.h"

#include "diagnostics/InventoryPayloadJson.h"
#include "diagnostics/RandomUuid.h"

#include <algorithm>
#include <iterator>

namespace wrenfold {

using platform::exactjson::setIfPresent;

std::vector<InventorySeatReleasedPayload>
InventorySeatReleaseSnapshot::payloads(InventorySeatReleasedReason reason,
                                       const std::optional<InventoryReconcileContext>& context) const {
    std::vector<InventorySeatReleasedPayload> result;
    result.reserve(seats.size());
    for (const Seat& seat : seats) {
        result.push_back({.reason = reason,
                          .context = context,
                          .pid = pid,
                          .bundleID = bundleID,
                          .seatToken = seat.seatToken,
                          .activeWindowNumber = seat.activeWindowNumber,
                          .isMinimized = seat.isMinimized,
                          .isFocused = seat.isFocused,
                          .appHidden = appHidden,
                          .everSeenVisible = seat.everSeenVisible,
                          .bounds = InventoryLogRect::from(seat.bounds)});
    }
    return result;
}

void ensureAbsenceEpisode(std::optional<platform::Date>& since, std::optional<std::string>& episodeID,
                          platform::Date now) {
    if (!since) {
        since = now;
        episodeID = randomUuidString();
    } else if (!episodeID) {
        episodeID = randomUuidString();
    }
}

InventorySeatCreationReason seatCreationReason(bool applicationHadSeats, bool tornOut, bool minimized,
                                               bool onScreen) {
    if (!applicationHadSeats)
        return InventorySeatCreationReason::firstSeat;
    if (tornOut)
        return InventorySeatCreationReason::tearOut;
    if (minimized)
        return InventorySeatCreationReason::minimizedFoldMiss;
    if (onScreen)
        return InventorySeatCreationReason::visibleUnclaimed;
    return InventorySeatCreationReason::offscreenNonMinimized;
}

void to_json(nlohmann::json& json, const InventorySessionStartPayload& payload) {
    json = {{"processID", payload.processID}, {"operatingSystem", payload.operatingSystem}};
    setIfPresent(json, "version", payload.version);
    setIfPresent(json, "build", payload.build);
}

void to_json(nlohmann::json& json, const InventorySeatCreatedPayload& payload) {
    json = applicationMembers(payload.pid, payload.bundleID);
    json["context"] = payload.context;
    json["seatToken"] = payload.seatToken;
    json["activeCgID"] = payload.activeWindowNumber;
    json["creationReason"] = rawValue(payload.creationReason);
    json["isMinimized"] = payload.isMinimized;
    json["isOnScreen"] = payload.isOnScreen;
    json["isFocused"] = payload.isFocused;
    json["appHidden"] = payload.appHidden;
    setIfPresent(json, "bounds", payload.bounds);
    json["candidateKnownShadow"] = payload.candidateKnownShadow;
    json["eligibleWindowCount"] = payload.eligibleWindowCount;
    json["minimizedEligibleCount"] = payload.minimizedEligibleCount;
    json["onScreenEligibleCount"] = payload.onScreenEligibleCount;
    json["cgWindowCount"] = payload.cgWindowCount;
    json["eligibleCgIDs"] = ascending(payload.eligibleWindowNumbers);
    json["cgWindowIDs"] = ascending(payload.windowNumbers);
    json["shadowPool"] = ascending(payload.shadowPool);
    json["existingSeats"] = payload.existingSeats;
}

void to_json(nlohmann::json& json, const InventoryPhantomHeldPayload& payload) {
    std::vector<std::string_view> reasons;
    for (PhantomSeatHoldReason reason : payload.holdReasons) {
        reasons.push_back(rawValue(reason));
    }
    std::sort(reasons.begin(), reasons.end());
    json = applicationMembers(payload.pid, payload.bundleID);
    json["context"] = payload.context;
    json["seatToken"] = payload.seatToken;
    json["activeCgID"] = payload.activeWindowNumber;
    json["absenceEpisodeID"] = payload.absenceEpisodeID;
    json["holdReasons"] = reasons;
    json["appHidden"] = payload.appHidden;
    json["everSeenVisible"] = payload.everSeenVisible;
    json["absentForMs"] = payload.absentForMs;
    json["thresholdMs"] = payload.thresholdMs;
    json["eligibleWindowCount"] = payload.eligibleWindowCount;
    json["axPresentSiblingCount"] = payload.axPresentSiblingCount;
    setIfPresent(json, "bounds", payload.bounds);
}

void to_json(nlohmann::json& json, const InventoryPhantomHealedPayload& payload) {
    json = applicationMembers(payload.pid, payload.bundleID);
    json["context"] = payload.context;
    json["releasedSeatToken"] = payload.releasedSeatToken;
    json["releasedActiveCgID"] = payload.releasedActiveWindowNumber;
    json["absenceEpisodeID"] = payload.absenceEpisodeID;
    setIfPresent(json, "ownerSeatToken", payload.ownerSeatToken);
    setIfPresent(json, "ownerActiveCgID", payload.ownerActiveWindowNumber);
    json["ownerCandidateCount"] = payload.ownerCandidateCount;
}

void to_json(nlohmann::json& json, const InventoryShadowPoolPayload& payload) {
    const auto before = ascending(payload.before);
    const auto after = ascending(payload.after);
    std::vector<std::uint32_t> added;
    std::vector<std::uint32_t> removed;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(removed));
    json = applicationMembers(payload.pid, payload.bundleID);
    json["context"] = payload.context;
    json["status"] = rawValue(payload.status);
    setIfPresent(json, "previousSuccessfulRoundID", payload.previousSuccessfulRoundID);
    json["before"] = before;
    json["after"] = after;
    json["added"] = added;
    json["removed"] = removed;
    json["eligibleWindowCount"] = payload.eligibleWindowCount;
    json["cgWindowCount"] = payload.cgWindowCount;
}

void to_json(nlohmann::json& json, const InventorySeatReleasedPayload& payload) {
    json = applicationMembers(payload.pid, payload.bundleID);
    json["reason"] = rawValue(payload.reason);
    setIfPresent(json, "context", payload.context);
    json["seatToken"] = payload.seatToken;
    json["activeCgID"] = payload.activeWindowNumber;
    json["isMinimized"] = payload.isMinimized;
    json["isFocused"] = payload.isFocused;
    json["appHidden"] = payload.appHidden;
    json["everSeenVisible"] = payload.everSeenVisible;
    setIfPresent(json, "bounds", payload.bounds);
}

void to_json(nlohmann::json& json, const InventoryReconcileUnreadPayload& payload) {
    json = applicationMembers(payload.pid, payload.bundleID);
    json["source"] = rawValue(payload.source);
    json["readMode"] = rawValue(payload.readMode);
    json["usedPreloadedAX"] = payload.usedPreloadedAX;
    json["errorCode"] = payload.errorCode.value_or(InventoryReconcileUnreadPayload::kGenericFailure);
}

void to_json(nlohmann::json& json, const InventoryTitleHeldPayload& payload) {
    json = applicationMembers(payload.pid, payload.bundleID);
    json["context"] = payload.context;
    json["seatToken"] = payload.seatToken;
    json["activeCgID"] = payload.activeWindowNumber;
    json["errorCode"] = payload.errorCode;
}

} // namespace wrenfold
