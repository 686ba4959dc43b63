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

bool isAscii(const QString& character) {
    return character.size() == 1 && character.front().unicode() < 0x80;
}

bool sameCharacter(const QString& a, const QString& b) {
    // Two ASCII characters are their own canonical forms: the separator search compares mostly these.
    if (isAscii(a) && isAscii(b)) {
        return a == b;
    }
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

// Every title cut by `count` characters and trimmed; the titles unchanged when one would be left blank.
std::vector<std::string> cutAll(const std::vector<std::string>& titles, qsizetype count, bool fromStart) {
    std::vector<std::string> cut;
    cut.reserve(titles.size());
    for (const auto& title : titles) {
        auto kept = cutTitle(title, count, fromStart);
        if (!kept) {
            return titles;
        }
        cut.push_back(std::move(*kept));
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

QStringList titleCharacters(const std::string& title) {
    Graphemes characters = unicodetext::graphemes(unicodetext::fromUtf8(title));
    for (QString& character : characters) {
        // Plain ASCII is its own canonical form: most titles are spared the normalisation.
        if (!isAscii(character)) {
            character = unicodetext::canonical(character);
        }
    }
    return characters;
}

qsizetype sharedLeadingCharacters(const QStringList& a, const QStringList& b) {
    const qsizetype most = std::min(a.size(), b.size());
    qsizetype shared = 0;
    while (shared < most && a[shared] == b[shared]) {
        ++shared;
    }
    return shared;
}

qsizetype sharedTrailingCharacters(const QStringList& a, const QStringList& b) {
    const qsizetype most = std::min(a.size(), b.size());
    qsizetype shared = 0;
    while (shared < most && a[a.size() - 1 - shared] == b[b.size() - 1 - shared]) {
        ++shared;
    }
    return shared;
}

qsizetype titlePrefixCut(const QStringList& prefix) {
    if (prefix.isEmpty()) {
        return 0;
    }
    const auto separator = lastSeparatorRange(prefix);
    return separator ? separator->end : 0;
}

qsizetype titleSuffixCut(const QStringList& suffix) {
    if (suffix.isEmpty()) {
        return 0;
    }
    const auto separator = firstSeparatorRange(suffix);
    return separator ? suffix.size() - separator->start : 0;
}

std::optional<std::string> cutTitle(const std::string& title, qsizetype count, bool fromStart) {
    const Graphemes characters = unicodetext::graphemes(unicodetext::fromUtf8(title));
    const Graphemes kept = fromStart ? characters.mid(count)
                                     : characters.mid(0, std::max<qsizetype>(0, characters.size() - count));
    const QString trimmed = unicodetext::trimmed(kept.join(QString()));
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return unicodetext::toUtf8(trimmed);
}

std::vector<std::string> trimCommonTitlePrefix(const std::vector<std::string>& titles) {
    if (titles.empty()) {
        return titles;
    }
    const QStringList first = titleCharacters(titles.front());
    qsizetype shared = first.size();
    for (std::size_t i = 1; i < titles.size() && shared > 0; ++i) {
        shared = std::min(shared, sharedLeadingCharacters(first, titleCharacters(titles[i])));
    }
    const qsizetype count = titlePrefixCut(first.mid(0, shared));
    return count == 0 ? titles : cutAll(titles, count, true);
}

std::vector<std::string> trimCommonTitleSuffix(const std::vector<std::string>& titles) {
    if (titles.empty()) {
        return titles;
    }
    const QStringList first = titleCharacters(titles.front());
    qsizetype shared = first.size();
    for (std::size_t i = 1; i < titles.size() && shared > 0; ++i) {
        shared = std::min(shared, sharedTrailingCharacters(first, titleCharacters(titles[i])));
    }
    const qsizetype count = titleSuffixCut(first.mid(first.size() - shared));
    return count == 0 ? titles : cutAll(titles, count, false);
}

} // namespace wrenfold
