#include "inventory/SeatDisplays.h"

#include "platform/Environment.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/VirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {
namespace {

const platform::Rect kLeft(100, 100, 400, 300);
const platform::Rect kRight(1200, 100, 400, 300);

// Two displays side by side, "left" and "right", 1000 by 1000 points.
WindowDisplayAttribution::Table twoDisplays() {
    return {{{"left", {0, 0, 1000, 1000}, {0, 0, 1000, 1000}},
             {"right", {1000, 0, 1000, 1000}, {1000, 0, 1000, 1000}}},
            "left"};
}

// One desktop's seats and their displays.
struct Seats {
    platform::VirtualClock& clock;
    platform::Environment environment;
    platform::CapturingSystemLog log;
    WindowDisplayAttribution::Table table = twoDisplays();
    TrackedApps apps;
    SeatDisplays displays{{clock, environment, log, [this] { return table; }}, apps, [] {}};

    explicit Seats(platform::VirtualClock& sharedClock) : clock(sharedClock) {
        for (const platform::Pid pid : {10, 20, 30}) {
            AppEntry entry;
            entry.pid = pid;
            for (const auto number : {pid * 10 + 1, pid * 10 + 2})
                addSeat(entry, static_cast<platform::WindowNumber>(number));
            apps.add(TrackedApp(std::move(entry)));
        }
    }
    static void addSeat(AppEntry& app, platform::WindowNumber number) {
        WindowEntry seat;
        seat.windowNumber = number;
        seat.bounds = kLeft;
        seat.displayUUID = "left";
        app.windowsByID.edit().emplace(number, seat);
        app.windowOrder.push_back(number);
    }
    WindowEntry& seat(platform::Pid pid, platform::WindowNumber number) {
        return apps.find(pid)->entry.windowsByID.edit().at(number);
    }
    std::map<platform::WindowNumber, std::optional<std::string>> keys() const {
        std::map<platform::WindowNumber, std::optional<std::string>> keys;
        for (const auto pid : apps.order()) {
            for (const auto& [number, seat] : *apps.find(pid)->entry.windowsByID)
                keys[number] = seat.displayUUID;
        }
        return keys;
    }
};

// The same seats twice: one re-keyed over the very capture pass after pass, as the periodic pass hands it on,
// and one over a copy of it each time, which walks every seat.
struct Twins {
    platform::VirtualClock clock;
    Seats shared{clock};
    Seats walked{clock};
    SharedCGWindowSnapshot cgSnapshot{AppTrackerCGWindowSnapshot{}};

    Twins() {
        list({{201, kRight}, {202, kLeft}});
        for (int pass = 0; pass < 3; ++pass)
            compare("settling");
    }
    // Every seat on the left but those given, and one more window of process 30 that has no seat yet.
    void list(const std::map<platform::WindowNumber, platform::Rect>& except) {
        AppTrackerCGWindowSnapshot snapshot;
        for (const auto number : {101, 102, 201, 202, 301, 302, 303})
            snapshot.boundsByWindowID[static_cast<platform::WindowNumber>(number)] = kLeft;
        for (const auto& [number, frame] : except)
            snapshot.boundsByWindowID[number] = frame;
        cgSnapshot = SharedCGWindowSnapshot(std::move(snapshot));
    }
    void both(const std::function<void(Seats&)>& change) {
        change(shared);
        change(walked);
    }
    void compare(const std::string& what) {
        const bool sharedChanged = shared.displays.reattribute(cgSnapshot);
        const bool walkedChanged = walked.displays.reattribute(SharedCGWindowSnapshot(cgSnapshot.get()));
        EXPECT_EQ(sharedChanged, walkedChanged) << what;
        EXPECT_EQ(shared.keys(), walked.keys()) << what;
    }
};

TEST(SeatDisplays, AReKeyingOverTheSameCaptureComesOutAsAWalkOfEverySeat) {
    struct Case {
        std::string name;
        std::function<void(Twins&)> change;
    };
    const auto inBoth = [](std::function<void(Seats&)> change) {
        return [change = std::move(change)](Twins& twins) { twins.both(change); };
    };
    const auto holdFor = [](platform::TimeInterval seconds) {
        return [seconds](Seats& seats) {
            auto& seat = seats.seat(10, 101);
            seat.displayUUID = "right";
            seat.displayUUIDHoldUntil = seats.clock.now().addingTimeInterval(seconds);
        };
    };
    const std::vector<Case> cases{
        {"nothing", [](Twins&) {}},
        {"a key set elsewhere", inBoth([](Seats& seats) { seats.seat(20, 201).displayUUID = "left"; })},
        {"a held key", inBoth(holdFor(12))},
        {"a held key that runs out between passes", inBoth(holdFor(0.5))},
        {"an application hidden and shown again",
         [](Twins& twins) {
             twins.both([](Seats& seats) {
                 seats.apps.find(10)->entry.isHidden = true;
                 seats.seat(10, 102).displayUUID = "right";
             });
             twins.compare("hidden");
             twins.both([](Seats& seats) { seats.apps.find(10)->entry.isHidden = false; });
         }},
        {"a minimized seat restored",
         [](Twins& twins) {
             twins.both([](Seats& seats) {
                 seats.seat(30, 301).isMinimized = true;
                 seats.seat(30, 301).displayUUID = "right";
             });
             twins.compare("minimized");
             twins.both([](Seats& seats) { seats.seat(30, 301).isMinimized = false; });
         }},
        {"a seat appears", inBoth([](Seats& seats) {
             auto& app = seats.apps.find(30)->entry;
             Seats::addSeat(app, 303);
             app.windowsByID.edit().at(303).displayUUID = "right";
         })},
        {"a seat goes", inBoth([](Seats& seats) {
             auto& app = seats.apps.find(20)->entry;
             app.windowsByID.edit().erase(202);
             std::erase(app.windowOrder, 202);
         })},
        {"an application tracked", inBoth([](Seats& seats) {
             AppEntry entry;
             entry.pid = 40;
             Seats::addSeat(entry, 303);
             entry.windowsByID.edit().at(303).displayUUID = "right";
             seats.apps.add(TrackedApp(std::move(entry)));
         })},
        {"an application forgotten", inBoth([](Seats& seats) { seats.apps.erase(20); })},
        {"the screens change", inBoth([](Seats& seats) {
             seats.table.displays[1].cgFrame = {-1000, 0, 1000, 1000};
             seats.table.displays[0].cgFrame = {0, 0, 150, 1000};
             seats.displays.readTable();
         })},
        {"a window moves to the other display",
         [](Twins& twins) {
             twins.list({{201, kRight}, {302, kRight}});
         }},
    };
    for (const auto& c : cases) {
        Twins twins;
        c.change(twins);
        for (int pass = 0; pass < 4; ++pass) {
            twins.compare(c.name + ", pass " + std::to_string(pass));
            twins.clock.advance(1);
        }
    }
}

TEST(SeatDisplays, ASettledDesktopKeepsItsKeysPassAfterPassAndTouchesNoProcess) {
    Twins twins;
    EXPECT_EQ(twins.shared.seat(20, 201).displayUUID, "right");
    const auto mark = twins.shared.apps.mark();
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_FALSE(twins.shared.displays.reattribute(twins.cgSnapshot));
    EXPECT_EQ(twins.shared.apps.touchedSince(mark), std::set<platform::Pid>{});
}

} // namespace
} // namespace wrenfold
