#include "runtime/TitleSettling.h"

#include "platform/Clock.h"

#include <utility>

namespace wrenfold {

TitleSettling::TitleSettling(Services services, Hooks hooks)
    : services_(services), hooks_(std::move(hooks)) {}

void TitleSettling::apply() {
    if (!hooks_.enabled)
        return;
    const auto now = services_.clock.uptime();
    auto held = settle_.update(StripItem::windowChipTitles(services_.items), now);
    if (held != heldLabelTitlesByChipID_) {
        heldLabelTitlesByChipID_ = std::move(held);
        hooks_.heldTitlesChanged();
    }

    timer_.cancel();
    const auto release = settle_.nextReleaseTime();
    if (!release)
        return;
    timer_ = services_.scheduler.after(WindowTitleSettle::timerDelay(*release, now),
                                       lifetime_.token().guard([this] {
                                           if (hooks_.isStarted())
                                               apply();
                                       }));
}

} // namespace wrenfold
