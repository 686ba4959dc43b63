#pragma once

#include "platform/WindowServer.h"
#include <cstdint>
#include <set>

namespace wrenfold {

// What the periodic skip gate remembers of an application's last readable reconcile round.
struct ReconcileGateState {
    platform::WindowNumberSet lastWindowNumbers;
    double lastFullReadUptime = 0;
    // An Accessibility notification arrived since that round.
    bool dirty = false;
    bool lastReadWasUnread = false;
    // The round changed the seats or the shadow pool.
    bool lastRoundChanged = false;
    platform::WindowNumberSet lastSeatOnScreenIDs;

    bool operator==(const ReconcileGateState&) const = default;
};

} // namespace wrenfold
