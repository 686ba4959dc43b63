#include "inventory/InventoryRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {
namespace {

// Four applications, published: 10 (frontmost, seats 101 and 102), 20 (201 and 202), 30 (301) and 40
// without seats, which has the fallback.
struct Inventory {
    TrackedApps apps;
    std::optional<platform::Pid> frontmost = 10;
    InventoryRecords records;
    SnapshotPublication publication;

    Inventory() {
        add(10, {101, 102});
        add(20, {201, 202});
        add(30, {301});
        add(40, {});
        seat(10, 101).isFocused = true;
        rebuild();
        publication.publish();
    }

    void add(platform::Pid pid, std::initializer_list<platform::WindowNumber> numbers) {
        AppEntry entry;
        entry.pid = pid;
        entry.bundleIdentifier = "com.example.app" + std::to_string(pid);
        entry.appName = "App " + std::to_string(pid);
        for (const auto number : numbers)
            addSeat(entry, number);
        apps.add(TrackedApp(std::move(entry)));
    }

    static void addSeat(AppEntry& app, platform::WindowNumber number) {
        WindowEntry seat;
        seat.windowNumber = number;
        seat.title = "Window " + std::to_string(number);
        seat.bounds = platform::Rect(10, 20, 800, 600);
        seat.displayUUID = "display-1";
        app.windowsByID.edit().emplace(number, seat);
        app.windowOrder.push_back(number);
    }

    static void removeSeat(AppEntry& app, platform::WindowNumber number) {
        app.windowsByID.edit().erase(number);
        std::erase(app.windowOrder, number);
    }

    AppEntry& app(platform::Pid pid) { return apps.find(pid)->entry; }
    WindowEntry& seat(platform::Pid pid, platform::WindowNumber number) {
        return app(pid).windowsByID.edit().at(number);
    }

    bool rebuild() { return records.rebuild(apps, frontmost, publication); }

