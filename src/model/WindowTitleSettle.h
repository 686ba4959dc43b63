#pragma once

#include "model/CanonicalText.h"
#include "platform/SharedText.h"
#include "platform/Time.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wrenfold {

// Holds a chip's label at its previous title while the window's title keeps flipping, and lets it follow
// again once the title has been quiet for a while. Times are uptime seconds as the caller passes them.
class WindowTitleSettle {
public:
    struct Policy {
        platform::TimeInterval memoryWindow = 6.0; // how far back changes are counted
        int flipThreshold = 3; // earlier changes in the window from which a change is held
        platform::TimeInterval quietInterval = 2.0;
        bool operator==(const Policy&) const = default;
    };

    explicit WindowTitleSettle(Policy policy) : policy_(policy) {}
    WindowTitleSettle() : WindowTitleSettle(Policy{}) {}

    // A chip's id, kept as a copy that shares the item's, and its current title.
    using ChipTitle = std::pair<platform::SharedText, std::string_view>;

    // `titles`: every chip present now and its current title, in id order with each id once. Returns the
    // shown title of each held chip only; chips absent from the result show their current title.
    std::map<std::string, std::string> update(const std::vector<ChipTitle>& titles,
                                              platform::TimeInterval now);
    // How the chips differ from those of the last update; each list in id order with each id once.
    struct ChipChanges {
        // Chips gone since.
        std::vector<platform::SharedText> left{};
        // Chips new since, with their titles.
        std::vector<ChipTitle> came{};
        // Chips kept whose title may have changed; every other kept chip keeps the title it had then.
        std::vector<ChipTitle> retitled{};
    };
    // The same as update() on the chips of the last update with `changes` made to them, at the cost of the
    // changed and the held chips (and a move of the table when chips come or go). None, and nothing done,
    // when the changes do not fit the chips known: one that left or was retitled unknown, one that came
    // known.
    std::optional<std::map<std::string, std::string>> updateChanged(const ChipChanges& changes,
                                                                    platform::TimeInterval now);
    // The earliest time at which a held chip can be released; none when no chip is held.
    std::optional<platform::TimeInterval> nextReleaseTime() const;

    // Delay of the one-shot timer that re-runs update() for `releaseTime`; never shorter than 50 ms, so a
    // release time already past does not spin.
    static platform::TimeInterval timerDelay(platform::TimeInterval releaseTime, platform::TimeInterval now);

    const Policy& policy() const { return policy_; }

private:
    struct Entry {
        std::string displayed;
        // The title last passed in, in its bytes.
        std::string raw;
        platform::TimeInterval lastChangeAt = 0;
        std::vector<platform::TimeInterval> changeTimes; // oldest first
        bool isHeld() const { return !unicodetext::canonicallyEqual(displayed, raw); }
    };

    using Entries = std::vector<std::pair<platform::SharedText, Entry>>;

    void apply(Entry& entry, std::string_view title, platform::TimeInterval now) const;
    // Applies the title to a chip known before and notes whether it is held.
    void applyKnown(Entries::value_type& chip, std::string_view title, platform::TimeInterval now);
    std::map<std::string, std::string> heldTitles() const;

    Policy policy_;
    // Every chip's entry in id order, one array rather than a tree node per chip.
    Entries entries_;
    // The ids of the held entries.
    std::set<platform::SharedText, std::less<>> heldIDs_;
};

} // namespace wrenfold
