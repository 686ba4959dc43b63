#include "inventory/AbsentSeatWatch.h"

#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/ManualDispatchQueues.h"
#include "platform/sim/VirtualClock.h"
#include "platform/sim/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {
namespace {

// Processes 10, 20 and 30 with two seats each, none probed yet, and the catch-up's requests.
struct Watch {
    platform::VirtualClock clock;
    platform::VirtualScheduler scheduler{clock};
    platform::ManualDispatchQueues queues;
    platform::CapturingSystemLog log;
    WindowInventoryAnomalyLog inventoryLog{WindowInventoryLogConfiguration{}, queues, clock, log, "test"};
    TrackedApps apps;
    std::vector<platform::Pid> requested;
    AbsentSeatWatch watch{{clock, scheduler, inventoryLog, true}, apps, [this](platform::Pid pid) {
                              requested.push_back(pid);
                          }};

    Watch() {
        for (const platform::Pid pid : {10, 20, 30})
            add(pid);
    }
    void add(platform::Pid pid) {
        AppEntry entry;
        entry.pid = pid;
        for (const auto number : {pid * 10 + 1, pid * 10 + 2}) {
            WindowEntry seat;
            seat.windowNumber = static_cast<platform::WindowNumber>(number);
            entry.windowsByID.edit().emplace(seat.windowNumber, seat);
            entry.windowOrder.push_back(seat.windowNumber);
        }
        apps.add(TrackedApp(std::move(entry)));
    }
    // Probes the seat next this many seconds from now; none stops probing it.
    void probeIn(platform::Pid pid, platform::WindowNumber number,
                 std::optional<platform::TimeInterval> delay) {
        auto& seat = apps.find(pid)->entry.windowsByID.edit().at(number);
        seat.absentProbe.reset();
        if (delay) {
            seat.absentProbe.emplace();
            seat.absentProbe->nextProbeUptime = clock.uptime() + *delay;
        }
    }
    // What a walk of every seat of every process asks for now.
    std::vector<platform::Pid> overdue() const {
        std::vector<platform::Pid> pids;
        for (const auto pid : apps.order()) {
            for (const auto* seat : apps.find(pid)->entry.orderedSeats()) {
                if (seat->absentProbe && clock.uptime() >= seat->absentProbe->nextProbeUptime) {
                    pids.push_back(pid);
                    break;
                }
            }
        }
        return pids;
    }
};

TEST(AbsentSeatWatch, TheCatchUpAsksForWhatAWalkOfEverySeatWouldAsEachProbeFallsDue) {
    const std::vector<std::pair<std::string, std::function<void(Watch&)>>> changes{
        {"probes set",
         [](Watch& w) {
             w.probeIn(30, 302, 12);
             w.probeIn(10, 101, 20);
             w.probeIn(10, 102, 7);
         }},
        {"a probe put off", [](Watch& w) { w.probeIn(30, 302, 40); }},
        {"a probe dropped", [](Watch& w) { w.probeIn(10, 102, std::nullopt); }},
        {"a process forgotten", [](Watch& w) { w.apps.erase(10); }},
        {"a process tracked with a probe",
         [](Watch& w) {
             w.add(40);
             w.probeIn(40, 401, 3);
         }},
        {"every process handed out",
         [](Watch& w) {
             w.apps.byPID();
             w.probeIn(20, 201, 0);
         }},
    };
    Watch w;
    for (const auto& [what, change] : changes) {
        change(w);
        for (int pass = 0; pass < 4; ++pass) {
            w.requested.clear();
            w.watch.requestOverdue();
            EXPECT_EQ(w.requested, w.overdue()) << what << " at " << w.clock.uptime();
            w.clock.advance(5);
        }
    }
}

// The seats a rearm weighs are those of the chip order: a number without a seat and a repeated number are
// passed over, and a seat the order does not name is not probed.
TEST(AbsenceProbing, RearmsForTheEarliestProbeOfTheSeatsInChipOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<platform::WindowNumber, platform::TimeInterval>> probes;
        AbsenceProbing::Rearm rearm;
        std::optional<platform::TimeInterval> delay;
    };
    const std::vector<Case> cases = {
        {"none probed", {}, AbsenceProbing::Rearm::idle, std::nullopt},
        {"one", {{1, 3}}, AbsenceProbing::Rearm::armed, 3},
        {"the earlier of two", {{1, 3}, {2, 1}}, AbsenceProbing::Rearm::armed, 1},
        {"one due", {{1, 3}, {2, 0}}, AbsenceProbing::Rearm::due, std::nullopt},
        {"beyond the horizon", {{2, 6}}, AbsenceProbing::Rearm::idle, std::nullopt},
        {"outside the order", {{3, 1}}, AbsenceProbing::Rearm::idle, std::nullopt},
        {"outside the order and earlier", {{3, 0}, {2, 4}}, AbsenceProbing::Rearm::armed, 4},
    };
    const platform::TimeInterval now = 100;
    for (const auto& c : cases) {
        AppEntry entry;
        for (const platform::WindowNumber number : {1, 2, 3}) {
            WindowEntry seat;
            seat.windowNumber = number;
            entry.windowsByID.edit().emplace(number, seat);
        }
        entry.windowOrder = {1, 9, 2, 1};
        for (const auto& [number, delay] : c.probes)
            entry.windowsByID.edit().at(number).absentProbe.emplace().nextProbeUptime = now + delay;
        std::optional<platform::TimeInterval> scheduled;
        AbsenceProbing probing;
        EXPECT_EQ(probing.rearm(entry, now,
                                [&](platform::TimeInterval delay) {
                                    scheduled = delay;
                                    return platform::TimerHandle();
                                }),
                  c.rearm)
            << c.name;
        EXPECT_EQ(scheduled, c.delay) << c.name;
    }
}

} // namespace
} // namespace wrenfold
