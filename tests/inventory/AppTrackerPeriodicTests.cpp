#include "AppTrackerFixture.h"

#include "inventory/PeriodicReconcileSkipDecision.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold::testing {
namespace {

using AXCall = platform::SimDesktop::AXCall;

struct AppTrackerPeriodicTest : AppTrackerTest {
    std::size_t windowListReads(platform::Pid pid) const {
        return desktop.messageCount(pid, AXCall::copyAttributeValue, platform::ax::kWindows);
    }
    void advance(platform::TimeInterval seconds) {
        platform.scheduler.advance(seconds);
        platform.settle();
    }
};

TEST_F(AppTrackerPeriodicTest, ThePassRemovesExitedProcessesButKeepsTheFinder) {
    const auto finder = launch(platform::fileManagerBundleIdentifier());
    open(finder, "Home");
    const auto notes = launch("com.example.notes");
    const auto window = open(notes, "One");
    auto& subject = started();
    const auto publications = published.size();

    // The process is gone before its termination notification is handled.
    desktop.endProcess(notes);
    desktop.endProcess(finder);
    subject.periodicReconcile();

    ASSERT_EQ(subject.orderedAppEntries().size(), 1u);
    EXPECT_EQ(subject.orderedAppEntries()[0].pid, finder);
    EXPECT_FALSE(subject.gateState(notes).has_value());
    EXPECT_FALSE(elementCache.element(notes, window).has_value());
    EXPECT_EQ(platform.log.count("reconcile: pid=" + std::to_string(notes) + " no longer exists"), 1u);
    EXPECT_EQ(events("seatReleased").size(), 1u);
    // The window list is captured on the read queue; the pass publishes once it is back.
    EXPECT_TRUE(subject.isPeriodicPassCapturing());
    EXPECT_EQ(published.size(), publications);
    EXPECT_NE(record(window), nullptr);

    platform.settle();
    EXPECT_FALSE(subject.isPeriodicPassCapturing());
    EXPECT_EQ(record(window), nullptr);
}

// The pass asks about all its processes in one question, which a host answers from the exits since the last
// pass: a table that tells an exit only that way is enough for the pass to drop the process.
TEST_F(AppTrackerPeriodicTest, ThePassTellsExitsFromOneQuestionForAllItsProcesses) {
    struct ExitsOnlyAsASet final : platform::Processes {
        platform::Processes& desktop;
        mutable std::vector<std::vector<platform::Pid>> asked;
        explicit ExitsOnlyAsASet(platform::Processes& processes) : desktop(processes) {}
        std::optional<platform::ProcessStartTime> startTime(platform::Pid pid) const override {
            return desktop.startTime(pid);
        }
        bool isAlive(platform::Pid) const override { return true; }
        std::vector<platform::Pid> notAlive(std::span<const platform::Pid> pids) const override {
            asked.emplace_back(pids.begin(), pids.end());
            return desktop.notAlive(pids);
        }
        platform::Pid currentPid() const override { return desktop.currentPid(); }
        std::optional<std::int64_t> bootTime() const override { return desktop.bootTime(); }
    };
    ExitsOnlyAsASet table(desktop.processes());
    processes = &table;
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    const auto mail = launch("com.example.mail");
    open(mail, "Inbox");
    auto& subject = started();

    desktop.endProcess(notes);
    subject.periodicReconcile();
    ASSERT_EQ(table.asked.size(), 1u);
    EXPECT_EQ(table.asked[0], (std::vector<platform::Pid>{notes, mail}));
    ASSERT_EQ(subject.orderedAppEntries().size(), 1u);
    EXPECT_EQ(subject.orderedAppEntries()[0].pid, mail);
    EXPECT_EQ(platform.log.count("reconcile: pid=" + std::to_string(notes) + " no longer exists"), 1u);
}

TEST_F(AppTrackerPeriodicTest, APassWhoseApplicationsChangeWhileItCapturesStaysSound) {
    const auto notes = launch("com.example.notes");
    const auto noteWindow = open(notes, "One");
    const auto mail = launch("com.example.mail");
    const auto mailWindow = open(mail, "Inbox");
    auto& subject = started();

    // The list moved since the last capture, so the pass captures on the read queue.
    desktop.setTitle(noteWindow, "One, retitled");
    subject.periodicReconcile();
    // A second tick while the capture is under way takes no capture of its own.
    subject.periodicReconcile();
    EXPECT_EQ(platform.queues.queue("com.ostrel.wrenfold.v2.app-tracker.event-read")->pendingCount(), 1u);
    // Meanwhile one application quits and the other's window closes without a word.
    desktop.dropNotifications({.pid = mail});
    desktop.closeWindow(mailWindow);
    desktop.quitApplication(notes);
    platform.scheduler.runDue();
    ASSERT_FALSE(subject.gateState(notes).has_value());

    platform.settle();
    EXPECT_FALSE(subject.isPeriodicPassCapturing());
    EXPECT_FALSE(subject.gateState(notes).has_value());
    EXPECT_EQ(record(noteWindow), nullptr);
    EXPECT_EQ(record(mailWindow), nullptr)
        << "the capture saw the window gone, so the pass read the application";
}

TEST_F(AppTrackerPeriodicTest, APassOverTheListTheServerLastGaveCapturesOnItsOwnTurnAndStillReads) {
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    const auto mail = launch("com.example.mail");
    open(mail, "Inbox");
    desktop.activateApplication(notes);
    auto& subject = started();
    const auto readQueue = platform.queues.queue("com.ostrel.wrenfold.v2.app-tracker.event-read");
    // Only the pass can notice this window; the frontmost poll's capture lists it first.
    desktop.dropNotifications({.pid = mail});
    const auto drafts = open(mail, "Drafts");
    subject.pollFrontmost();
    platform.settle();
    ASSERT_EQ(record(drafts), nullptr);

    subject.periodicReconcile();
    EXPECT_EQ(readQueue->pendingCount(), 0u);
    EXPECT_TRUE(subject.isPeriodicPassCapturing()) << "finished on a later turn";
    EXPECT_EQ(record(drafts), nullptr);
    platform.settle();
    EXPECT_FALSE(subject.isPeriodicPassCapturing());
    EXPECT_NE(record(drafts), nullptr);
}

TEST_F(AppTrackerPeriodicTest, AStoppedTrackerDropsThePassStillCapturing) {
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    auto& subject = started();
    subject.periodicReconcile();
    subject.stop();
    const auto publications = published.size();
    desktop.clearMessages();

    platform.settle();
    EXPECT_FALSE(subject.isPeriodicPassCapturing());
    EXPECT_EQ(published.size(), publications);
    EXPECT_EQ(desktop.messageCount(notes), 0u);
}

TEST_F(AppTrackerPeriodicTest, AnUnchangedFullySubscribedApplicationIsSkippedForUpToThirtySeconds) {
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    started();
    advance(AppTracker::kReconcileInterval); // the first pass reads: its gate state is fresh from the seed
    desktop.clearMessages();

    advance(AppTracker::kReconcileInterval);
    EXPECT_EQ(windowListReads(notes), 0u);

    advance(AppTracker::kMaxSkipInterval);
    EXPECT_GT(windowListReads(notes), 0u);
}

struct PassReads : AppTrackerPeriodicTest {
    platform::WindowNumber window = 0;

