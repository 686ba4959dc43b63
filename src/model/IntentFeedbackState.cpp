#include "model/IntentFeedbackState.h"

#include "model/RawValueTable.h"

#include <algorithm>

namespace wrenfold {

namespace {

using Phase = IntentFeedbackState::FeedbackPhase;

constexpr RawValueTable<Phase, 3> kPhaseRawValues{{"pending", "success", "failure"}};

// Whether the record's status confirms the action. A quit is confirmed only once its window disappeared.
bool confirms(UserIntentAction action, WindowStatus status) {
    switch (action) {
    case UserIntentAction::activate:
        return status == WindowStatus::active;
    case UserIntentAction::minimize:
        return status == WindowStatus::minimized || status == WindowStatus::disappeared;
    case UserIntentAction::hide:
        return status == WindowStatus::hidden || status == WindowStatus::disappeared;
    case UserIntentAction::close:
        return status == WindowStatus::closedPending;
    case UserIntentAction::quit:
        return status == WindowStatus::disappeared;
    case UserIntentAction::toggle:
    case UserIntentAction::newWindow:
        return false;
    }
    return false;
}

platform::TimeInterval retention(Phase phase) {
    return phase == Phase::pending ? IntentFeedbackState::kPendingLimit
                                   : IntentFeedbackState::kSettledRetention;
}

} // namespace

std::string_view rawValue(IntentFeedbackState::FeedbackPhase phase) {
    return kPhaseRawValues.rawValue(phase);
}

UserIntentAction IntentFeedbackState::action(ActionKind kind) {
    switch (kind) {
    case ActionKind::activateWindow:
        return UserIntentAction::activate;
    case ActionKind::minimizeWindow:
        return UserIntentAction::minimize;
    case ActionKind::closeWindow:
        return UserIntentAction::close;
    case ActionKind::hideApp:
        return UserIntentAction::hide;
    case ActionKind::quitApp:
        return UserIntentAction::quit;
    case ActionKind::newWindow:
        return UserIntentAction::newWindow;
    }
    return UserIntentAction::activate;
}

bool IntentFeedbackState::hasNoPendingIntent(const WindowID& windowID) const {
    const auto it = entriesByWindowID.find(windowID.rawValue);
    return it == entriesByWindowID.end() || it->second.phase != Phase::pending;
}

void IntentFeedbackState::begin(const WindowID& windowID, ActionKind kind, platform::TimeInterval now) {
    entriesByWindowID.insert_or_assign(windowID.rawValue,
                                       Entry{windowID.rawValue, action(kind), Phase::pending, now});
}

void IntentFeedbackState::complete(const WindowID& windowID, ActionKind kind, bool succeeded,
                                   platform::TimeInterval now) {
    if (!succeeded) {
        setPhase(windowID.rawValue, Phase::failure, now);
    } else if (kind == ActionKind::activateWindow || kind == ActionKind::newWindow) {
        setPhase(windowID.rawValue, Phase::success, now);
    }
}

void IntentFeedbackState::setPhase(const std::string& windowID, FeedbackPhase phase,
                                   platform::TimeInterval at) {
    const auto it = entriesByWindowID.find(windowID);
    if (it == entriesByWindowID.end() || it->second.phase == phase)
        return;
    it->second.phase = phase;
    it->second.updatedAt = at;
}

std::vector<IntentFeedbackState::Entry>
IntentFeedbackState::reconcile(const VuzeSnapshot::Windows& windows,
                               const std::vector<WindowID>& orderedWindowIDs, platform::TimeInterval now,
                               const std::set<std::string>& endedApplications) {
    const auto before = entriesByWindowID;
    for (auto& [key, entry] : entriesByWindowID) {
        if (entry.phase == Phase::pending && now - entry.updatedAt > kPendingLimit) {
            setPhase(key, Phase::failure, now);
            continue;
        }
        const WindowID id(entry.windowID);
        const auto record = windows.find(id);
        const bool known =
            record != windows.end() || std::ranges::find(orderedWindowIDs, id) != orderedWindowIDs.end();
        if (!known) {
            // Gone from the inventory: that confirms a close, and a quit whose application ended.
            if (entry.action == UserIntentAction::close ||
                (entry.action == UserIntentAction::quit && endedApplications.contains(key)))
                setPhase(key, Phase::success, now);
        } else if (record != windows.end() && confirms(entry.action, record->second.status)) {
            setPhase(key, Phase::success, now);
        }
    }
    std::erase_if(entriesByWindowID, [&](const auto& item) {
        return now - item.second.updatedAt > retention(item.second.phase);
    });

    std::vector<Entry> leftPending;
    for (const auto& [key, entry] : entriesByWindowID) {
        const auto old = before.find(key);
        if (old != before.end() && old->second.phase == Phase::pending && entry.phase != Phase::pending) {
            leftPending.push_back(entry);
        }
    }
    return leftPending;
}

} // namespace wrenfold
