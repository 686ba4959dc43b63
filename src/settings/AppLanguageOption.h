#pragma once

#include "model/RawValueTable.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wrenfold {

// The interface languages the application offers, in the language menu's order. The raw value is the case
// name; the native name is never translated; the locale code is what the language preference stores.
enum class AppLanguageOption {
    zhHans,
    zhHant,
    english,
    japanese,
    german,
    french,
    spanish,
    spanishLatinAmerica,
    portugueseBrazil,
    portuguesePortugal,
    italian,
    korean,
    russian,
    turkish,
    hindi,
    vietnamese
};

inline constexpr RawValueTable<AppLanguageOption, 16> kAppLanguageOptionRawValues{
    {"zhHans", "zhHant", "english", "japanese", "german", "french", "spanish", "spanishLatinAmerica",
     "portugueseBrazil", "portuguesePortugal", "italian", "korean", "russian", "turkish", "hindi",
     "vietnamese"}};

struct AppLanguageOptions {
    static const std::array<AppLanguageOption, 16>& all();
    static std::string_view localeCode(AppLanguageOption option);
    static std::string_view nativeName(AppLanguageOption option);
    // Any common spelling of a language identifier ("zh_TW", "zh-Hant-HK", "pt-BR", "en-GB"); nothing for a
    // language that is not offered.
    static std::optional<AppLanguageOption> resolve(std::string_view identifier);
    // The option that localization matching prefers for the identifier; the first option when nothing
    // matches better, nothing for an empty list.
    static std::optional<AppLanguageOption> bestMatch(std::span<const AppLanguageOption> options,
                                                      std::string_view identifier);
};

} // namespace wrenfold