    // Two applications, the mail one answering after `mailLatency`, and a retitle only the pass's reads can
    // notice; runs the first pass (which reads both: their gates are fresh from the seed) up to its reads
    // and answers how many blocks wait on the read queue.
    std::size_t passUpToItsReads(platform::TimeInterval mailLatency) {
        const auto notes = launch("com.example.notes");
        window = open(notes, "One");
        open(launch("com.example.mail", mailLatency), "Inbox");
        auto& subject = started();
        desktop.dropNotifications({.pid = notes});
        desktop.setTitle(window, "One, retitled");
        subject.periodicReconcile();
        platform.queues.drainAll(); // the pass's capture, on the queue: the list moved
        platform.scheduler.runDue();
        return platform.queues.queue("com.ostrel.wrenfold.v2.app-tracker.event-read")->pendingCount();
    }
};

TEST_F(PassReads, RunOnThePassesOwnTurnsWhenEveryApplicationAnswersAtOnce) {
    EXPECT_EQ(passUpToItsReads(0), 0u);
    EXPECT_EQ(record(window)->title, "One, retitled");
}

TEST_F(PassReads, WaitOnTheReadQueueWhileAnApplicationAnswersLate) {
    EXPECT_EQ(passUpToItsReads(0.02), 1u);
    EXPECT_EQ(record(window)->title, "One");
    platform.settle();
    EXPECT_EQ(record(window)->title, "One, retitled");
}

TEST_F(AppTrackerPeriodicTest, WithoutBackgroundReadsThePassAndThePollReconcileOnTheMainThread) {
    platform.environment.set("VUZE_EVENT_AX_ASYNC", "0");
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    desktop.activateApplication(notes);
    auto& subject = started();
    desktop.clearMessages();

    subject.pollFrontmost();
    EXPECT_GT(windowListReads(notes), 0u) << "read before any queue ran";
    desktop.clearMessages();
    subject.periodicReconcile();
    EXPECT_GT(windowListReads(notes), 0u);
    EXPECT_FALSE(subject.hasPendingEventRead(notes));
}

TEST_F(AppTrackerPeriodicTest, TheFrontmostPollRefreshesTheFrontmostApplicationInTheBackground) {
    const auto notes = launch("com.example.notes");
    const auto window = open(notes, "Draft");
    desktop.activateApplication(notes);
    started();
    // A title change whose notification never arrives is still picked up by the poll.
    desktop.dropNotifications({.pid = notes});
    desktop.setTitle(window, "Final");
    advance(AppTracker::kFrontmostPollInterval);
    EXPECT_EQ(record(window)->title, "Final");
}

TEST_F(AppTrackerPeriodicTest, TheFrontmostPollReadsOnItsOwnTurnOnlyAnApplicationThatAnswersAtOnce) {
    const auto notes = launch("com.example.notes");
    const auto window = open(notes, "Draft");
    desktop.activateApplication(notes);
    started();
    desktop.dropNotifications({.pid = notes});
    const auto readQueue =
        platform.queues.queue(std::string(platform::kBundleIdentifier) + ".app-tracker.event-read");
    ASSERT_NE(readQueue, nullptr);
    const auto pollWithoutQueues = [&](const std::string& title) {
        desktop.setTitle(window, title);
        // Time and the main thread's turns only: the read queue runs nothing.
        platform.scheduler.advance(AppTracker::kFrontmostPollInterval);
    };

    // The first poll captures the window list the next ones reuse, so they need no capture of it.
    advance(AppTracker::kFrontmostPollInterval);

    // Answered from memory: the tick reads on its own turn and applies the read on a later one.
    pollWithoutQueues("Read on the main thread");
    EXPECT_EQ(readQueue->pendingCount(), 0u);
    EXPECT_EQ(record(window)->title, "Read on the main thread");

    // An application that takes its time to answer is read on the worker, never on the main thread.
    desktop.setLatency(notes, 0.02);
    pollWithoutQueues("Read on the worker");
    EXPECT_GT(readQueue->pendingCount(), 0u);
    EXPECT_EQ(record(window)->title, "Read on the main thread");
    platform.settle();
    EXPECT_EQ(record(window)->title, "Read on the worker");
}

// Over a desktop that tells when its answers may have moved, the poll at rest makes no read: it keeps its
// last one. A change moves the generation, and the next poll reads it.
TEST_F(AppTrackerPeriodicTest, TheFrontmostPollKeepsItsReadWhileTheDesktopSaysNothingMoved) {
    WorldGenerations generations(ax, server);
    accessibility = &generations;
    const auto notes = launch("com.example.notes");
    const auto window = open(notes, "Draft");
    desktop.activateApplication(notes);
    started();
    desktop.dropNotifications({.pid = notes});
    advance(AppTracker::kFrontmostPollInterval);
    const auto reads = windowListReads(notes);
    for (int tick = 0; tick < 4; ++tick)
        advance(AppTracker::kFrontmostPollInterval);
    EXPECT_EQ(windowListReads(notes), reads);

    desktop.setTitle(window, "Final");
    advance(AppTracker::kFrontmostPollInterval);
    EXPECT_EQ(record(window)->title, "Final");
    EXPECT_EQ(windowListReads(notes), reads + 1);
}

// Likewise the pass: a read that falls due after the skip gate's 30 s is the kept one while nothing moved,
// and a change the notifications missed is read when the next one falls due.
TEST_F(AppTrackerPeriodicTest, ThePassesDueReadKeepsTheLastReadWhileTheDesktopSaysNothingMoved) {
    WorldGenerations generations(ax, server);
    accessibility = &generations;
    const auto notes = launch("com.example.notes");
    const auto window = open(notes, "Draft");
    const auto mail = launch("com.example.mail");
    open(mail, "Inbox");
    desktop.activateApplication(mail);
    started();
    desktop.dropNotifications({.pid = notes});
    advance(AppTracker::kReconcileInterval);
    const auto reads = windowListReads(notes);
    advance(2 * AppTracker::kMaxSkipInterval);
    EXPECT_EQ(windowListReads(notes), reads);

    desktop.setTitle(window, "Final");
    advance(AppTracker::kMaxSkipInterval + AppTracker::kReconcileInterval);
    EXPECT_EQ(record(window)->title, "Final");
    EXPECT_GT(windowListReads(notes), reads);
}

// With notifications lost, only the frontmost poll sees a change. At rest its ticks publish nothing, past the
// kept capture's age and a pass, and the next tick after a change still sees it: the frontmost application's
// windows, a window of another that left the screen or came back, and a switch of the frontmost application.
struct FrontmostPollAtRest : AppTrackerPeriodicTest {
    using Verdict = WindowMoveBookkeeping::FailedMoveVerdict;

