#include "AppTrackerFixture.h"

#include <atomic>

namespace wrenfold::testing {
namespace {

struct AppTrackerEventTest : AppTrackerTest {
    platform::Pid notes = 0;
    platform::WindowNumber window = 0;

    void SetUp() override {
        notes = launch("com.example.notes");
        // Its window list takes a moment to answer, so its reads wait on the read queue until a test lets
        // them finish.
        desktop.addFault({.call = platform::SimDesktop::AXCall::copyAttributeValue,
                          .pid = notes,
                          .name = std::string(platform::ax::kWindows),
                          .latency = 0.01});
        window = open(notes, "Draft");
        desktop.activateApplication(notes);
    }
    // Delivers notifications and starts reads, but leaves every read in flight.
    void deliver() { platform.scheduler.runDue(); }
    // Lets the reads in flight finish and their completions run (which may start trailing reads).
    void finishReads() {
        platform.queues.drainAll();
        platform.scheduler.runDue();
    }
};

TEST_F(AppTrackerEventTest, RequestsDuringAReadFoldIntoOneTrailingRead) {
    auto& subject = started();
    desktop.setTitle(window, "One");
    deliver();
    ASSERT_TRUE(subject.hasPendingEventRead(notes));
    desktop.setTitle(window, "Two");
    desktop.setTitle(window, "Three");
    deliver();

    finishReads();
    EXPECT_TRUE(subject.hasPendingEventRead(notes)) << "one trailing read";
    finishReads();
    EXPECT_FALSE(subject.hasPendingEventRead(notes)) << "and no more";
    EXPECT_EQ(record(window)->title, "Three");
}

TEST_F(AppTrackerEventTest, AMinimizeDuringAReadShowsAtOnceAndTheStaleReadIsFollowedByAFreshOne) {
    auto& subject = started();
    desktop.setTitle(window, "Renamed");
    deliver();
    ASSERT_TRUE(subject.hasPendingEventRead(notes));
    desktop.setMinimized(window, true);
    deliver();
    EXPECT_EQ(record(window)->status, WindowStatus::minimized);
    EXPECT_EQ(record(window)->title, "Draft") << "the read in flight has not landed";

    finishReads();
    EXPECT_TRUE(subject.hasPendingEventRead(notes)) << "the skipped read runs again";
    platform.settle();
    EXPECT_EQ(record(window)->title, "Renamed");
    EXPECT_EQ(record(window)->status, WindowStatus::minimized);
}

TEST_F(AppTrackerEventTest, AReadThatOutlivesAStopAndStartIsDroppedWithoutATrailingRead) {
    auto& subject = started();
    desktop.setTitle(window, "Renamed");
    deliver();
    desktop.setTitle(window, "Again");
    deliver();
    subject.stop();
    subject.start();
    finishReads();
    EXPECT_FALSE(subject.hasPendingEventRead(notes));
}

TEST_F(AppTrackerEventTest, ALaterProcessUnderTheSamePidInheritsNoReadOfTheOldOne) {
    auto& subject = started();
    desktop.setTitle(window, "Renamed");
    deliver();
    ASSERT_TRUE(subject.hasPendingEventRead(notes));
    desktop.quitApplication(notes);
    platform::SimDesktop::ApplicationSpec successor;
    successor.bundleIdentifier = "com.example.sketch";
    successor.pid = notes;
    ASSERT_EQ(desktop.launchApplication(successor), notes);
    desktop.activateApplication(notes);
    deliver();
    ASSERT_EQ(subject.orderedAppEntries().size(), 1u);
    EXPECT_EQ(subject.orderedAppEntries()[0].bundleIdentifier, "com.example.sketch");
    EXPECT_FALSE(subject.hasPendingEventRead(notes)) << "the old read went with the old process";

    // The old read lands on nothing; the newcomer keeps its fallback chip.
    finishReads();
    EXPECT_EQ(subject.orderedAppEntries()[0].bundleIdentifier, "com.example.sketch");
}

// The desktop's process table, counting start-time reads, with a pid that can be given to another process.
struct ReusableProcesses final : platform::Processes {
    platform::Processes& desktop;
    mutable std::atomic<int> startTimeReads = 0;
    std::atomic<platform::Pid> reused = 0;
    explicit ReusableProcesses(platform::Processes& processes) : desktop(processes) {}
    std::optional<platform::ProcessStartTime> startTime(platform::Pid pid) const override {
        ++startTimeReads;
        auto time = desktop.startTime(pid);
        if (time && pid == reused)
            time->seconds += 60;
        return time;
    }
    bool isAlive(platform::Pid pid) const override { return desktop.isAlive(pid); }
    platform::Pid currentPid() const override { return desktop.currentPid(); }
    std::optional<std::int64_t> bootTime() const override { return desktop.bootTime(); }
};

TEST_F(AppTrackerEventTest, AnEventReadReadsTheStartTimeOnceAndIsDroppedWhenThePidWentToAnotherProcess) {
    ReusableProcesses table(desktop.processes());
    processes = &table;
    started();
    desktop.setTitle(window, "Renamed");
    deliver();
    finishReads();
    ASSERT_EQ(record(window)->title, "Renamed");

    // The start time is kept with the tracked process: a read checks it once, when it completes.
    const int before = table.startTimeReads;
    desktop.setTitle(window, "Again");
    deliver();
    finishReads();
    EXPECT_EQ(record(window)->title, "Again");
    EXPECT_EQ(table.startTimeReads - before, 1);

    // The pid belongs to another process by the time the read completes: the read is not applied.
    desktop.setTitle(window, "Stranger's");
    deliver();
    table.reused = notes;
    finishReads();
    EXPECT_EQ(record(window)->title, "Again");
}

TEST_F(AppTrackerEventTest, AReadThatOutlivesTheTrackerIsDropped) {
    started();
    desktop.setTitle(window, "Renamed");
    deliver();
    ASSERT_TRUE(tracker->hasPendingEventRead(notes));
    tracker.reset();
    const auto publishedBefore = published.size();
    const auto loggedBefore = platform.log.messages().size();
    const auto eventsBefore = events().size();

    // The read lands after its tracker is gone: it must touch nothing, publish nothing, log nothing.
    platform.settle();
    EXPECT_EQ(published.size(), publishedBefore);
    EXPECT_EQ(platform.log.messages().size(), loggedBefore);
    EXPECT_EQ(events().size(), eventsBefore);
}

TEST_F(AppTrackerEventTest, WithoutBackgroundReadsACallbackReconcilesAtOnce) {
    platform.environment.set("VUZE_EVENT_AX_ASYNC", "0");
    auto& subject = started();
    desktop.setTitle(window, "Renamed");
    deliver();
    EXPECT_FALSE(subject.hasPendingEventRead(notes));
    EXPECT_EQ(record(window)->title, "Renamed");
}

TEST_F(AppTrackerEventTest, AnUnreadableApplicationKeepsItsSeats) {
    started();
    desktop.setTitle(window, "Renamed");
    desktop.setHung(notes, true);
    platform.scheduler.advance(AppTracker::kFrontmostPollInterval);
    platform.settle();
    ASSERT_NE(record(window), nullptr);
    EXPECT_EQ(record(window)->title, "Draft");
    const auto unread = events("reconcileUnread");
    ASSERT_FALSE(unread.empty());
    EXPECT_EQ(unread.back()["payload"]["readMode"], "timed");
}

TEST_F(AppTrackerEventTest, ASeatFollowsItsTabbedWindowAndKeepsItsToken) {
    platform::SimDesktop::WindowSpec tabSpec;
    tabSpec.owner = notes;
    tabSpec.title = "Second tab";
    tabSpec.tabOf = window;
    const auto tab = desktop.openWindow(tabSpec);
    started();
    const auto token = record(window)->groupID;
    ASSERT_EQ(record(tab), nullptr);

    desktop.selectTab(tab);
    platform.settle();
    ASSERT_NE(record(tab), nullptr);
    EXPECT_EQ(record(window), nullptr);
    EXPECT_EQ(record(tab)->groupID, token);
    EXPECT_EQ(record(tab)->title, "Second tab");
    const auto entries = tracker->orderedAppEntries();
    EXPECT_EQ(entries[0].windowsByID->at(tab).formerWindowNumbers, platform::WindowNumberSet{window});
}

TEST_F(AppTrackerEventTest, AClosedWindowWhoseNumberLingersInTheListIsReleasedOnlyWhileItsDestroyIsRecent) {
    const auto other = open(notes, "Other", platform::Rect(500, 400, 300, 200));
    started();
    desktop.closeWindow(window, {.notify = true, .lingerInWindowList = true});
    platform.settle();
    EXPECT_EQ(record(window), nullptr);
    EXPECT_NE(record(other), nullptr);
    const auto released = events("seatReleased");
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0]["payload"]["reason"], "leftCGList");
    EXPECT_EQ(released[0]["payload"]["context"]["source"], "windowDestroyed");
}

