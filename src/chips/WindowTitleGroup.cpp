#include "chips/WindowTitleGroup.h"

#include "chips/WindowTitleShortening.h"

#include <algorithm>
#include <iterator>

namespace wrenfold {

const std::string& WindowTitleGroup::afterPrefix(const Member& member, qsizetype count) {
    return count == 0 ? member.alone : *member.prefix.title;
}

const QStringList& WindowTitleGroup::charactersAfterPrefix(const Member& member, qsizetype count) {
    return count == 0 ? member.characters : member.prefixCharacters;
}

bool WindowTitleGroup::replaceChanged(std::span<const Chip> chips, const ShortenOne& shortenOne) {
    const auto same = [](const Member& member, const Chip& chip) {
        return member.title == chip.title && member.appName == chip.appName;
    };
    const std::size_t before = members_.size();
    const std::size_t after = chips.size();
    const std::size_t most = std::min(before, after);
    std::size_t head = 0;
    while (head < most && same(members_[head], chips[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < most - head && same(members_[before - 1 - tail], chips[after - 1 - tail])) {
        ++tail;
    }
    const std::size_t removed = before - head - tail;
    const std::size_t added = after - head - tail;
    if (removed == 0 && added == 0) {
        return false;
    }
    std::vector<Member> made(added);
    for (std::size_t i = 0; i < added; ++i) {
        Member& member = made[i];
        member.title = chips[head + i].title;
        member.appName = chips[head + i].appName;
        member.alone = shortenOne(member.title, member.appName);
        member.characters = titleCharacters(member.alone);
    }
    const auto at = static_cast<std::ptrdiff_t>(head);
    members_.erase(members_.begin() + at, members_.begin() + at + static_cast<std::ptrdiff_t>(removed));
    members_.insert(members_.begin() + at, std::make_move_iterator(made.begin()),
                    std::make_move_iterator(made.end()));
    labels_.erase(labels_.begin() + at, labels_.begin() + at + static_cast<std::ptrdiff_t>(removed));
    labels_.insert(labels_.begin() + at, added, std::string());
    return head == 0;
}

const std::vector<std::string>& WindowTitleGroup::labels(std::span<const Chip> chips,
                                                         const ShortenOne& shortenOne) {
    const bool firstChanged = replaceChanged(chips, shortenOne);
    if (firstChanged) {
        ++leadingEpoch_;
    }
    // A single chip keeps its title whole.
    qsizetype prefixCount = 0;
    qsizetype suffixCount = 0;
    if (members_.size() > 1) {
        // Each member's characters shared with the first member's stand until the first member changes, so
        // the common prefix is the least of them without comparing a title that did not change.
        const Member& first = members_.front();
        qsizetype shared = first.characters.size();
        for (Member& member : members_) {
            if (member.leadingEpoch != leadingEpoch_) {
                member.leading = sharedLeadingCharacters(first.characters, member.characters);
                member.leadingEpoch = leadingEpoch_;
            }
            shared = std::min(shared, member.leading);
        }
        if (prefixCut_.epoch != leadingEpoch_ || prefixCut_.shared != shared) {
            prefixCut_ = {leadingEpoch_, shared, titlePrefixCut(first.characters.mid(0, shared))};
        }
        const qsizetype cut = prefixCut_.cut;
        if (cut > 0) {
            bool blank = false;
            for (Member& member : members_) {
                if (member.prefix.count != cut) {
                    member.prefix = {cut, cutTitle(member.alone, cut, true)};
                    member.prefixCharacters =
                        member.prefix.title ? titleCharacters(*member.prefix.title) : QStringList();
                }
                blank = blank || !member.prefix.title;
            }
            prefixCount = blank ? 0 : cut;
        }
        // The same for the common suffix of the titles after the prefix pass.
        if (firstChanged || prefixCount != prefixCount_) {
            ++trailingEpoch_;
        }
        const QStringList& firstAfter = charactersAfterPrefix(first, prefixCount);
        shared = firstAfter.size();
        for (Member& member : members_) {
            if (member.trailingEpoch != trailingEpoch_) {
                member.trailing =
                    sharedTrailingCharacters(firstAfter, charactersAfterPrefix(member, prefixCount));
                member.trailingEpoch = trailingEpoch_;
            }
            shared = std::min(shared, member.trailing);
        }
        if (suffixCut_.epoch != trailingEpoch_ || suffixCut_.shared != shared) {
            suffixCut_ = {trailingEpoch_, shared, titleSuffixCut(firstAfter.mid(firstAfter.size() - shared))};
        }
        const qsizetype tailCut = suffixCut_.cut;
        if (tailCut > 0) {
            bool blank = false;
            for (Member& member : members_) {
                if (member.suffix.count != tailCut || member.suffixBase != prefixCount) {
                    member.suffix = {tailCut, cutTitle(afterPrefix(member, prefixCount), tailCut, false)};
                    member.suffixBase = prefixCount;
                }
                blank = blank || !member.suffix.title;
            }
            suffixCount = blank ? 0 : tailCut;
        }
    }
    prefixCount_ = prefixCount;
    // Only the labels of new members, or of all when a cut moved, are written again.
    const std::pair cuts{prefixCount, suffixCount};
    for (std::size_t i = 0; i < members_.size(); ++i) {
        Member& member = members_[i];
        if (member.labelCuts != cuts) {
            labels_[i] = suffixCount > 0 ? *member.suffix.title : afterPrefix(member, prefixCount);
            member.labelCuts = cuts;
        }
    }
    return labels_;
}

} // namespace wrenfold
