#include "diagnostics/InventoryProbeEvents.h"

#include "diagnostics/InventoryPayloadJson.h"
#include "diagnostics/TraceLine.h"

namespace wrenfold {

using platform::exactjson::setIfPresent;

namespace {
template <class E>
void setRawIfPresent(nlohmann::json& json, const char* key, const std::optional<E>& value) {
    if (value) {
        json[key] = rawValue(*value);
    }
}
} // namespace

void to_json(nlohmann::json& json, const InventoryAdmissionProbePayload& payload) {
    json = applicationMembers(payload.pid, payload.bundleID);
    json["source"] = rawValue(payload.source);
    setIfPresent(json, "processStartTimeSec", payload.processStartTimeSec);
    setIfPresent(json, "processStartTimeUsec", payload.processStartTimeUsec);
    json["readMode"] = rawValue(payload.readMode);
    setIfPresent(json, "messagingTimeoutMs", payload.messagingTimeoutMs);
    json["maxAttempts"] = payload.maxAttempts;
    json["readResult"] = rawValue(payload.readResult);
    setIfPresent(json, "errorCode", payload.errorCode);
    setIfPresent(json, "rawWindowCount", payload.rawWindowCount);
    setIfPresent(json, "eligibleWindowCount", payload.eligibleWindowCount);
    json["verdict"] = rawValue(payload.verdict);
}

void to_json(nlohmann::json& json, const InventoryAbsenceProbePayload& payload) {
    json = applicationMembers(payload.pid, payload.bundleID);
    setIfPresent(json, "context", payload.context);
    json["seatToken"] = payload.seatToken;
    json["cgWindowID"] = payload.windowNumber;
    json["instanceID"] = payload.instanceID;
    json["element"] = rawValue(payload.element);
    setIfPresent(json, "elementMinimized", payload.elementMinimized);
    setIfPresent(json, "elementErrorCode", payload.elementErrorCode);
    setIfPresent(json, "windowSpaceIDs", payload.windowSpaceIDs);
    if (payload.currentSpaceIDs) {
        json["currentSpaceIDs"] = ascending(*payload.currentSpaceIDs);
    }
    json["spaceClass"] = rawValue(payload.spaceClass);
    json["verdict"] = rawValue(payload.verdict);
    json["probeCount"] = payload.probeCount;
    setIfPresent(json, "firstHiddenAgeMs", payload.firstHiddenAgeMs);
}

void to_json(nlohmann::json& json, const InventoryWindowSubscriptionPayload& payload) {
    json = applicationMembers(payload.pid, payload.bundleID);
    json["event"] = rawValue(payload.event);
    setIfPresent(json, "context", payload.context);
    setIfPresent(json, "flushID", payload.flushID);
    json["cgWindowID"] = payload.windowNumber;
    setIfPresent(json, "instanceID", payload.instanceID);
    setIfPresent(json, "previousInstanceID", payload.previousInstanceID);
    setRawIfPresent(json, "kind", payload.kind);
    if (payload.results) {
        nlohmann::json results = nlohmann::json::object();
        for (const auto& [notification, error] : *payload.results) {
            results[std::string(rawValue(notification))] = error;
        }
        json["results"] = results;
    }
    setRawIfPresent(json, "stop", payload.stop);
    setIfPresent(json, "covered", payload.covered);
    if (payload.durationMs) {
        json["durationMs"] = roundedTo(*payload.durationMs, 10);
    }
    setIfPresent(json, "removedCurrent", payload.removedCurrent);
}

void to_json(nlohmann::json& json, const InventorySubscriptionRetryCandidateEntry& entry) {
    json = {{"pid", entry.pid}, {"cgWindowID", entry.windowNumber}};
}

void to_json(nlohmann::json& json, const InventorySubscriptionRetryFlushPayload& payload) {
    json = {{"flushID", payload.flushID},
            {"candidates", payload.candidates},
            {"skippedInvalid", payload.skippedInvalid}};
    setIfPresent(json, "executedPID", payload.executedPID);
    setIfPresent(json, "executedCgWindowID", payload.executedWindowNumber);
    setIfPresent(json, "durationMs", payload.durationMs);
}

void to_json(nlohmann::json& json, const InventoryOrderProjectionChangedPayload& payload) {
    json = {{"previousLiveIDs", payload.previousLiveIDs},
            {"currentLiveIDs", payload.currentLiveIDs},
            {"absorbedMessagingMainIDs", payload.absorbedMessagingMainIDs},
            {"visibleMessagingBundleIDs", payload.visibleMessagingBundleIDs},
            {"drawerBundleIDs", payload.drawerBundleIDs},
            {"appKeyByChipID", payload.appKeyByChipID}};
}

void to_json(nlohmann::json& json, const InventoryOrderMemoryDroppedPayload& payload) {
    json = {{"chipID", payload.chipID},
            {"previousIndex", payload.previousIndex},
            {"absentForMs", payload.absentForMs}};
    setIfPresent(json, "appKey", payload.appKey);
}

void to_json(nlohmann::json& json, const InventoryOrderChipPlacedPayload& payload) {
    json = {{"chipID", payload.chipID}, {"index", payload.index}, {"reason", rawValue(payload.reason)}};
    setIfPresent(json, "appKey", payload.appKey);
}

} // namespace wrenfold
