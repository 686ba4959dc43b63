#include "stores/GlobalHotKeyShortcut.h"

#include "platform/HotKeys.h"

#include <QList>
#include <QString>

#include <map>

namespace wrenfold {

namespace {

using platform::kHotKeyCommand;
using platform::kHotKeyControl;
using platform::kHotKeyOption;
using platform::kHotKeyShift;

constexpr std::uint32_t kKeyD = 2;
constexpr std::uint32_t kKeyEscape = 53;
constexpr std::uint32_t kKeyDelete = 51;
constexpr std::uint32_t kKeyForwardDelete = 117;
// Characters at and above this code point stand for function keys, not for text.
constexpr char32_t kFunctionKeyCharacters = 0xF700;

const std::map<std::uint32_t, std::string_view>& namedKeyGlyphs() {
    static const std::map<std::uint32_t, std::string_view> table{
        {123, "←"},  {124, "→"},  {125, "↓"},  {126, "↑"},   {49, "Space"}, {36, "↩"},
        {76, "⌤"},   {48, "⇥"},   {115, "↖"},  {119, "↘"},   {116, "⇞"},    {121, "⇟"},
        {122, "F1"}, {120, "F2"}, {99, "F3"},  {118, "F4"},  {96, "F5"},    {97, "F6"},
        {98, "F7"},  {100, "F8"}, {101, "F9"}, {109, "F10"}, {103, "F11"},  {111, "F12"},
    };
    return table;
}

} // namespace

GlobalHotKeyShortcut GlobalHotKeyShortcut::defaultShortcut() {
    return {kKeyD, kHotKeyCommand | kHotKeyShift | kHotKeyOption, "⌥⇧⌘D", kSignature, kID};
}

std::string carbonModifierGlyphs(std::uint32_t modifiers) {
    std::string glyphs;
    if (modifiers & kHotKeyControl)
        glyphs += "⌃";
    if (modifiers & kHotKeyOption)
        glyphs += "⌥";
    if (modifiers & kHotKeyShift)
        glyphs += "⇧";
    if (modifiers & kHotKeyCommand)
        glyphs += "⌘";
    return glyphs;
}

std::optional<std::string> hotKeyKeyGlyph(std::uint32_t keyCode,
                                          const std::optional<std::string>& characters) {
    const auto& table = namedKeyGlyphs();
    if (const auto it = table.find(keyCode); it != table.end())
        return std::string(it->second);
    if (!characters)
        return std::nullopt;
    const QString text = QString::fromStdString(*characters);
    const auto codePoints = text.toUcs4();
    if (codePoints.isEmpty())
        return std::nullopt;
    const char32_t first = codePoints.front();
    const auto category = QChar::category(first);
    if (first >= kFunctionKeyCharacters || category == QChar::Other_Control ||
        category == QChar::Other_Format) {
        return std::nullopt;
    }
    const QString upper = text.toUpper();
    if (upper.isEmpty())
        return std::nullopt;
    return upper.toStdString();
}

HotKeyShortcutVerdict hotKeyShortcutVerdict(std::uint32_t keyCode, std::uint32_t modifiers) {
    if (keyCode == kKeyEscape || keyCode == kKeyDelete || keyCode == kKeyForwardDelete) {
        return HotKeyShortcutVerdict::forbiddenKey;
    }
    if (!(modifiers & (kHotKeyCommand | kHotKeyOption | kHotKeyControl))) {
        return HotKeyShortcutVerdict::missingModifier;
    }
    if ((modifiers | kHotKeyShift) == (kHotKeyOption | kHotKeyShift))
        return HotKeyShortcutVerdict::optionOnly;
    const bool controlOption = (modifiers & kHotKeyControl) && (modifiers & kHotKeyOption);
    if ((controlOption && !(modifiers & kHotKeyCommand)) ||
        (modifiers == (kHotKeyCommand | kHotKeyOption) && keyCode == kKeyD)) {
        return HotKeyShortcutVerdict::reservedBySystem;
    }
    return HotKeyShortcutVerdict::accepted;
}

} // namespace wrenfold
