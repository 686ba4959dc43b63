#pragma once

#include "model/CanonicalText.h"
#include "model/PlatformActionRequest.h"
#include "model/UserIntent.h"
#include "model/VuzeSnapshot.h"
#include "platform/Time.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// Per-window feedback on the actions sent to windows: pending while under way, then success when the executor
// or the published inventory confirms it, or failure when it reports an error or nothing is confirmed in
// time. Times are uptime seconds.
struct IntentFeedbackState {
    enum class FeedbackPhase { pending, success, failure };

    struct Entry {
        std::string windowID;
        UserIntentAction action = UserIntentAction::activate; // never toggle
        FeedbackPhase phase = FeedbackPhase::pending;
        platform::TimeInterval updatedAt = 0; // created or phase last changed
        bool operator==(const Entry&) const = default;
    };

    // A pending entry older than this becomes a failure; it is kept while no older than this.
    static constexpr platform::TimeInterval kPendingLimit = 4.0;
    // A success or failure is kept while no older than this.
    static constexpr platform::TimeInterval kSettledRetention = 1.5;

    std::map<std::string, Entry, unicodetext::CanonicalLess> entriesByWindowID;

    // The user action an entry records for a planned kind.
    static UserIntentAction action(ActionKind kind);

    bool hasNoPendingIntent(const WindowID& windowID) const;
    void begin(const WindowID& windowID, ActionKind kind, platform::TimeInterval now);
    // Activations and new windows succeed when the executor says so; minimize, hide, close and quit wait for
    // the inventory to confirm them. A failure is one at once.
    void complete(const WindowID& windowID, ActionKind kind, bool succeeded, platform::TimeInterval now);
    // Changes the phase and its time only when the phase differs, so an entry keeps its expiry schedule.
    void setPhase(const std::string& windowID, FeedbackPhase phase, platform::TimeInterval at);
    // Brings every entry up to date against the published snapshot and drops old ones. Returns the entries
    // that left pending in this pass. `endedApplications`: windows whose application is known to have ended
    // (a desktop that forgets such windows at once never shows them gone), which confirm a quit once the
    // snapshot no longer knows them.
    std::vector<Entry> reconcile(const VuzeSnapshot::Windows& windows,
                                 const std::vector<WindowID>& orderedWindowIDs, platform::TimeInterval now,
                                 const std::set<std::string>& endedApplications = {});

    bool operator==(const IntentFeedbackState&) const = default;
};

std::string_view rawValue(IntentFeedbackState::FeedbackPhase phase);

} // namespace wrenfold