    void restThenChange() {
        const auto notes = launch("com.example.notes");
        const auto draft = open(notes, "Draft");
        const auto mail = launch("com.example.mail");
        const auto inbox = open(mail, "Inbox", platform::Rect(500, 400, 300, 200));
        desktop.activateApplication(notes);
        auto& subject = started();
        desktop.dropNotifications({.pid = notes});
        desktop.dropNotifications({.pid = mail});
        const auto poll = [this] { advance(AppTracker::kFrontmostPollInterval); };
        // A pass first, which may still publish what the polls left to it (a minimized window's state).
        const auto rest = [&] {
            advance(AppTracker::kReconcileInterval);
            const auto publications = published.size();
            for (int tick = 0; tick < 12; ++tick)
                poll();
            EXPECT_EQ(published.size(), publications);
        };

        rest();
        EXPECT_EQ(subject.noteMoveFailed(mail, inbox, "right", "left"), Verdict::rolledBack);
        desktop.setMinimized(inbox, true);
        poll();
        EXPECT_EQ(subject.noteMoveFailed(mail, inbox, "left", "right"), Verdict::pinnedToTarget);

        desktop.setTitle(draft, "Final");
        poll();
        EXPECT_EQ(record(draft)->title, "Final");
        const auto second = open(notes, "Second");
        poll();
        EXPECT_NE(record(second), nullptr);
        desktop.closeWindow(second);
        poll();
        EXPECT_EQ(record(second), nullptr);

        rest();
        desktop.setMinimized(inbox, false);
        poll();
        EXPECT_EQ(subject.noteMoveFailed(mail, inbox, "right", "left"), Verdict::rolledBack);

        desktop.setTitle(inbox, "Inbox (1)");
        desktop.activateApplication(mail);
        poll();
        EXPECT_EQ(record(inbox)->title, "Inbox (1)");
        rest();
    }
};

TEST_F(FrontmostPollAtRest, PublishesNothingAndSeesTheNextChange) {
    restThenChange();
}

TEST_F(FrontmostPollAtRest, PublishesNothingAndSeesTheNextChangeWithoutBackgroundReads) {
    platform.environment.set("VUZE_EVENT_AX_ASYNC", "0");
    restThenChange();
}

TEST_F(AppTrackerPeriodicTest, WithoutTrustNeitherThePassNorThePollReads) {
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    desktop.activateApplication(notes);
    started();
    desktop.setTrusted(false);
    desktop.clearMessages();
    advance(AppTracker::kReconcileInterval);
    EXPECT_EQ(windowListReads(notes), 0u);
}

// Every pass reads just what the skip gate, asked of every application over the pass's capture, says it
// must: at rest, where a pass looks again only at the applications that may have changed, after each kind of
// change, and as each application's longest time unread runs out.
struct PassAgainstFullWalk : AppTrackerPeriodicTest {
    std::vector<platform::Pid> pids;
    std::vector<platform::WindowNumber> windows;
    platform::TimeInterval nextTick = 0;

