#include "inventory/WindowMoveBookkeeping.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using Hold = WindowMoveBookkeeping::DisplayKeyHold;
using MoveVerdict = WindowMoveBookkeeping::FailedMoveVerdict;

// Two applications sharing a bundle identifier and one without any; the first has seats 10 (on "left")
// and 11.
struct WindowMoveBookkeepingTest : ::testing::Test {
    testing::TestPlatform platform;
    std::map<platform::Pid, AppEntry> apps;
    std::vector<platform::Pid> appOrder{1, 2, 3};
    int republished = 0;

    WindowMoveBookkeepingTest() {
        apps[1].bundleIdentifier = "com.example.editor";
        apps[1].windowsByID.edit()[10].displayUUID = "left";
        apps[1].windowsByID.edit()[11];
        apps[2].bundleIdentifier = "com.example.editor";
        apps[2].lastWindowDisplayUUID = "right";
        apps[3];
    }

    WindowMoveBookkeeping::AppLookup lookup() {
        return [this](platform::Pid pid) {
            const auto app = apps.find(pid);
            return app == apps.end() ? nullptr : &app->second;
        };
    }
    WindowMoveBookkeeping make() {
        return WindowMoveBookkeeping(platform.clock, platform.environment, platform.log,
                                     [this] { ++republished; });
    }
    const WindowEntry& seat(platform::Pid pid, platform::WindowNumber number) {
        return apps.at(pid).windowsByID->at(number);
    }
    bool held(platform::Pid pid, platform::WindowNumber number) {
        return WindowMoveBookkeeping::isDisplayKeyHeld(seat(pid, number), platform.clock.now());
    }
};

TEST_F(WindowMoveBookkeepingTest, AMovedWindowKeepsItsNewDisplayForTheHold) {
    auto moves = make();
    EXPECT_TRUE(moves.noteWindowMoved(1, 10, std::string("right"), Hold::brief, lookup()));
    EXPECT_EQ(seat(1, 10).displayUUID, "right");
    EXPECT_EQ(republished, 1);
    platform.clock.advance(1.4);
    EXPECT_TRUE(held(1, 10));
    platform.clock.advance(0.1);
    EXPECT_FALSE(held(1, 10));

    // Until visible outlasts any pass; noting the same display replaces the hold without republishing.
    EXPECT_TRUE(moves.noteWindowMoved(1, 10, std::string("right"), Hold::untilVisible, lookup()));
    platform.clock.advance(86400 * 365);
    EXPECT_TRUE(held(1, 10));
    EXPECT_TRUE(moves.noteWindowMoved(1, 10, std::string("right"), Hold::none, lookup()));
    EXPECT_FALSE(held(1, 10));
    EXPECT_EQ(republished, 1);

    // An absent display differs from a present one.
    EXPECT_TRUE(moves.noteWindowMoved(1, 11, std::nullopt, Hold::none, lookup()));
    EXPECT_TRUE(moves.noteWindowMoved(1, 10, std::nullopt, Hold::none, lookup()));
    EXPECT_EQ(seat(1, 10).displayUUID, std::nullopt);
    EXPECT_EQ(republished, 2);

    EXPECT_FALSE(moves.noteWindowMoved(1, 99, std::string("right"), Hold::brief, lookup()));
    EXPECT_FALSE(moves.noteWindowMoved(9, 10, std::string("right"), Hold::brief, lookup()));
    EXPECT_EQ(republished, 2);
}

TEST_F(WindowMoveBookkeepingTest, AFailedMoveRollsBackOnScreenAndPinsOffScreen) {
    auto moves = make();
    moves.noteWindowMoved(1, 10, std::string("right"), Hold::brief, lookup());
    EXPECT_EQ(moves.noteMoveFailed(1, 10, std::string("right"), std::string("left"), {10}, lookup()),
              MoveVerdict::rolledBack);
    EXPECT_EQ(seat(1, 10).displayUUID, "left");
    EXPECT_FALSE(held(1, 10));

    EXPECT_EQ(moves.noteMoveFailed(1, 10, std::string("right"), std::string("left"), {11}, lookup()),
              MoveVerdict::pinnedToTarget);
    EXPECT_EQ(seat(1, 10).displayUUID, "right");
    EXPECT_EQ(seat(1, 10).displayUUIDHoldUntil, WindowMoveBookkeeping::kDistantFuture);
    EXPECT_EQ(republished, 3);

    EXPECT_EQ(moves.noteMoveFailed(1, 12, std::string("left"), std::string("right"), {12}, lookup()),
              MoveVerdict::seatGone);
    EXPECT_EQ(republished, 3);
}

TEST_F(WindowMoveBookkeepingTest, AWindowlessHomeMovesEveryProcessOfTheBundle) {
    platform.environment.set("VUZE_DISPLAY_TRACE", "1");
    auto moves = make();
    moves.noteNoWindowHome("", "left", appOrder, lookup());
    EXPECT_TRUE(platform.log.lines("display-trace").empty());

    moves.noteNoWindowHome("com.example.editor", "left", appOrder, lookup());
    EXPECT_EQ(apps.at(1).lastWindowDisplayUUID, "left");
    EXPECT_EQ(apps.at(2).lastWindowDisplayUUID, "left");
    EXPECT_EQ(apps.at(3).lastWindowDisplayUUID, std::nullopt);
    EXPECT_EQ(republished, 1);
    moves.noteNoWindowHome("com.example.editor", "left", appOrder, lookup());
    EXPECT_EQ(republished, 1);
    // Only applications in the tracker's order count.
    moves.noteNoWindowHome("com.example.editor", "right", {2}, lookup());
    EXPECT_EQ(apps.at(1).lastWindowDisplayUUID, "left");

    moves.noteWindowMoved(1, 10, std::string("right"), Hold::brief, lookup());
    EXPECT_EQ(platform.log.lines("display-trace"),
              (std::vector<std::string>{
                  "noteNoWindowHome bundle=com.example.editor to=left matchedPIDs=2 changed=true",
                  "noteNoWindowHome bundle=com.example.editor to=left matchedPIDs=2 changed=false",
                  "noteNoWindowHome bundle=com.example.editor to=right matchedPIDs=1 changed=true",
                  "noteWindowMoved pid=1 cg=10 left → right hold=brief",
              }));
}

TEST_F(WindowMoveBookkeepingTest, NothingIsTracedUnlessSwitchedOn) {
    auto moves = make();
    moves.noteNoWindowHome("com.example.editor", "left", appOrder, lookup());
    moves.noteWindowMoved(1, 10, std::string("right"), Hold::brief, lookup());
    moves.noteMoveFailed(1, 10, std::string("right"), std::string("left"), {}, lookup());
    // Read once: switching on later changes nothing.
    platform.environment.set("VUZE_DISPLAY_TRACE", "1");
    moves.noteWindowMoved(1, 10, std::string("left"), Hold::brief, lookup());
    EXPECT_TRUE(platform.log.lines("display-trace").empty());
}

} // namespace
} // namespace wrenfold
