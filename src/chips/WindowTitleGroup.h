#pragma once

#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

// The labels of one application's window chips, kept from one build to the next: each chip's title
// shortened on its own, and of two chips or more, without the part the titles share (the prefix pass, then
// the suffix pass on its result, as trimCommonTitlePrefix and trimCommonTitleSuffix cut). Each chip keeps
// its characters and its cuts, so a window opening, closing or retitled among thousands of its
// application's shortens only its own title, unless the shared part's cut itself moves.
class WindowTitleGroup {
public:
    // One chip: its raw title and its application's name (views valid during the call).
    struct Chip {
        std::string_view title;
        std::string_view appName;
    };
    // A chip's title shortened on its own, before the group's cuts.
    using ShortenOne = std::function<std::string(const std::string& title, const std::string& appName)>;

    // The labels of `chips`, in order; valid until the next call.
    const std::vector<std::string>& labels(std::span<const Chip> chips, const ShortenOne& shortenOne);

private:
    // A cut made at `count` characters: the cut title, none when it would be blank.
    struct Cut {
        qsizetype count = -1;
        std::optional<std::string> title;
    };
    struct Member {
        std::string title;
        std::string appName;
        std::string alone;
        QStringList characters;
        // Characters shared with the first member's, at `leadingEpoch` (the first member's), and with the
        // first member's title after the prefix pass, at `trailingEpoch`.
        qsizetype leading = 0;
        std::uint64_t leadingEpoch = 0;
        qsizetype trailing = 0;
        std::uint64_t trailingEpoch = 0;
        Cut prefix;
        QStringList prefixCharacters;
        // The suffix cut of the title after a prefix pass of `suffixBase` characters.
        Cut suffix;
        qsizetype suffixBase = -1;
        // The cuts the member's label was written with; none before it was.
        std::optional<std::pair<qsizetype, qsizetype>> labelCuts;
    };

    // Keeps the members that match `chips` at their start and end, makes the ones between; true when the
    // first member changed.
    bool replaceChanged(std::span<const Chip> chips, const ShortenOne& shortenOne);
    // The title after the prefix pass of `count` characters (0: none), and its characters.
    static const std::string& afterPrefix(const Member& member, qsizetype count);
    static const QStringList& charactersAfterPrefix(const Member& member, qsizetype count);

    std::vector<Member> members_;
    std::vector<std::string> labels_;
    // Move when the counts they stamp go stale; a new member's stamps (0) are stale from the start.
    std::uint64_t leadingEpoch_ = 1;
    std::uint64_t trailingEpoch_ = 1;
    // The prefix pass's cut at the last call, which the trailing counts were made after.
    qsizetype prefixCount_ = -1;
    // A pass's cut as found for the first member's characters at an epoch and the count all members share:
    // while both stand, the cut does (the separator search is the dearest step of an unchanged group).
    struct FoundCut {
        std::uint64_t epoch = 0;
        qsizetype shared = -1;
        qsizetype cut = 0;
    };
    FoundCut prefixCut_;
    FoundCut suffixCut_;
};

} // namespace wrenfold
