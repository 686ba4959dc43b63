#pragma once

#include "model/StripItem.h"
#include "model/WindowTitleSettle.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <functional>
#include <map>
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
    void cancel() { timer_.cancel(); }
    bool hasTimer() const { return timer_.isActive(); }

private:
    Services services_;
    Hooks hooks_;
    WindowTitleSettle settle_{
        WindowTitleSettle::Policy{.memoryWindow = 6.0, .flipThreshold = 3, .quietInterval = 2.0}};
    std::map<std::string, std::string> heldLabelTitlesByChipID_;
    platform::TimerHandle timer_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
