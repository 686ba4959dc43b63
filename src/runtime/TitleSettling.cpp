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

void TitleSettling::applyChanged(std::span<const SharedStripItem> previous) {
    if (!hooks_.enabled)
        return;
    const auto& items = services_.items;
    if (!uniqueChipIDs_ || previous.size() != items.size())
        return apply();
    std::vector<WindowTitleSettle::ChipTitle> changed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (previous[i].shared() == items[i].shared())
            continue;
        const StripItem& before = previous[i];
        const StripItem& after = items[i];
        if (before.id != after.id || before.isAppLevelFallback != after.isAppLevelFallback)
            return apply();
        if (!after.isAppLevelFallback && before.title != after.title)
            changed.emplace_back(after.id, after.title);
    }
    std::ranges::sort(changed, {}, &WindowTitleSettle::ChipTitle::first);
    const auto now = services_.clock.uptime();
    settle(settle_.updateChanged(changed, now), now);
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
