#include "model/OptimisticWindowState.h"

#include "model/RawValueTable.h"
#include "model/StripItem.h"
#include "model/ValueFields.h"

namespace wrenfold {

namespace {

using ClearReason = OptimisticWindowState::ClearReason;

constexpr RawValueTable<ClearReason, 5> kReasonWords{
    {"timeout", "window-gone", "confirmed", "prediction-falsified", "superseded-by-active-sibling"}};

bool predictsLeaving(WindowStatus status) {
    return status == WindowStatus::minimized || status == WindowStatus::hidden;
}

const WindowRecord* recordFor(const VuzeSnapshot::Windows& windows, std::string_view rawID) {
    const auto it = windows.find(WindowID(std::string(rawID)));
    return it == windows.end() ? nullptr : &it->second;
}

const OptimisticWindowState* predictionFor(const OptimisticStates& predictions, std::string_view rawID) {
    const auto it = predictions.find(rawID);
    return it == predictions.end() ? nullptr : &it->second;
}

} // namespace

std::string_view rawValue(ClearReason reason) {
    return kReasonWords.rawValue(reason);
}

std::size_t OptimisticWindowState::hashValue() const {
    return hashValues(status, createdAt, focusHandoffGrace, systemPredicted);
}

std::optional<OptimisticWindowState>
OptimisticWindowState::forPlannedAction(ActionKind kind, std::optional<WindowStatus> effectiveStatusBefore,
                                        platform::TimeInterval now) {
    switch (kind) {
    case ActionKind::activateWindow:
        return OptimisticWindowState{WindowStatus::active, now,
                                     effectiveStatusBefore == WindowStatus::minimized, false};
    case ActionKind::minimizeWindow:
        return OptimisticWindowState{WindowStatus::minimized, now, false, false};
    case ActionKind::hideApp:
        return OptimisticWindowState{WindowStatus::hidden, now, false, false};
    case ActionKind::closeWindow:
    case ActionKind::quitApp:
    case ActionKind::newWindow:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<OptimisticWindowState> OptimisticWindowState::forFocusHandoff(const WindowRecord* target,
                                                                            platform::TimeInterval now) {
    if (target == nullptr || predictsLeaving(target->status)) {
        return std::nullopt;
    }
    return OptimisticWindowState{WindowStatus::active, now, true, true};
}

std::optional<WindowStatus> OptimisticWindowState::effectiveStatus(const WindowID& windowID,
                                                                   const VuzeSnapshot::Windows& windows,
                                                                   const OptimisticStates& predictions) {
    if (const OptimisticWindowState* prediction = predictionFor(predictions, windowID.rawValue)) {
        return prediction->status;
    }
    if (const WindowRecord* record = recordFor(windows, windowID.rawValue)) {
        return record->status;
    }
    return std::nullopt;
}

std::optional<ClearReason>
OptimisticWindowState::clearReason(const WindowID& windowID, const OptimisticWindowState& prediction,
                                   platform::TimeInterval now, const VuzeSnapshot::Windows& windows,
                                   const OptimisticStates& predictions, bool handoffGrace) {
    if (now - prediction.createdAt > kLifetime) {
        return ClearReason::timeout;
    }
    const WindowRecord* record = recordFor(windows, windowID.rawValue);
    if (record == nullptr) {
        return ClearReason::windowGone;
    }
    if (record->status == prediction.status ||
        (predictsLeaving(prediction.status) && record->status == WindowStatus::disappeared)) {
        return ClearReason::confirmed;
    }
    if (isFalsified(prediction, record->status)) {
        return ClearReason::predictionFalsified;
    }
    if (isSupersededByActiveSibling(windowID, prediction, now, predictions, windows, handoffGrace)) {
        return ClearReason::supersededByActiveSibling;
    }
    return std::nullopt;
}

bool OptimisticWindowState::isFalsified(const OptimisticWindowState& prediction, WindowStatus observed) {
    return prediction.systemPredicted && prediction.status == WindowStatus::active &&
           predictsLeaving(observed);
}

bool OptimisticWindowState::isSupersededByActiveSibling(
    const WindowID& windowID, const OptimisticWindowState& prediction, platform::TimeInterval now,
    const OptimisticStates& predictions, const VuzeSnapshot::Windows& windows, bool handoffGrace) {
    if (prediction.status != WindowStatus::active) {
        return false;
    }
    const WindowRecord* record = recordFor(windows, windowID.rawValue);
    if (record == nullptr) {
        return false;
    }
    const bool activeSibling = std::any_of(windows.begin(), windows.end(), [&](const auto& entry) {
        const WindowRecord& sibling = entry.second;
        if (sibling.pid != record->pid || sibling.id == windowID || sibling.status != WindowStatus::active) {
            return false;
        }
        const OptimisticWindowState* siblingPrediction = predictionFor(predictions, sibling.id.rawValue);
        return siblingPrediction == nullptr || !predictsLeaving(siblingPrediction->status);
    });
    if (!activeSibling) {
        return false;
    }
    const bool withinGrace =
        handoffGrace && prediction.focusHandoffGrace && now - prediction.createdAt <= kFocusHandoffGrace;
    if (!withinGrace) {
        return true;
    }
    // Within the grace the prediction gives way only to another active prediction in the same application.
    return std::any_of(predictions.begin(), predictions.end(), [&](const auto& entry) {
        const auto& [key, other] = entry;
        if (unicodetext::canonicallyEqual(key, windowID.rawValue) || other.status != WindowStatus::active) {
            return false;
        }
        const WindowRecord* otherRecord = recordFor(windows, key);
        return otherRecord != nullptr && otherRecord->pid == record->pid;
    });
}

namespace {

template <class Items>
std::set<std::string> activeChipIDsOf(const Items& items, const OptimisticStates& predictions) {
    const StripItem* latest = nullptr;
    platform::TimeInterval latestCreatedAt = 0;
    std::set<std::string> unpredictedActive;
    for (const StripItem& item : items) {
        if (item.isAppLevelFallback) {
            continue;
        }
        const OptimisticWindowState* prediction = predictionFor(predictions, item.actionWindowID);
        if (prediction == nullptr) {
            if (item.status == rawValue(WindowStatus::active)) {
                unpredictedActive.insert(item.id);
            }
        } else if (prediction->status == WindowStatus::active &&
                   (latest == nullptr || prediction->createdAt > latestCreatedAt)) {
            latest = &item;
            latestCreatedAt = prediction->createdAt;
        }
    }
    if (latest != nullptr) {
        return {latest->id};
    }
    return unpredictedActive;
}

} // namespace

std::set<std::string> OptimisticWindowState::activeChipIDs(const std::vector<StripItem>& items,
                                                           const OptimisticStates& predictions) {
    return activeChipIDsOf(items, predictions);
}

std::set<std::string> OptimisticWindowState::activeChipIDs(const std::vector<SharedStripItem>& items,
                                                           const OptimisticStates& predictions) {
    return activeChipIDsOf(items, predictions);
}

} // namespace wrenfold