    void SetUp() override {
        for (const auto* name :
             {"com.example.notes", "com.example.mail", "com.example.maps", "com.example.news"}) {
            pids.push_back(launch(name));
            windows.push_back(open(pids.back(), "One"));
            open(pids.back(), "Two");
        }
        // The frontmost application is polled twice a second; the others are read by the pass alone.
        desktop.activateApplication(pids[0]);
        nextTick = platform.clock.uptime() + AppTracker::kReconcileInterval;
        started();
    }

    // Runs the pass at its next tick and checks it read what the gate says of every other application.
    void passReadsWhatTheGateSays(const std::string& what) {
        platform.settle();
        platform.clock.advanceTo(nextTick);
        nextTick += AppTracker::kReconcileInterval;
        const auto cgSnapshot = captureCGWindowSnapshot(server);
        // The frontmost application is polled, and one the pass's scan admits is read on admission.
        std::set<platform::Pid> tracked;
        std::set<platform::Pid> expected;
        for (const auto& app : tracker->orderedAppEntries()) {
            if (app.pid == pids[0])
                continue;
            tracked.insert(app.pid);
            if (!tracker->periodicPassSkipsRead(app.pid, cgSnapshot))
                expected.insert(app.pid);
        }
        // Counted rather than cleared: clearing the desktop's messages would move its window list on.
        std::map<platform::Pid, std::size_t> readsBefore;
        for (const auto pid : tracked)
            readsBefore[pid] = windowListReads(pid);
        platform.settle();
        std::set<platform::Pid> read;
        for (const auto pid : tracked) {
            if (windowListReads(pid) > readsBefore[pid])
                read.insert(pid);
        }
        EXPECT_EQ(read, expected) << what << " at " << platform.clock.uptime();
    }
};

TEST_F(PassAgainstFullWalk, ReadsWhatTheGateSaysAfterEachKindOfChange) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"at rest", [] {}},
        {"a title changed with its notification", [&] { desktop.setTitle(windows[1], "One, retitled"); }},
        {"a title changed without one",
         [&] {
             desktop.dropNotifications({.pid = pids[2]});
             desktop.setTitle(windows[2], "One, quietly retitled");
         }},
        {"a window opened without a notification", [&] { open(pids[2], "Three"); }},
        {"a window minimized", [&] { desktop.setMinimized(windows[3], true); }},
        {"a window moved to the other display",
         [&] { desktop.setFrame(windows[1], platform::Rect(1200, 100, 400, 300)); }},
        {"the screens changed",
         [&] {
             displayTable.displays[1].cgFrame = {-1000, 0, 1000, 1000};
             desktop.postWorkspaceEvent(platform::WorkspaceEvent::screenParametersDidChange);
         }},
        {"a window closed", [&] { desktop.closeWindow(windows[3]); }},
        {"an application launched",
         [&] {
             pids.push_back(launch("com.example.music"));
             open(pids.back(), "Song");
         }},
        {"a process died", [&] { desktop.endProcess(pids[1]); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        for (int pass = 0; pass < 2; ++pass)
            passReadsWhatTheGateSays(what);
    }
    EXPECT_FALSE(tracker->gateState(pids[1]).has_value());
    // Long enough for every application's longest time unread to run out, twice.
    for (int pass = 0; pass < 14; ++pass)
        passReadsWhatTheGateSays("at rest after the changes");
}

