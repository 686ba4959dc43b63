#pragma once

#include "platform/Environment.h"
#include "platform/Paths.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstddef>

namespace wrenfold::testing {

// The core services a unit under test needs, all simulated: virtual time, manual queues, a captured log,
// an environment snapshot, in-memory defaults and a private temporary home.
struct TestPlatform {
    platform::VirtualClock clock;
    platform::VirtualScheduler scheduler{clock};
    platform::ManualDispatchQueues queues;
    platform::CapturingSystemLog log;
    platform::Environment environment;
    platform::MemoryUserDefaults defaults;
    TempDir home;
    platform::Paths paths{home.path(), home.path() / "run"};

    // Drains every queue and runs the main-thread work they post, until both are quiet. Answers how many
    // blocks the queues ran: on the host, each would have woken a worker.
    std::size_t settle() {
        std::size_t blocks = 0;
        for (;;) {
            const auto drained = queues.drainAll();
            blocks += drained;
            if (drained + scheduler.runDue() == 0)
                return blocks;
        }
    }

    // Lets virtual time pass in small steps, running queues and main-thread work as they come due, so work
    // scheduled along the way runs near its own time rather than all at the end. Answers how many blocks the
    // queues ran.
    std::size_t run(platform::TimeInterval seconds) {
        constexpr platform::TimeInterval kStep = 0.05;
        const platform::TimeInterval end = clock.uptime() + seconds;
        std::size_t blocks = 0;
        while (clock.uptime() < end) {
            scheduler.advance(std::min(kStep, end - clock.uptime()));
            blocks += settle();
        }
        return blocks;
    }
};

} // namespace wrenfold::testing
