#include "AppTrackerFixture.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

namespace wrenfold::testing {
namespace {

struct AppTrackerEvictionTest : AppTrackerTest {
    platform::Pid notes = 0;
    platform::WindowNumber window = 0;

    // Notes with one window, tracked; then its window closes.
    void closeLastWindow() {
        notes = launch("com.example.notes");
        window = open(notes, "Only");
        started();
        desktop.closeWindow(window);
        platform.settle();
    }
};

TEST_F(AppTrackerEvictionTest, AnApplicationThatTurnsAccessoryAfterItsLastWindowIsEvictedAtTheNextCheck) {
    closeLastWindow();
    ASSERT_TRUE(tracker->hasEvictionWatch(notes));
    EXPECT_EQ(orderedIDs(), std::vector<std::string>{"app-com.example.notes"});

    platform.scheduler.advance(1.0);
    platform.settle();
    desktop.setActivationPolicy(notes, platform::ActivationPolicy::accessory);
    platform.scheduler.advance(0.6); // 1.6 s: the third check is still ahead
    platform.settle();
    EXPECT_EQ(tracker->orderedAppEntries().size(), 1u);

    platform.scheduler.advance(0.2);
    platform.settle();
    EXPECT_TRUE(tracker->orderedAppEntries().empty());
    EXPECT_TRUE(tracker->snapshot().isEmpty());
    EXPECT_FALSE(tracker->hasEvictionWatch(notes));
    EXPECT_EQ(
        platform.log.count("evict: pid=" + std::to_string(notes) + " notes left .regular with no seats"), 1u);
}

TEST_F(AppTrackerEvictionTest, ARegularApplicationIsCheckedFiveTimesAndKept) {
    closeLastWindow();
    platform.scheduler.advance(8.6);
    platform.settle();
    EXPECT_TRUE(tracker->hasEvictionWatch(notes));
    platform.scheduler.advance(0.2);
    platform.settle();
    EXPECT_FALSE(tracker->hasEvictionWatch(notes));
    EXPECT_EQ(tracker->orderedAppEntries().size(), 1u);
}

TEST_F(AppTrackerEvictionTest, AWindowThatComesBackEndsTheWatchAndTheNextLossStartsAFreshOne) {
    closeLastWindow();
    open(notes, "Again");
    platform.settle();
    platform.scheduler.advance(0.2);
    platform.settle();
    EXPECT_FALSE(tracker->hasEvictionWatch(notes));
}

TEST_F(AppTrackerEvictionTest, TheSweepEvictsSeatlessAccessoryApplicationsButNeverTheFinder) {
    const auto finder = launch(platform::fileManagerBundleIdentifier());
    const auto helper = launch("com.example.helper");
    const auto bare = launch("com.example.bare");
    auto& subject = started();
    for (const auto pid : {helper, bare}) {
        desktop.activateApplication(pid);
        platform.settle();
    }
    ASSERT_EQ(subject.orderedAppEntries().size(), 3u);
    desktop.setActivationPolicy(helper, platform::ActivationPolicy::accessory);
    desktop.setActivationPolicy(finder, platform::ActivationPolicy::accessory);

    subject.sweepSeatlessApps();
    std::vector<platform::Pid> left;
    for (const auto& entry : subject.orderedAppEntries())
        left.push_back(entry.pid);
    EXPECT_EQ(left, (std::vector<platform::Pid>{finder, bare}));
}

} // namespace
} // namespace wrenfold::testing