// Unread by the gate, a window that moved without a word takes its new display from the window list alone.
TEST_F(PassAgainstFullWalk, AWindowMovedToTheOtherDisplayTakesItsKeyOnTheSecondPass) {
    passReadsWhatTheGateSays("the first pass, which reads every application");
    desktop.dropNotifications({.pid = pids[1]});
    desktop.setFrame(windows[1], platform::Rect(1200, 100, 400, 300));
    const auto reads = windowListReads(pids[1]);
    passReadsWhatTheGateSays("moved");
    ASSERT_EQ(windowListReads(pids[1]), reads);
    EXPECT_EQ(record(windows[1])->displayUUID, "left");
    passReadsWhatTheGateSays("seen there twice");
    EXPECT_EQ(record(windows[1])->displayUUID, "right");
}

TEST(PeriodicReconcileSkipDecisionTest, NamesTheFirstReasonToRead) {
    using Verdict = PeriodicReconcileSkipDecision::Verdict;
    static const platform::WindowNumberSet listed{1, 2}, observed{1, 2}, another{3};
    const auto quiet = [] {
        PeriodicReconcileSkipDecision::Input input;
        input.currentWindowNumbers = &listed;
        input.lastObservedWindowNumbers = &observed;
        input.dirtySinceLastRead = false;
        input.lastReadWasUnread = false;
        input.lastRoundChanged = false;
        input.observerActive = true;
        input.allSeatsSubscribed = true;
        input.uptimeSinceLastFullRead = 29.9;
        return input;
    };
    using Input = PeriodicReconcileSkipDecision::Input;
    const std::vector<std::pair<std::function<void(Input&)>, Verdict>> cases{
        {[](Input&) {}, Verdict::skip},
        {[](Input& i) {
             i.captureFailed = true;
             i.lastObservedWindowNumbers = nullptr;
         },
         Verdict::captureFailed},
        {[](Input& i) {
             i.lastObservedWindowNumbers = nullptr;
             i.uptimeSinceLastFullRead = 99;
         },
         Verdict::noBaseline},
        {[](Input& i) {
             i.uptimeSinceLastFullRead = 30;
             i.observerActive = false;
         },
         Verdict::fullReadDue},
        {[](Input& i) {
             i.observerActive = false;
             i.allSeatsSubscribed = false;
         },
         Verdict::observerInactive},
        {[](Input& i) {
             i.allSeatsSubscribed = false;
             i.lastReadWasUnread = true;
         },
         Verdict::subscriptionsIncomplete},
        {[](Input& i) {
             i.lastReadWasUnread = true;
             i.dirtySinceLastRead = true;
         },
         Verdict::lastReadUnread},
        {[](Input& i) {
             i.dirtySinceLastRead = true;
             i.currentWindowNumbers = &another;
         },
         Verdict::dirty},
        {[](Input& i) {
             i.currentWindowNumbers = &another;
             i.seatOnScreenChanged = true;
         },
         Verdict::windowSetChanged},
        {[](Input& i) {
             i.seatOnScreenChanged = true;
             i.hasAbsenceClock = true;
         },
         Verdict::seatOnScreenChanged},
        {[](Input& i) {
             i.hasAbsenceClock = true;
             i.hasPhantomCandidate = true;
         },
         Verdict::absenceClockRunning},
        {[](Input& i) {
             i.hasPhantomCandidate = true;
             i.lastRoundChanged = true;
         },
         Verdict::phantomCandidate},
        {[](Input& i) { i.lastRoundChanged = true; }, Verdict::lastRoundChanged},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        auto input = quiet();
        cases[n].first(input);
        EXPECT_EQ(PeriodicReconcileSkipDecision::decide(input), cases[n].second) << "case " << n;
    }
}

} // namespace
} // namespace wrenfold::testing
