#include "runtime/TitleSettling.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace wrenfold {

TitleSettling::TitleSettling(Services services, Hooks hooks)
    : services_(services), hooks_(std::move(hooks)) {}

void TitleSettling::apply() {
    if (!hooks_.enabled)
        return;
    const auto titles = StripItem::windowChipTitles(services_.items);
    uniqueChipIDs_ = std::ssize(titles) ==
                     std::ranges::count(services_.items, false,
                                        [](const StripItem& item) { return item.isAppLevelFallback; });
    const auto now = services_.clock.uptime();
    settle(settle_.update(titles, now), now);
}

namespace {

// How the window chips of `after` differ from those of `before`: the chips that keep their places at either
// end are compared where they are, and only the ones between are matched by id.
WindowTitleSettle::ChipChanges chipChanges(std::span<const SharedStripItem> before,
                                           std::span<const SharedStripItem> after) {
    using ChipTitle = WindowTitleSettle::ChipTitle;
    WindowTitleSettle::ChipChanges changes;
    const auto keeps = [&](const SharedStripItem& was, const SharedStripItem& is) {
        if (was.shared() == is.shared())
            return true;
        if (was->id != is->id || was->isAppLevelFallback != is->isAppLevelFallback)
            return false;
        if (!is->isAppLevelFallback && was->title != is->title)
            changes.retitled.emplace_back(is->id, is->title);
        return true;
    };
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && keeps(before[head], after[head]))
        ++head;
    std::size_t beforeEnd = before.size();
    std::size_t afterEnd = after.size();
    while (beforeEnd > head && afterEnd > head && keeps(before[beforeEnd - 1], after[afterEnd - 1])) {
        --beforeEnd;
        --afterEnd;
    }
    const auto windowChips = [](std::span<const SharedStripItem> items) {
        std::vector<ChipTitle> chips;
        for (const StripItem& item : items) {
            if (!item.isAppLevelFallback)
                chips.emplace_back(item.id, item.title);
        }
        std::ranges::sort(chips, {}, &ChipTitle::first);
        return chips;
    };
    const auto gone = windowChips(before.subspan(head, beforeEnd - head));
    const auto came = windowChips(after.subspan(head, afterEnd - head));
    auto was = gone.begin();
    auto is = came.begin();
    while (was != gone.end() || is != came.end()) {
        if (is == came.end() || (was != gone.end() && was->first < is->first)) {
            changes.left.push_back((was++)->first);
        } else if (was == gone.end() || is->first < was->first) {
            changes.came.push_back(*is++);
        } else {
            if (was->second != is->second)
                changes.retitled.push_back(*is);
            ++was;
            ++is;
        }
    }
    std::ranges::sort(changes.retitled, {}, &ChipTitle::first);
    return changes;
}

} // namespace

void TitleSettling::applyChanged(std::span<const SharedStripItem> previous) {
    if (!hooks_.enabled)
        return;
    if (!uniqueChipIDs_)
        return apply();
    const auto now = services_.clock.uptime();
    settle(settle_.updateChanged(chipChanges(previous, services_.items), now), now);
}

void TitleSettling::settle(std::optional<std::map<std::string, std::string>> held,
                           platform::TimeInterval now) {
    if (!held)
        return apply();
    if (*held != heldLabelTitlesByChipID_) {
        heldLabelTitlesByChipID_ = std::move(*held);
        hooks_.heldTitlesChanged();
    }

    timer_.cancel();
    const auto release = settle_.nextReleaseTime();
    if (!release)
        return;
    timer_ = services_.scheduler.after(WindowTitleSettle::timerDelay(*release, now),
                                       lifetime_.token().guard([this] {
                                           if (hooks_.isStarted())
                                               applyChanged(services_.items);
                                       }));
}

} // namespace wrenfold
