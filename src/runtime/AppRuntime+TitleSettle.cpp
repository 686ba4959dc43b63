#include "runtime/AppRuntime.h"

#include "model/StripItem.h"
#include "platform/Clock.h"

namespace wrenfold {

void AppRuntime::applyTitleSettle(const Windows& windows, const std::vector<WindowID>& orderedWindowIDs) {
    if (!switches_.titleSettleEnabled)
        return;
    std::map<std::string, std::string> rawTitles;
    for (const auto& item : StripItem::makeItems(windows, orderedWindowIDs)) {
        if (!item.isAppLevelFallback)
            rawTitles.insert_or_assign(item.id, item.title);
    }
    const auto now = clock_.uptime();
    auto held = titleSettle_.update(rawTitles, now);
    if (held != heldLabelTitlesByChipID_) {
        heldLabelTitlesByChipID_ = std::move(held);
        Q_EMIT heldLabelTitlesChanged();
    }

    titleSettleTimer_.cancel();
    const auto release = titleSettle_.nextReleaseTime();
    if (!release)
        return;
    titleSettleTimer_ =
        scheduler_.after(WindowTitleSettle::timerDelay(*release, now), weakly([this] {
                             if (isStarted())
                                 applyTitleSettle(snapshot_.windows, snapshot_.orderedWindowIDs);
                         }));
}

} // namespace wrenfold
