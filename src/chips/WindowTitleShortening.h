#pragma once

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
// The separator occurrence that ends furthest right (the earlier separator of the table on a tie).
std::optional<TitleSeparatorRange> lastTitleSeparatorRange(const std::string& text);
// True when every title, trimmed, keeps at least one character (true for no titles).
bool allTitlesNonBlank(const std::vector<std::string>& titles);

} // namespace wrenfold
