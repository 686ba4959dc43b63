#include "chips/WindowTitleShortening.h"

#include "model/UnicodeText.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace wrenfold {

namespace {

using Graphemes = QStringList;

// Searched in this order; a tie between two occurrences goes to the earlier one.
const std::array<Graphemes, 17>& titleSeparators() {
    static const std::array<Graphemes, 17> separators = [] {
        const std::array<const char*, 17> texts = {
            " \u2014 ", " \u2013 ", " - ", " | ",    " \u00B7 ", " \u00BB ", " > ", "\uFF1A", ": ",
            "\u2014",   "\u2013",   "|",   "\u00B7", "\u00BB",   ">",        ":",   "-",
        };
        std::array<Graphemes, 17> result;
        std::ranges::transform(texts, result.begin(), [](const char* text) {
            return unicodetext::graphemes(QString::fromUtf8(text));
        });
        return result;
    }();
    return separators;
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
    if (titles.empty()) {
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
    if (titles.empty()) {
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
