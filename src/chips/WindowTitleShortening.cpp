#include "chips/WindowTitleShortening.h"

#include "model/UnicodeText.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <string_view>

namespace wrenfold {

namespace {

using Graphemes = QStringList;

// Searched in this order; a tie between two occurrences goes to the earlier one.
constexpr std::array<std::string_view, 17> kSeparatorTexts = {
    " \u2014 ", " \u2013 ", " - ", " | ",    " \u00B7 ", " \u00BB ", " > ", "\uFF1A", ": ",
    "\u2014",   "\u2013",   "|",   "\u00B7", "\u00BB",   ">",        ":",   "-",
};

const std::array<Graphemes, 17>& titleSeparators() {
    static const std::array<Graphemes, 17> separators = [] {
        std::array<Graphemes, 17> result;
        std::ranges::transform(kSeparatorTexts, result.begin(), [](std::string_view text) {
            return unicodetext::graphemes(unicodetext::fromUtf8(text));
        });
        return result;
    }();
    return separators;
}

// Titles of plain ASCII without a carriage return (the one ASCII pair that makes a single character): each
// byte is one user-perceived character, canonically equal only to itself, so the part they share is found
// on their bytes, without splitting thousands of titles into characters.
bool plainAscii(const std::vector<std::string>& titles) {
    return std::ranges::all_of(titles, [](const std::string& title) {
        return std::ranges::all_of(title,
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\r'; });
    });
}

// Whether a shared part of plain ASCII titles may hold a separator: every separator that ASCII text can match
// is ASCII itself, and holds one of these characters.
bool mayHoldSeparator(std::string_view shared) {
    static const std::string marks = [] {
        std::string found;
        for (const auto text : kSeparatorTexts) {
            for (const char c : text) {
                if (c != ' ' && static_cast<unsigned char>(c) < 0x80 && found.find(c) == std::string::npos) {
                    found.push_back(c);
                }
            }
        }
        return found;
    }();
    return shared.find_first_of(marks) != std::string_view::npos;
}

std::string_view asciiCommonPrefix(const std::vector<std::string>& titles) {
    std::string_view prefix = titles.front();
    for (const auto& title : titles) {
        prefix = prefix.substr(
            0, static_cast<std::size_t>(std::ranges::mismatch(prefix, title).in1 - prefix.begin()));
    }
    return prefix;
}

std::string_view asciiCommonSuffix(const std::vector<std::string>& titles) {
    std::string_view suffix = titles.front();
    for (const auto& title : titles) {
        const auto shared =
            std::ranges::mismatch(suffix.rbegin(), suffix.rend(), title.rbegin(), title.rend());
        suffix = suffix.substr(static_cast<std::size_t>(suffix.rend() - shared.in1));
    }
    return suffix;
}

bool sameCharacter(const QString& a, const QString& b) {
    return a == b || unicodetext::canonicallyEqual(a, b);
}

bool matchesAt(const Graphemes& text, qsizetype at, const Graphemes& needle) {
    if (at < 0 || at + needle.size() > text.size()) {
        return false;
    }
    for (qsizetype i = 0; i < needle.size(); ++i) {
        if (!sameCharacter(text[at + i], needle[i])) {
            return false;
        }
    }
    return true;
}

std::vector<Graphemes> split(const std::vector<std::string>& titles) {
    std::vector<Graphemes> result;
    result.reserve(titles.size());
    for (const auto& title : titles) {
        result.push_back(unicodetext::graphemes(unicodetext::fromUtf8(title)));
    }
    return result;
}

Graphemes commonPrefix(const std::vector<Graphemes>& titles) {
    Graphemes prefix = titles.front();
    for (std::size_t i = 1; i < titles.size(); ++i) {
        qsizetype shared = 0;
        while (shared < prefix.size() && shared < titles[i].size() &&
               sameCharacter(prefix[shared], titles[i][shared])) {
            ++shared;
        }
        prefix = prefix.mid(0, shared);
    }
    return prefix;
}

Graphemes reversed(Graphemes text) {
    std::ranges::reverse(text);
    return text;
}

std::optional<TitleSeparatorRange> lastSeparatorRange(const Graphemes& text) {
    std::optional<TitleSeparatorRange> best;
    for (const auto& separator : titleSeparators()) {
        for (qsizetype at = text.size() - separator.size(); at >= 0; --at) {
            if (matchesAt(text, at, separator)) {
                const TitleSeparatorRange found{at, at + separator.size()};
                if (!best || found.end > best->end) {
                    best = found;
                }
                break;
            }
        }
    }
    return best;
}

std::optional<TitleSeparatorRange> firstSeparatorRange(const Graphemes& text) {
    std::optional<TitleSeparatorRange> best;
    for (const auto& separator : titleSeparators()) {
        for (qsizetype at = 0; at + separator.size() <= text.size(); ++at) {
            if (matchesAt(text, at, separator)) {
                if (!best || at < best->start) {
                    best = TitleSeparatorRange{at, at + separator.size()};
                }
                break;
            }
        }
    }
    return best;
}

// Applies the cut to every title; the titles come back unchanged when one would be left blank.
std::vector<std::string> applyCut(const std::vector<std::string>& titles, const std::vector<Graphemes>& split,
                                  qsizetype count, bool fromStart) {
    std::vector<std::string> cut;
    cut.reserve(titles.size());
    for (const auto& title : split) {
        const auto kept =
            fromStart ? title.mid(count) : title.mid(0, std::max<qsizetype>(0, title.size() - count));
        cut.push_back(unicodetext::toUtf8(kept.join(QString())));
    }
    if (!allTitlesNonBlank(cut)) {
        return titles;
    }
    for (auto& title : cut) {
        title = unicodetext::toUtf8(unicodetext::trimmed(unicodetext::fromUtf8(title)));
    }
    return cut;
}

} // namespace

std::optional<TitleSeparatorRange> lastTitleSeparatorRange(const std::string& text) {
    return lastSeparatorRange(unicodetext::graphemes(unicodetext::fromUtf8(text)));
}

bool allTitlesNonBlank(const std::vector<std::string>& titles) {
    return std::ranges::all_of(titles, [](const std::string& title) {
        return !unicodetext::trimmed(unicodetext::fromUtf8(title)).isEmpty();
    });
}

std::vector<std::string> trimCommonTitlePrefix(const std::vector<std::string>& titles) {
    if (titles.empty() || (plainAscii(titles) && !mayHoldSeparator(asciiCommonPrefix(titles)))) {
        return titles;
    }
    const auto characters = split(titles);
    const auto prefix = commonPrefix(characters);
    if (prefix.isEmpty()) {
        return titles;
    }
    const auto separator = lastSeparatorRange(prefix);
    if (!separator || separator->end == 0) {
        return titles;
    }
    return applyCut(titles, characters, separator->end, true);
}

std::vector<std::string> trimCommonTitleSuffix(const std::vector<std::string>& titles) {
    if (titles.empty() || (plainAscii(titles) && !mayHoldSeparator(asciiCommonSuffix(titles)))) {
        return titles;
    }
    const auto characters = split(titles);
    std::vector<Graphemes> backwards;
    backwards.reserve(characters.size());
    for (const auto& title : characters) {
        backwards.push_back(reversed(title));
    }
    const auto suffix = reversed(commonPrefix(backwards));
    if (suffix.isEmpty()) {
        return titles;
    }
    const auto separator = firstSeparatorRange(suffix);
    if (!separator) {
        return titles;
    }
    const auto count = suffix.size() - separator->start;
    if (count == 0) {
        return titles;
    }
    return applyCut(titles, characters, count, false);
}

} // namespace wrenfold
