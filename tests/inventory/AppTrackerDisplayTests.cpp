#include "AppTrackerFixture.h"

namespace wrenfold::testing {
namespace {

struct AppTrackerDisplayTest : AppTrackerTest {
    platform::Pid notes = 0;
    platform::WindowNumber window = 0;

    void SetUp() override {
        notes = launch("com.example.notes");
        window = open(notes, "Draft", platform::Rect(100, 100, 400, 300));
    }
    AppTrackerCGWindowSnapshot listedAt(platform::Rect frame) const {
        AppTrackerCGWindowSnapshot snapshot;
        snapshot.boundsByWindowID[window] = frame;
        return snapshot;
    }
};

TEST_F(AppTrackerDisplayTest, ASeatTakesTheDisplayOfItsFrameAndTheFallbackChipKeepsIt) {
    started();
    EXPECT_EQ(record(window)->displayUUID, "left");
    desktop.closeWindow(window);
    platform.settle();
    ASSERT_EQ(orderedIDs(), std::vector<std::string>{"app-com.example.notes"});
    EXPECT_EQ(tracker->snapshot().windows.begin()->second.displayUUID, "left");
}

TEST_F(AppTrackerDisplayTest, TheWindowListMovesAKeyOnlyAfterTwoPassesOnTheSameDisplay) {
    displayTable.displays.push_back({"third", {2000, 0, 1000, 1000}, {2000, 0, 1000, 1000}});
    auto& subject = started();
    const auto displayKey = [&] {
        return subject.orderedAppEntries()[0].windowsByID->at(window).displayUUID;
    };
    const platform::Rect onRight(1200, 100, 400, 300);
    const platform::Rect onThird(2200, 100, 400, 300);

    EXPECT_FALSE(subject.reattributeDisplays(listedAt(onRight)));
    EXPECT_FALSE(subject.reattributeDisplays(listedAt(onThird))) << "another display starts the count again";
    EXPECT_FALSE(subject.reattributeDisplays(listedAt(onRight)));
    EXPECT_EQ(displayKey(), "left");
    EXPECT_TRUE(subject.reattributeDisplays(listedAt(onRight)));
    EXPECT_EQ(displayKey(), "right");
}

TEST_F(AppTrackerDisplayTest, AScreenChangeReattributesEverySeatAndRepublishes) {
    started();
    displayTable = {{{"external", {-5000, -5000, 10000, 10000}, {-5000, -5000, 10000, 10000}}}, "external"};
    desktop.postWorkspaceEvent(platform::WorkspaceEvent::screenParametersDidChange);
    platform.settle();
    EXPECT_EQ(record(window)->displayUUID, "external");
}

TEST_F(AppTrackerDisplayTest, AHeldKeyIsLeftAloneByBothAttributions) {
    auto& subject = started();
    ASSERT_TRUE(
        subject.noteWindowMoved(notes, window, "right", WindowMoveBookkeeping::DisplayKeyHold::brief));
    platform.settle();
    EXPECT_EQ(record(window)->displayUUID, "right");
    subject.handleScreenParametersChange();
    subject.reattributeDisplays(listedAt(platform::Rect(100, 100, 400, 300)));
    EXPECT_FALSE(subject.reattributeDisplays(listedAt(platform::Rect(100, 100, 400, 300))));
    EXPECT_EQ(record(window)->displayUUID, "right");
}

} // namespace
} // namespace wrenfold::testing
