#include "runtime/AppRuntime.h"

#include "model/StripItem.h"
#include "platform/Clock.h"

namespace wrenfold {

void AppRuntime::applyTitleSettle(const Windows& windows, const std::vector<WindowID>& orderedWindowIDs) {
    if (!switches_.titleSettleEnabled)
        return;
    const auto now = clock_.uptime();
    auto held = titleSettle_.update(StripItem::windowChipTitles(windows, orderedWindowIDs), now);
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
