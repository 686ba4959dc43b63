#include "settings/AppLanguageOption.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace wrenfold {

namespace {

struct LanguageEntry {
    std::string_view localeCode;
    std::string_view nativeName;
};

constexpr std::array<LanguageEntry, 16> kEntries{{
    {"zh-Hans", "简体中文"},
    {"zh-Hant", "繁體中文"},
    {"en", "English"},
    {"ja", "日本語"},
    {"de", "Deutsch"},
    {"fr", "Français"},
    {"es", "Español (España)"},
    {"es-419", "Español (Latinoamérica)"},
    {"pt-BR", "Português (Brasil)"},
    {"pt-PT", "Português (Portugal)"},
    {"it", "Italiano"},
    {"ko", "한국어"},
    {"ru", "Русский"},
    {"tr", "Türkçe"},
    {"hi", "हिन्दी"},
    {"vi", "Tiếng Việt"},
}};

constexpr std::array<std::string_view, 4> kTraditionalChineseMarkers{"hant", "tw", "hk", "mo"};

// Lower case, "_" as "-", split at "-" without empty pieces.
std::vector<std::string> pieces(std::string_view identifier) {
    std::vector<std::string> result;
    std::string current;
    for (const char c : identifier) {
        if (c == '-' || c == '_') {
            if (!current.empty())
                result.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    if (!current.empty())
        result.push_back(std::move(current));
    return result;
}

// How well a localization serves a preference: 2 for the language in the same region, 1 for a variant whose
// area holds the preference's region, 0 otherwise. Spain's Spanish serves Spain; Latin American Spanish
// the other regions. Portugal's Portuguese serves Portugal, Angola and Mozambique; Brazil's the rest.
int matchScore(std::string_view localization, const std::vector<std::string>& preference) {
    const auto offered = pieces(localization);
    if (offered.empty() || preference.empty() || offered.front() != preference.front())
        return 0;
    const std::string region = preference.size() > 1 ? preference.back() : std::string();
    const bool hasVariants = offered.front() == "es" || offered.front() == "pt";
    if (offered.size() == 1) {
        // A bare language serves its home region; Spanish and Portuguese leave the others to their variants.
        const bool home =
            region.empty() || region == offered.front() || (offered.front() == "pt" && region == "br");
        return home ? 2 : (hasVariants ? 0 : 1);
    }
    if (offered.back() == region)
        return 2;
    if (offered.back() == "419")
        return region != "es" && !region.empty() ? 1 : 0;
    if (offered.back() == "pt")
        return region == "ao" || region == "mz" ? 1 : 0;
    if (offered.back() == "br")
        return region != "pt" ? 1 : 0;
    return 0;
}

} // namespace

const std::array<AppLanguageOption, 16>& AppLanguageOptions::all() {
    static const std::array<AppLanguageOption, 16> options = [] {
        std::array<AppLanguageOption, 16> result{};
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = static_cast<AppLanguageOption>(i);
        return result;
    }();
    return options;
}

std::string_view AppLanguageOptions::localeCode(AppLanguageOption option) {
    return kEntries[static_cast<std::size_t>(option)].localeCode;
}

std::string_view AppLanguageOptions::nativeName(AppLanguageOption option) {
    return kEntries[static_cast<std::size_t>(option)].nativeName;
}

std::optional<AppLanguageOption> AppLanguageOptions::resolve(std::string_view identifier) {
    const auto parts = pieces(identifier);
    if (parts.empty())
        return std::nullopt;
    const std::string& language = parts.front();
    const auto anyLater = [&](auto predicate) {
        return std::any_of(parts.begin() + 1, parts.end(), predicate);
    };
    if (language == "zh") {
        const bool traditional = anyLater([](const std::string& piece) {
            return std::ranges::find(kTraditionalChineseMarkers, piece) != kTraditionalChineseMarkers.end();
        });
        return traditional ? AppLanguageOption::zhHant : AppLanguageOption::zhHans;
    }
    if (language == "hi") {
        if (std::ranges::find(parts, "latn") != parts.end())
            return std::nullopt;
        return AppLanguageOption::hindi;
    }
    if (language == "es") {
        constexpr std::array options{AppLanguageOption::spanish, AppLanguageOption::spanishLatinAmerica};
        return bestMatch(options, identifier);
    }
    if (language == "pt") {
        constexpr std::array options{AppLanguageOption::portugueseBrazil,
                                     AppLanguageOption::portuguesePortugal};
        return bestMatch(options, identifier);
    }
    static constexpr std::array<std::pair<std::string_view, AppLanguageOption>, 9> kSimple{{
        {"en", AppLanguageOption::english},
        {"ja", AppLanguageOption::japanese},
        {"de", AppLanguageOption::german},
        {"fr", AppLanguageOption::french},
        {"it", AppLanguageOption::italian},
        {"ko", AppLanguageOption::korean},
        {"ru", AppLanguageOption::russian},
        {"tr", AppLanguageOption::turkish},
        {"vi", AppLanguageOption::vietnamese},
    }};
    for (const auto& [code, option] : kSimple) {
        if (language == code)
            return option;
    }
    return std::nullopt;
}

std::optional<AppLanguageOption> AppLanguageOptions::bestMatch(std::span<const AppLanguageOption> options,
                                                               std::string_view identifier) {
    if (options.empty())
        return std::nullopt;
    const auto preference = pieces(identifier);
    std::optional<AppLanguageOption> best;
    int bestScore = 0;
    for (const auto option : options) {
        if (const int score = matchScore(localeCode(option), preference); score > bestScore) {
            best = option;
            bestScore = score;
        }
    }
    return best.value_or(options.front());
}

} // namespace wrenfold