// A read captures only its own application's windows: their on-screen numbers join the ones known before, and
// another application's stay as they were.
TEST_F(AppTrackerEventTest, AReadUpdatesTheOnScreenWindowsOfItsApplicationOnly) {
    const auto mail = launch("com.example.mail");
    const auto inbox = open(mail, "Inbox", platform::Rect(500, 400, 300, 200));
    auto& subject = started();
    using Verdict = WindowMoveBookkeeping::FailedMoveVerdict;

    const auto second = open(notes, "Second", platform::Rect(200, 300, 300, 200));
    platform.settle();
    ASSERT_NE(record(second), nullptr);
    EXPECT_EQ(subject.noteMoveFailed(notes, second, "right", "left"), Verdict::rolledBack)
        << "the new window is known on screen";
    EXPECT_EQ(subject.noteMoveFailed(mail, inbox, "right", "left"), Verdict::rolledBack)
        << "the other application's window is still known on screen";
}

TEST_F(AppTrackerEventTest, AWindowGoneWithoutItsNotificationLosesItsSeatAndItsRegistrations) {
    started();
    desktop.closeWindow(window, {.notify = false, .lingerInWindowList = false});
    platform.scheduler.advance(AppTracker::kFrontmostPollInterval);
    platform.settle();
    EXPECT_EQ(record(window), nullptr);
    const auto left = events("windowSubscription").back()["payload"];
    EXPECT_EQ(left["event"], "leftCG");
    EXPECT_EQ(left["cgWindowID"], window);
    EXPECT_EQ(events("seatReleased").back()["payload"]["reason"], "leftCGList");
}

