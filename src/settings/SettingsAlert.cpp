#include "settings/SettingsAlert.h"

#include "feedback/FeedbackDraft.h"
#include "feedback/FeedbackNotice.h"
#include "settings/SettingsText.h"
#include "stores/ShortcutText.h"

#include <atomic>

namespace wrenfold {

SettingsAlert SettingsAlert::make(std::string title, std::string message,
                                  std::optional<std::string> actionTitle, std::function<void()> action) {
    static std::atomic<std::uint64_t> nextID{1};
    return SettingsAlert{nextID++, std::move(title), std::move(message), std::move(actionTitle),
                         std::move(action)};
}

SettingsAlert SettingsAlert::shortcutProblem(std::optional<HotKeyShortcutVerdict> verdict,
                                             const std::string& glyphs) {
    const std::string cannotUse = settingsString("Can’t Use This Shortcut");
    if (!verdict) {
        return make(settingsString("Couldn’t Register the Shortcut"),
                    settingsText("%1 is already taken by another app. The previous shortcut stays active.")
                        .arg(QString::fromStdString(shortcuttext::fromGlyphs(glyphs)))
                        .toStdString());
    }
    switch (*verdict) {
    case HotKeyShortcutVerdict::missingModifier:
        return make(cannotUse, settingsString("Use at least one of Ctrl, Alt or Super."));
    case HotKeyShortcutVerdict::optionOnly:
        return make(cannotUse, settingsString("Alt alone or Alt+Shift belongs to the applications’ menus."));
    case HotKeyShortcutVerdict::reservedBySystem:
        return make(cannotUse, settingsString("This combination belongs to the desktop (Ctrl+Alt+D shows the "
                                              "desktop; Super+Alt is kept for the desktop’s own keys)."));
    case HotKeyShortcutVerdict::forbiddenKey:
    case HotKeyShortcutVerdict::accepted:
        break;
    }
    return make(cannotUse, settingsString("Escape, Backspace and Delete can’t be the key."));
}

SettingsAlert SettingsAlert::rejectedKey() {
    return make(settingsString("Can’t Use This Shortcut"),
                settingsString("This key can’t be used as the shortcut key."));
}

SettingsAlert SettingsAlert::notice(const FeedbackNotice& notice) {
    // The feedback texts are English; they are the keys of their translations, a closing support address
    // left out.
    const std::string address = " " + std::string(kFeedbackSupportAddress) + ".";
    if (notice.message.ends_with(address)) {
        const std::string text = notice.message.substr(0, notice.message.size() - address.size());
        return make(settingsString(notice.title.c_str()), settingsString(text.c_str()) + address);
    }
    return make(settingsString(notice.title.c_str()), settingsString(notice.message.c_str()));
}

} // namespace wrenfold
