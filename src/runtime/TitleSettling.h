#pragma once

#include "model/StripItem.h"
#include "model/WindowTitleSettle.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
} // namespace platform

// Title settling: a chip whose window's title keeps changing keeps an older title on its label until the
// title has been quiet for a while. Each published snapshot updates the held titles; a timer releases them
// when no new snapshot comes. Main thread only.
class TitleSettling {
public:
    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        // The chips of the runtime's published snapshot, read again when the release timer fires.
        const std::vector<SharedStripItem>& items;
    };

    struct Hooks {
        // Off: no title is ever held.
        bool enabled = true;
        // Whether the runtime is running; a release timer that fires otherwise does nothing.
        std::function<bool()> isStarted;
        // `heldLabelTitlesByChipID()` changed.
        std::function<void()> heldTitlesChanged;
    };

    TitleSettling(Services services, Hooks hooks);

    // Chips whose label keeps an older title while the window's title keeps changing.
    const std::map<std::string, std::string>& heldLabelTitlesByChipID() const {
        return heldLabelTitlesByChipID_;
    }
    // The titles of a snapshot just published.
    void apply();
    // The same given the chips before the publication, `previous`: only the chips that came, left or were
    // retitled and the held ones are settled, unless a chip's id is repeated.
    void applyChanged(std::span<const SharedStripItem> previous);
    void cancel() { timer_.cancel(); }
    bool hasTimer() const { return timer_.isActive(); }

private:
    // Takes the held titles that an update at `now` came to (none: the whole pass has to settle instead)
    // and sets the release timer.
    void settle(std::optional<std::map<std::string, std::string>> held, platform::TimeInterval now);

    Services services_;
    Hooks hooks_;
    WindowTitleSettle settle_{
        WindowTitleSettle::Policy{.memoryWindow = 6.0, .flipThreshold = 3, .quietInterval = 2.0}};
    std::map<std::string, std::string> heldLabelTitlesByChipID_;
    // Whether the window chips' ids were each once at the last whole pass: a repeated id's title is its
    // last chip's, which a change of one of its chips alone does not tell.
    bool uniqueChipIDs_ = false;
    platform::TimerHandle timer_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
