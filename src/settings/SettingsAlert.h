#pragma once

#include "stores/GlobalHotKeyShortcut.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace wrenfold {

struct FeedbackNotice;

// The one alert model of the settings window's content: a title, a message and either "OK" alone or an
// action button with "Later". Every alert built has a new `id`, so a new alert always replaces the one shown.
struct SettingsAlert {
    std::uint64_t id = 0;
    std::string title;
    std::string message;
    std::optional<std::string> actionTitle;
    std::function<void()> action;

    // Only with both a title and an action is there an action button.
    bool hasAction() const { return actionTitle.has_value() && static_cast<bool>(action); }

    static SettingsAlert make(std::string title, std::string message,
                              std::optional<std::string> actionTitle = std::nullopt,
                              std::function<void()> action = {});
    // A refused shortcut (any verdict but accepted), or a registration that failed (no verdict).
    static SettingsAlert shortcutProblem(std::optional<HotKeyShortcutVerdict> verdict,
                                         const std::string& glyphs);
    // The recorder could not show the key.
    static SettingsAlert rejectedKey();
    static SettingsAlert notice(const FeedbackNotice& notice);
};

} // namespace wrenfold