TEST_F(AppTrackerEventTest, AFailedWindowSubscriptionIsRetriedOnceItIsDueAndLoggedWithItsFlush) {
    desktop.addFault({.call = platform::SimDesktop::AXCall::addNotification,
                      .pid = notes,
                      .name = std::string(platform::ax::kUIElementDestroyed),
                      .error = platform::AXError::failure,
                      .times = 1});
    started();
    const auto attempts = events("windowSubscription");
    ASSERT_FALSE(attempts.empty());
    EXPECT_FALSE(attempts[0]["payload"]["covered"].get<bool>());
    EXPECT_TRUE(events("subscriptionRetryFlush").empty());

    // The frontmost poll's rounds find the retry due after its first pause.
    platform.scheduler.advance(1.0);
    platform.settle();
    const auto flushes = events("subscriptionRetryFlush");
    ASSERT_EQ(flushes.size(), 1u);
    const auto flush = flushes[0]["payload"];
    EXPECT_EQ(flush["flushID"], 1);
    EXPECT_EQ(flush["skippedInvalid"], 0);
    EXPECT_EQ(flush["executedCgWindowID"], window);
    const auto retried = events("windowSubscription").back()["payload"];
    EXPECT_EQ(retried["flushID"], 1);
    EXPECT_EQ(retried["kind"], "retry");
    EXPECT_FALSE(retried.contains("context"));
}

} // namespace
} // namespace wrenfold::testing
