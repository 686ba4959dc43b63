#pragma once

#include "model/IntentFeedbackState.h"
#include "model/StripItem.h"
#include "model/UserIntent.h"
#include "model/VuzeSnapshot.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// An sRGB colour, components in 0...1.
struct DebugConsoleColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const DebugConsoleColor&) const = default;
};

// What the debug console shows, computed afresh from the runtime's published state on every change. Its texts
// are fixed Chinese strings.
struct DebugConsoleContent {
    struct Card {
        StripItem item;
        std::string displayTitle;
        std::string statusLabel;
        DebugConsoleColor statusColor;
        std::optional<IntentFeedbackState::Entry> feedback;
        // The icon's key: the bundle identifier, else the application id.
        std::string iconKey;
        // In order: activate, then hide, minimize and close when the item allows them.
        std::vector<UserIntentAction> actions;
        bool expanded = false;
    };

    std::vector<Card> cards;
    int trackedCount = 0;
    int visibleCount = 0;
    bool hasRequiredPermissions = false;
    std::string permissionText;
    std::string observationStatusText;

    static DebugConsoleContent
    make(const VuzeSnapshot& snapshot, bool hasRequiredPermissions, const std::string& observationStatusText,
         const std::map<std::string, IntentFeedbackState::Entry, std::less<>>& feedback);
    template <class FeedbackMap>
    static DebugConsoleContent make(const VuzeSnapshot& snapshot, bool hasRequiredPermissions,
                                    const std::string& observationStatusText, const FeedbackMap& feedback) {
        return make(
            snapshot, hasRequiredPermissions, observationStatusText,
            std::map<std::string, IntentFeedbackState::Entry, std::less<>>(feedback.begin(), feedback.end()));
    }

    static std::string statusLabel(const std::string& status);
    static DebugConsoleColor statusColor(const std::string& status);
    static DebugConsoleColor phaseColor(IntentFeedbackState::FeedbackPhase phase);
    static std::string feedbackMessage(const IntentFeedbackState::Entry& entry);
    static std::string actionTitle(UserIntentAction action);
    // The card's context menu: activate, hide, minimize, then a divider (none) and close.
    static std::vector<std::optional<UserIntentAction>> contextMenu(const Card& card);
};

} // namespace wrenfold
