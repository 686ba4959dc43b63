#include "settings/HotKeyRecording.h"

#include "settings/SettingsText.h"
#include "stores/GlobalHotKeyShortcut.h"
#include "stores/ShortcutText.h"

namespace wrenfold {

HotKeyRecording::Outcome HotKeyRecording::handleKey(const Press& press) {
    if (press.keyCode == kEscapeKeyCode)
        return Cancelled{};
    if (!press.keyCode)
        return Refused{};
    const auto glyph = hotKeyKeyGlyph(*press.keyCode, press.characters);
    if (!glyph)
        return Refused{};
    return StoredHotKeyShortcut{*press.keyCode, press.modifiers,
                                carbonModifierGlyphs(press.modifiers) + *glyph};
}

std::string HotKeyRecording::recordingLabel(std::uint32_t modifiers) {
    return modifiers == 0 ? settingsString("Press new shortcut…") : shortcuttext::modifiers(modifiers);
}

} // namespace wrenfold
