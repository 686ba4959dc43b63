#pragma once

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// Several window chips of one application often share a leading ("Project — a.txt") or trailing
// ("Report — Viewer") part. The strip cuts the shared part of such a group, first the prefix, then the
// suffix of the result, but only at a recognised separator and only when no title would be left blank.
// Titles are counted and compared in user-perceived characters, so emoji and combining marks stay whole.

// Where a separator occurrence sits in a text, in user-perceived characters.
struct TitleSeparatorRange {
    long start = 0;
    long end = 0;
    bool operator==(const TitleSeparatorRange&) const = default;
};

std::vector<std::string> trimCommonTitlePrefix(const std::vector<std::string>& titles);
std::vector<std::string> trimCommonTitleSuffix(const std::vector<std::string>& titles);

// The two passes in parts, for a group that keeps its titles' characters between changes.
// A title's user-perceived characters, each in canonical form, so that equal characters compare equal.
QStringList titleCharacters(const std::string& title);
// How many characters two titles share at their start, and at their end.
qsizetype sharedLeadingCharacters(const QStringList& a, const QStringList& b);
qsizetype sharedTrailingCharacters(const QStringList& a, const QStringList& b);
// How many characters the prefix pass cuts from the start of titles whose common prefix is `prefix`, and the
// suffix pass from the end of titles whose common suffix is `suffix`: 0 when it cuts nothing.
qsizetype titlePrefixCut(const QStringList& prefix);
qsizetype titleSuffixCut(const QStringList& suffix);
// `title` without its first (`fromStart`) or last `count` characters, trimmed; none when nothing but white
// space would remain, which leaves the whole group uncut.
std::optional<std::string> cutTitle(const std::string& title, qsizetype count, bool fromStart);
// The separator occurrence that ends furthest right (the earlier separator of the table on a tie).
std::optional<TitleSeparatorRange> lastTitleSeparatorRange(const std::string& text);
// True when every title, trimmed, keeps at least one character (true for no titles).
bool allTitlesNonBlank(const std::vector<std::string>& titles);

} // namespace wrenfold