    // What a rebuild of every record from nothing gives for the same processes.
    VuzeSnapshot wholeRebuild() {
        InventoryRecords fresh;
        SnapshotPublication whole;
        fresh.rebuild(apps, frontmost, whole);
        return whole.newest();
    }
};

struct Change {
    const char* name;
    std::function<void(Inventory&)> apply;
    // Only the touched processes' part of the records is looked at; otherwise the rebuild is whole.
    bool staysWithTheTouched;
};

TEST(InventoryRecordsTest, ARebuildOfTheTouchedProcessesGivesWhatAWholeRebuildGives) {
    const std::vector<Change> changes{
        {"retitle", [](Inventory& at) { at.seat(10, 102).title = "Renamed"; }, true},
        {"minimize",
         [](Inventory& at) {
             at.seat(10, 101).isMinimized = true;
             at.seat(10, 101).isFocused = false;
         },
         true},
        {"frame and display",
         [](Inventory& at) {
             at.seat(20, 201).bounds = platform::Rect(900, 20, 400, 300);
             at.seat(20, 201).displayUUID = "display-2";
         },
         true},
        {"application hidden", [](Inventory& at) { at.app(20).isHidden = true; }, true},
        {"focus moves to another application",
         [](Inventory& at) {
             at.frontmost = 20;
             at.seat(20, 202).isFocused = true;
         },
         true},
        {"frontmost moves, nothing read yet", [](Inventory& at) { at.frontmost = 20; }, true},
        {"frontmost leaves the tracked applications", [](Inventory& at) { at.frontmost = 99; }, true},
        {"two applications retitled together",
         [](Inventory& at) {
             at.seat(10, 101).title = "First";
             at.seat(20, 202).title = "Second";
         },
         true},
        {"touched, nothing changed", [](Inventory& at) { at.app(20); }, true},
        {"a window moves to another application",
         [](Inventory& at) {
             Inventory::removeSeat(at.app(10), 102);
             Inventory::addSeat(at.app(20), 102);
         },
         true},
        {"a window closes while another is retitled",
         [](Inventory& at) {
             Inventory::removeSeat(at.app(20), 202);
             at.seat(20, 201).title = "Renamed";
         },
         true},
        {"a window opens", [](Inventory& at) { Inventory::addSeat(at.app(10), 103); }, true},
        {"seats reordered", [](Inventory& at) { std::ranges::reverse(at.app(10).windowOrder); }, true},
        {"a window opens between two others",
         [](Inventory& at) {
             Inventory::addSeat(at.app(10), 103);
             std::ranges::rotate(at.app(10).windowOrder, at.app(10).windowOrder.end() - 1);
         },
         true},
        {"a window closes and another opens in its place",
         [](Inventory& at) {
             Inventory::removeSeat(at.app(20), 201);
             Inventory::addSeat(at.app(20), 203);
             std::ranges::reverse(at.app(20).windowOrder);
         },
         true},
        {"a window listed twice", [](Inventory& at) { at.app(10).windowOrder.push_back(101); }, false},
        {"a seat leaves the table while its number is still listed",
         [](Inventory& at) { at.app(10).windowsByID.edit().erase(101); }, false},
        {"a window comes to another application while the first still has it",
         [](Inventory& at) { Inventory::addSeat(at.app(20), 102); }, false},
        {"the last seat closes and the fallback comes",
         [](Inventory& at) {
             Inventory::removeSeat(at.app(20), 201);
             Inventory::removeSeat(at.app(20), 202);
         },
         false},
        {"frontmost moves to the application without seats", [](Inventory& at) { at.frontmost = 40; }, false},
        {"an application starts", [](Inventory& at) { at.add(50, {501}); }, false},
        {"an application is forgotten", [](Inventory& at) { at.apps.erase(20); }, false},
        {"a snapshot published in the tracker's place",
         [](Inventory& at) {
             at.publication.replace(VuzeSnapshot{});
             at.seat(10, 102).title = "Renamed";
         },
         false},
    };
    const auto unseenID = WindowID::forWindowNumber(301);
    for (const auto& change : changes) {
        Inventory inventory;
        const auto before = inventory.publication.newest();
        change.apply(inventory);
        const bool changed = inventory.rebuild();
        const auto after = inventory.publication.newest();
        EXPECT_EQ(after, inventory.wholeRebuild()) << change.name;
        EXPECT_EQ(changed, after != before) << change.name;
        inventory.publication.publish();
        EXPECT_EQ(inventory.publication.published(), after) << change.name;

        // A change made to a process without touching it shows which records the rebuild made again.
        Inventory unseen;
        auto& unseenSeat = unseen.seat(30, 301);
        unseen.apps.forgetTouches();
        unseenSeat.title = "Unseen";
        change.apply(unseen);
        unseen.rebuild();
        EXPECT_EQ(unseen.publication.newest().windows.at(unseenID).title != "Unseen",
                  change.staysWithTheTouched)
            << change.name;
    }
}

// One inventory through a row of changes, each rebuilt and published: after each, the newest records and
// what the publication says changed are those of a publication always rebuilt whole.
TEST(InventoryRecordsTest, EveryStepOfARowOfChangesPublishesWhatWholeRebuildsPublish) {
    struct Step {
        const char* name;
        std::function<void(Inventory&)> apply;
    };
    const std::vector<Step> steps{
        {"a window opens", [](Inventory& at) { Inventory::addSeat(at.app(10), 103); }},
        {"a window opens first",
         [](Inventory& at) {
             Inventory::addSeat(at.app(10), 104);
             std::ranges::rotate(at.app(10).windowOrder, at.app(10).windowOrder.end() - 1);
         }},
        {"retitled", [](Inventory& at) { at.seat(10, 104).title = "Renamed"; }},
        {"minimized", [](Inventory& at) { at.seat(20, 201).isMinimized = true; }},
        {"windows open in two applications",
         [](Inventory& at) {
             Inventory::addSeat(at.app(20), 203);
             Inventory::addSeat(at.app(30), 302);
         }},
        {"the first window closes", [](Inventory& at) { Inventory::removeSeat(at.app(10), 104); }},
        {"a window closes and its number comes back in another application",
         [](Inventory& at) {
             Inventory::removeSeat(at.app(10), 103);
             Inventory::addSeat(at.app(20), 103);
         }},
        {"a window closes and another opens in its place",
         [](Inventory& at) {
             Inventory::removeSeat(at.app(30), 302);
             Inventory::addSeat(at.app(30), 303);
         }},
        {"a window opens and closes again before the publication",
         [](Inventory& at) {
             Inventory::addSeat(at.app(30), 304);
             at.rebuild();
             Inventory::removeSeat(at.app(30), 304);
         }},
        {"a closed window's number comes back in its application",
         [](Inventory& at) { Inventory::addSeat(at.app(10), 104); }},
        {"a window retitled as it closes",
         [](Inventory& at) {
             at.seat(10, 102).title = "Closing";
             Inventory::removeSeat(at.app(10), 102);
         }},
        {"a seat leaves the order", [](Inventory& at) { std::erase(at.app(20).windowOrder, 203); }},
        {"an application exits", [](Inventory& at) { at.apps.erase(20); }},
        {"focus moves",
         [](Inventory& at) {
             at.frontmost = 30;
             at.seat(30, 301).isFocused = true;
         }},
        {"the application without seats opens its first window",
         [](Inventory& at) { Inventory::addSeat(at.app(40), 401); }},
        {"a window opens after the whole rebuild",
         [](Inventory& at) { Inventory::addSeat(at.app(40), 402); }},
    };
    Inventory inventory;
    SnapshotPublication whole;
    InventoryRecords{}.rebuild(inventory.apps, inventory.frontmost, whole);
    whole.publish();
    for (const auto& step : steps) {
        step.apply(inventory);
        inventory.rebuild();
        InventoryRecords{}.rebuild(inventory.apps, inventory.frontmost, whole);
        EXPECT_EQ(inventory.publication.newest(), whole.newest()) << step.name;
        const auto outcome = inventory.publication.publish();
        const auto expected = whole.publish();
        EXPECT_EQ(outcome.changed, expected.changed) << step.name;
        EXPECT_EQ(outcome.windowSetChanged, expected.windowSetChanged) << step.name;
        EXPECT_EQ(outcome.changedInPlace, expected.changedInPlace) << step.name;
        EXPECT_EQ(inventory.publication.published(), whole.published()) << step.name;
    }
}

TEST(InventoryRecordsTest, ChangesBetweenRebuildsAddUpUntilTheRebuild) {
    Inventory inventory;
    inventory.seat(10, 101).title = "First";
    inventory.frontmost = 20;
    inventory.seat(20, 201).isFocused = true;
    EXPECT_TRUE(inventory.rebuild());
    EXPECT_EQ(inventory.publication.newest(), inventory.wholeRebuild());
    // Unpublished, the next change is rewritten over the pending one and the focus moves back.
    inventory.seat(10, 101).title = "Second";
    inventory.frontmost = 10;
    EXPECT_TRUE(inventory.rebuild());
    EXPECT_EQ(inventory.publication.newest(), inventory.wholeRebuild());
    EXPECT_FALSE(inventory.rebuild());
    const auto outcome = inventory.publication.publish();
    EXPECT_TRUE(outcome.changedInPlace.has_value());
    EXPECT_EQ(inventory.publication.published(), inventory.wholeRebuild());
}

} // namespace
} // namespace wrenfold
