#pragma once

#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/TrackedApps.h"
#include "platform/Clock.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace wrenfold {

// The applications the periodic pass's skip gate passed over, so that a pass over the very capture of the
// pass before looks again only at those touched since, those it did not pass over and those whose longest
// time unread ran out: the gate would pass over the others again. Main thread only.
class PeriodicPassSkips {
public:
    explicit PeriodicPassSkips(const TrackedApps& apps) : apps_(apps) {}
    PeriodicPassSkips(const PeriodicPassSkips&) = delete;
    PeriodicPassSkips& operator=(const PeriodicPassSkips&) = delete;

    // The processes the gate must look at over this capture at this uptime, in tracking order; every one
    // when the last pass's verdicts do not carry over.
    std::vector<platform::Pid> toDecide(const SharedCGWindowSnapshot& cgSnapshot,
                                        platform::TimeInterval uptime,
                                        platform::TimeInterval maxSkipInterval);
    // The gate passed over the application, last read in full at this uptime.
    void noteSkipped(platform::Pid pid, platform::TimeInterval lastFullReadUptime);
    // The verdicts of this capture are all noted.
    void settle(const SharedCGWindowSnapshot& cgSnapshot);

private:
    void forget(platform::Pid pid);

    const TrackedApps& apps_;
    SharedCGWindowSnapshot::Reference cgSnapshot_;
    TrackedApps::Mark mark_ = 0;
    std::map<platform::Pid, platform::TimeInterval> skipped_;
    std::set<std::pair<platform::TimeInterval, platform::Pid>> byLastFullRead_;
    // Looked at by the last pass and not passed over.
    std::set<platform::Pid> unsettled_;
};

} // namespace wrenfold
