#include "AppTrackerFixture.h"

#include "diagnostics/InventoryLogVocabulary.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold::testing {
namespace {

using platform::ActivationPolicy;

TEST_F(AppTrackerTest, SeedScanAdmitsRegularApplicationsWithEligibleWindowsAndPublishesTheirSeats) {
    const auto notes = launch("com.example.notes");
    const auto first = open(notes, "Groceries");
    const auto second = open(notes, "Recipes", platform::Rect(300, 200, 600, 400));
    const auto bare = launch("com.example.bare");
    desktop.setActivationPolicy(launch("com.example.helper"), ActivationPolicy::accessory);
    launch(std::string(platform::kBundleIdentifier));
    desktop.activateApplication(notes);

    auto& subject = started();

    // Accessibility lists the front window first.
    EXPECT_EQ(orderedIDs(),
              (std::vector<std::string>{"cgw-" + std::to_string(second), "cgw-" + std::to_string(first)}));
    const auto* focused = record(second);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->title, "Recipes");
    EXPECT_EQ(focused->status, WindowStatus::active);
    EXPECT_EQ(record(first)->status, WindowStatus::inactive);
    EXPECT_EQ(focused->groupID, "tabgrp-" + std::to_string(notes) + "-s1");
    EXPECT_EQ(record(first)->groupID, "tabgrp-" + std::to_string(notes) + "-s2");
    // The record names its chip by the seat's own token, shared rather than copied.
    EXPECT_EQ(focused->groupID.view().data(),
              subject.orderedAppEntries().front().windowsByID->at(second).token.view().data());
    EXPECT_EQ(focused->appID.rawValue, "com.example.notes");
    EXPECT_TRUE(focused->isOnDesktop);

    // Only regular applications other than this program get a verdict.
    const auto& verdicts = subject.lastAdmissionVerdictByPID();
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_EQ(verdicts.at(notes).verdict, "admit");
    EXPECT_EQ(verdicts.at(bare).verdict, "skipNoEligible");
    EXPECT_EQ(verdicts.at(bare).source, "seed");
    EXPECT_EQ(subject.orderedAppEntries().size(), 1u);

    EXPECT_EQ(events("sessionStart").size(), 1u);
    EXPECT_EQ(events("admissionProbe").size(), 2u);
    EXPECT_EQ(platform.log.count("seed done: 1 admitted, 0 unread [], elapsed=0.00s"), 1u);
}

TEST_F(AppTrackerTest, ManyApplicationsAreSeededInSlicesOnTheTurnsAfterTheStart) {
    constexpr auto kSlice = AppAdmission::kMinSeedSlice;
    constexpr auto kQuitter = AppAdmission::kSeedAtOnce + 1;
    std::vector<platform::Pid> apps;
    for (std::size_t i = 0; i < 2 * AppAdmission::kSeedAtOnce + 3; ++i) {
        apps.push_back(launch("com.example.app" + std::to_string(i)));
        open(apps.back(), "Window " + std::to_string(i));
    }
    make().start();
    // The start's own turn reads nothing; an application that quits before its slice is not admitted.
    EXPECT_TRUE(tracker->isSeeding());
    EXPECT_TRUE(tracker->snapshot().windows.empty());
    desktop.quitApplication(apps[kQuitter]);
    // A scan while the seed is under way leaves the applications still to read to the seed.
    tracker->scanCandidates(std::nullopt);
    EXPECT_FALSE(tracker->isScanningCandidates());
    platform.run(1.0);
    EXPECT_FALSE(tracker->isSeeding());

    // Slices of the smallest size, each published; the last takes what is left.
    std::vector<std::size_t> sizes;
    for (const auto& snapshot : published)
        sizes.push_back(snapshot.windows.size());
    std::vector<std::size_t> expected;
    for (std::size_t read = kSlice;; read += kSlice) {
        const auto end = std::min(read, apps.size());
        expected.push_back(end - (end > kQuitter ? 1 : 0));
        if (end == apps.size())
            break;
    }
    EXPECT_EQ(sizes, expected);
    EXPECT_FALSE(tracker->lastAdmissionVerdictByPID().contains(apps[kQuitter]));
    EXPECT_EQ(events("admissionProbe").size(), apps.size() - 1);
    EXPECT_EQ(platform.log.count("seed done: " + std::to_string(apps.size() - 1) + " admitted, 0 unread []"),
              1u);
}

TEST_F(AppTrackerTest, StoppingCancelsTheSeedSlicesStillToCome) {
    for (std::size_t i = 0; i < AppAdmission::kSeedAtOnce + 1; ++i)
        open(launch("com.example.app" + std::to_string(i)), "Window");
    make().start();
    tracker->stop();
    platform.settle();
    EXPECT_TRUE(tracker->snapshot().windows.empty());
    EXPECT_TRUE(tracker->lastAdmissionVerdictByPID().empty());
    EXPECT_EQ(platform.log.count("seed done"), 0u);
}

TEST_F(AppTrackerTest, FollowsWindowsCreatedMinimizedAndClosed) {
    const auto notes = launch("com.example.notes");
    const auto first = open(notes, "One");
    desktop.activateApplication(notes);
    started();

    const auto second = open(notes, "Two", platform::Rect(400, 300, 500, 300));
    platform.settle();
    ASSERT_NE(record(second), nullptr);
    EXPECT_EQ(record(second)->groupID, "tabgrp-" + std::to_string(notes) + "-s2");

    desktop.setMinimized(first, true);
    platform.settle();
    EXPECT_EQ(record(first)->status, WindowStatus::minimized);
    EXPECT_FALSE(record(first)->isOnDesktop);

    desktop.setMinimized(first, false);
    platform.settle();
    EXPECT_NE(record(first)->status, WindowStatus::minimized);

    desktop.closeWindow(second);
    platform.settle();
    EXPECT_EQ(record(second), nullptr);
    EXPECT_EQ(orderedIDs(), std::vector<std::string>{"cgw-" + std::to_string(first)});
}

// The snapshot is brought up to date in place: after every change it lists exactly the records it holds.
TEST_F(AppTrackerTest, TheSnapshotHoldsExactlyItsListedRecordsThroughEveryChange) {
    const auto notes = launch("com.example.notes");
    const auto mail = launch("com.example.mail");
    const auto first = open(notes, "One");
    open(mail, "Inbox");
    desktop.activateApplication(notes);
    auto& subject = started();
    const auto listsExactlyItsRecords = [&](std::string_view step) {
        const auto& snapshot = subject.snapshot();
        std::set<WindowID> listed(snapshot.orderedWindowIDs.begin(), snapshot.orderedWindowIDs.end());
        std::set<WindowID> held;
        for (const auto& [id, record] : snapshot.windows)
            held.insert(id);
        EXPECT_EQ(listed, held) << step;
        EXPECT_EQ(published.back(), snapshot) << step;
    };
    listsExactlyItsRecords("seeded");

    desktop.setTitle(first, "Renamed");
    platform.settle();
    EXPECT_EQ(record(first)->title, "Renamed");
    listsExactlyItsRecords("retitled");

    desktop.closeWindow(first);
    platform.settle();
    EXPECT_EQ(record(first), nullptr);
    listsExactlyItsRecords("closed");

    desktop.quitApplication(mail);
    platform.settle();
    listsExactlyItsRecords("quit");
    EXPECT_EQ(orderedIDs(), std::vector<std::string>{"app-com.example.notes"});
}

// A change of one or two applications makes only their records again; the others' records stand. After a
// retitle and an activation the tracker holds what a tracker reading the same desktop from nothing holds.
TEST_F(AppTrackerTest, ChangesOfSomeApplicationsLeaveTheSnapshotAWholeReadWouldGive) {
    const auto notes = launch("com.example.notes");
    const auto mail = launch("com.example.mail");
    const auto draft = open(notes, "Draft");
    const auto outline = open(notes, "Outline", platform::Rect(300, 200, 600, 400));
    const auto inbox = open(mail, "Inbox");
    desktop.activateApplication(notes);
    auto& subject = started();
    ASSERT_EQ(record(outline)->status, WindowStatus::active);
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"retitled", [&] { desktop.setTitle(inbox, "Inbox (1)"); }},
        {"activated", [&] { desktop.activateApplication(mail); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        platform.settle();
        AppTracker fresh(services());
        fresh.start();
        platform.settle();
        EXPECT_EQ(subject.snapshot(), fresh.snapshot()) << name;
        fresh.stop();
    }
    EXPECT_EQ(record(inbox)->title, "Inbox (1)");
    EXPECT_EQ(record(inbox)->status, WindowStatus::active);
    EXPECT_EQ(record(outline)->status, WindowStatus::inactive) << "the application left behind, unread";

    // A fresh read knows no display for a minimized window, where the tracker keeps the one it had.
    desktop.setMinimized(draft, true);
    platform.settle();
    EXPECT_EQ(record(draft)->status, WindowStatus::minimized);
    EXPECT_EQ(record(draft)->displayUUID, "left");
}

TEST_F(AppTrackerTest, PublishesOnlyWhenTheSnapshotChanges) {
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    auto& subject = started();
    const auto count = published.size();
    subject.rebuildSnapshot();
    subject.rebuildSnapshot();
    EXPECT_EQ(published.size(), count);
    EXPECT_EQ(published.back(), subject.snapshot());
}

TEST_F(AppTrackerTest, HidingTurnsEveryRecordHiddenAndUnhidingRestoresTheStatuses) {
    const auto notes = launch("com.example.notes");
    const auto first = open(notes, "One");
    const auto second = open(notes, "Two", platform::Rect(400, 300, 500, 300));
    desktop.setMinimized(first, true);
    desktop.activateApplication(notes);
    started();

    desktop.setApplicationHidden(notes, true);
    platform.settle();
    for (const auto number : {first, second}) {
        EXPECT_EQ(record(number)->status, WindowStatus::hidden);
        EXPECT_FALSE(record(number)->isOnDesktop);
    }
    desktop.setApplicationHidden(notes, false);
    desktop.activateApplication(notes);
    platform.settle();
    EXPECT_EQ(record(first)->status, WindowStatus::minimized);
    EXPECT_EQ(record(second)->status, WindowStatus::active);
}

TEST_F(AppTrackerTest, TerminationForgetsTheApplicationButTheFinderKeepsItsPlaceAsAFallbackChip) {
    const auto finder = launch(platform::fileManagerBundleIdentifier());
    open(finder, "Home");
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    auto& subject = started();
    ASSERT_EQ(subject.orderedAppEntries().size(), 2u);

    desktop.quitApplication(notes);
    desktop.quitApplication(finder);
    platform.settle();

    const auto entries = subject.orderedAppEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].pid, finder);
    EXPECT_TRUE(entries[0].windowOrder.empty());
    EXPECT_EQ(orderedIDs(), std::vector<std::string>{"app-com.apple.finder"});
    EXPECT_FALSE(subject.lastAdmissionVerdictByPID().contains(notes));

    const auto released = events("seatReleased");
    ASSERT_EQ(released.size(), 2u);
    for (const auto& event : released) {
        EXPECT_EQ(event["payload"]["reason"], "processGone");
        EXPECT_FALSE(event["payload"].contains("context"));
    }
}

TEST_F(AppTrackerTest, ARelaunchedFinderReplacesTheOldEntryWithoutLoggingItsSeats) {
    const auto oldFinder = launch(platform::fileManagerBundleIdentifier());
    open(oldFinder, "Home");
    const auto notes = launch("com.example.notes");
    open(notes, "One");
    auto& subject = started();

    // The old process is gone without its termination having been seen.
    platform::SimDesktop::ApplicationSpec desc;
    desc.bundleIdentifier = platform::fileManagerBundleIdentifier();
    const auto newFinder = desktop.launchApplication(desc);
    platform.settle();

    const auto entries = subject.orderedAppEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].pid, notes);
    EXPECT_EQ(entries[1].pid, newFinder);
    EXPECT_TRUE(events("seatReleased").empty());
}

TEST_F(AppTrackerTest, ALaunchedApplicationIsAdmittedByTheFirstRetryThatSeesAnEligibleWindow) {
    auto& subject = started();
    const auto notes = launch("com.example.notes");
    platform.settle();
    platform.scheduler.advance(0.2);
    platform.settle();
    EXPECT_EQ(subject.lastAdmissionVerdictByPID().at(notes).verdict, "skipNoEligible");
    EXPECT_TRUE(subject.orderedAppEntries().empty());

    const auto window = open(notes, "Draft");
    platform.scheduler.advance(0.3);
    platform.settle();
    EXPECT_EQ(subject.lastAdmissionVerdictByPID().at(notes).verdict, "admit");
    EXPECT_EQ(subject.lastAdmissionVerdictByPID().at(notes).source, "launchRetry");
    EXPECT_NE(record(window), nullptr);

    // The later attempts only reconcile the tracked application.
    platform.scheduler.advance(2.0);
    platform.settle();
    EXPECT_EQ(subject.orderedAppEntries().size(), 1u);
}

TEST_F(AppTrackerTest, LaunchRetriesEndWithStopAndWithTheTracker) {
    auto& subject = started();
    const auto notes = launch("com.example.notes");
    open(notes, "Draft");
    platform.settle();
    // Stopped before the first retry and the start-up scans: none runs, so the stopped tracker admits
    // nothing.
    subject.stop();
    platform.scheduler.advance(3.0);
    platform.settle();
    EXPECT_TRUE(subject.orderedAppEntries().empty());
    EXPECT_TRUE(subject.lastAdmissionVerdictByPID().empty());

    // Gone with retries and a read still out: nothing of it runs later.
    subject.start();
    platform.settle();
    open(launch("com.example.mail"), "Inbox");
    platform.settle();
    platform.scheduler.advance(0.2);
    tracker.reset();
    platform.settle();
    platform.scheduler.advance(3.0);
    platform.settle();
}

TEST_F(AppTrackerTest, TheRetryAdmitsTheApplicationAsItIsThenNotAsItWasAtLaunch) {
    started();
    // Launched and hidden at once: the launch notification still says visible.
    const auto notes = launch("com.example.notes");
    desktop.setApplicationHidden(notes, true);
    const auto window = open(notes, "Draft");
    platform.settle();
    platform.scheduler.advance(0.2);
    platform.settle();
    ASSERT_NE(record(window), nullptr);
    EXPECT_EQ(record(window)->status, WindowStatus::hidden);
    EXPECT_FALSE(record(window)->isOnDesktop);
}

TEST_F(AppTrackerTest, LaunchesOfAccessoryApplicationsAndOfThisProgramAreIgnored) {
    auto& subject = started();
    platform::SimDesktop::ApplicationSpec accessory;
    accessory.bundleIdentifier = "com.example.helper";
    accessory.activationPolicy = ActivationPolicy::accessory;
    const auto helper = desktop.launchApplication(accessory);
    open(helper, "Helper");
    open(launch(std::string(platform::kBundleIdentifier)), "Strip");
    platform.scheduler.advance(2.0);
    platform.settle();
    EXPECT_TRUE(subject.lastAdmissionVerdictByPID().empty());
    EXPECT_TRUE(subject.orderedAppEntries().empty());
}

TEST_F(AppTrackerTest, ActivationTracksAnApplicationWithoutWindowsAndSetsTheFrontmostPid) {
    auto& subject = started();
    const auto bare = launch("com.example.bare");
    desktop.activateApplication(bare);
    platform.settle();
    ASSERT_EQ(subject.orderedAppEntries().size(), 1u);
    EXPECT_EQ(subject.frontmostPID(), bare);
    const auto* fallback =
        subject.published().windows.empty() ? nullptr : &subject.published().windows.begin()->second;
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->id.rawValue, "app-com.example.bare");
    EXPECT_EQ(fallback->status, WindowStatus::inactive);
    EXPECT_TRUE(fallback->isOnDesktop);
}

// Where an application launches as its first window maps, the window manager activates the last of several
// mapped together: it is admitted at once, but after those launched before it, which wait for their retries.
TEST_F(AppTrackerTest, AnApplicationActivatedAsItLaunchesIsAdmittedAfterThoseLaunchedBeforeIt) {
    auto& subject = started();
    const auto notes = launch("com.example.notes");
    open(notes, "Draft");
    // Without a window of its own, as an activation admits it.
    const auto bare = launch("com.example.bare");
    desktop.activateApplication(bare);
    platform.settle();
    const auto entries = subject.orderedAppEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].pid, notes);
    EXPECT_EQ(entries[1].pid, bare);
    EXPECT_EQ(subject.frontmostPID(), bare);
}

TEST_F(AppTrackerTest, StopEmptiesTheInventoryAndAStartAfterItBeginsAgainWithFreshSerials) {
    const auto notes = launch("com.example.notes");
    const auto window = open(notes, "One");
    auto& subject = started();
    ASSERT_FALSE(subject.snapshot().isEmpty());

    subject.stop();
    EXPECT_TRUE(subject.snapshot().isEmpty());
    EXPECT_TRUE(published.back().isEmpty());
    EXPECT_TRUE(subject.orderedAppEntries().empty());
    EXPECT_FALSE(subject.isStarted());
    desktop.quitApplication(notes);
    platform.settle();

    const auto other = launch("com.example.other");
    const auto next = open(other, "Two");
    subject.start();
    subject.start();
    platform.settle();
    EXPECT_EQ(record(window), nullptr);
    // Serials keep counting across stop and start.
    EXPECT_EQ(record(next)->groupID, "tabgrp-" + std::to_string(other) + "-s2");
    EXPECT_EQ(events("sessionStart").size(), 2u);
}

TEST_F(AppTrackerTest, StopOnATrackerThatNeverStartedPublishesAnEmptySnapshot) {
    auto& subject = make();
    subject.stop();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_TRUE(published[0].isEmpty());
}

TEST_F(AppTrackerTest, ReadsTheSwitchesOnceWhenBuilt) {
    struct Case {
        std::optional<std::string> timeout;
        std::optional<std::string> eventAsync;
        std::optional<platform::TimeInterval> expectedTimeout;
        bool expectedAbsentRelease;
    };
    for (const auto& c : std::vector<Case>{{"250", {}, 0.25, true},
                                           {"0", {}, std::nullopt, true},
                                           {"-5", {}, std::nullopt, true},
                                           {"abc", "0", 0.1, false},
                                           {"", {}, 0.1, true},
                                           {{}, {}, 0.1, true}}) {
        platform.environment.unset("VUZE_RECONCILE_AX_TIMEOUT_MS");
        platform.environment.unset("VUZE_EVENT_AX_ASYNC");
        if (c.timeout)
            platform.environment.set("VUZE_RECONCILE_AX_TIMEOUT_MS", *c.timeout);
        if (c.eventAsync)
            platform.environment.set("VUZE_EVENT_AX_ASYNC", *c.eventAsync);
        auto& subject = make();
        EXPECT_EQ(subject.periodicReconcileTimeout(), c.expectedTimeout) << c.timeout.value_or("(unset)");
        EXPECT_EQ(subject.absentSeatReleaseEnabled(), c.expectedAbsentRelease);
    }
}

TEST_F(AppTrackerTest, SeedEventsCarryTheReadModeOfTheSeedTimeout) {
    struct Case {
        std::optional<std::string> value;
        std::string readMode;
        std::optional<int> timeoutMs;
        int maxAttempts;
    };
    for (const auto& c : std::vector<Case>{{{}, "timed", 100, 1},
                                           {"abc", "timed", 100, 1},
                                           {"250", "timed", 250, 1},
                                           {"0", "untimed", std::nullopt, 2},
                                           {"99999999999", "timed", std::numeric_limits<int>::max(), 1}}) {
        platform.environment.unset("VUZE_SEED_AX_TIMEOUT_MS");
        if (c.value)
            platform.environment.set("VUZE_SEED_AX_TIMEOUT_MS", *c.value);
        const auto pid = launch("com.example.app" + c.value.value_or("none"));
        open(pid, "Window");
        started();
        const auto probe = events("admissionProbe").back()["payload"];
        EXPECT_EQ(probe["readMode"], c.readMode);
        EXPECT_EQ(probe.contains("messagingTimeoutMs"), c.timeoutMs.has_value());
        if (c.timeoutMs) {
            EXPECT_EQ(probe["messagingTimeoutMs"], *c.timeoutMs);
        }
        EXPECT_EQ(probe["maxAttempts"], c.maxAttempts);
        tracker.reset();
        desktop.quitApplication(pid);
        platform.settle();
    }
}

TEST_F(AppTrackerTest, AnUnreadableFinderIsAdmittedAndNamedAmongTheUnread) {
    platform::SimDesktop::ApplicationSpec desc;
    desc.bundleIdentifier = platform::fileManagerBundleIdentifier();
    desc.latency = std::numeric_limits<double>::infinity();
    const auto finder = desktop.launchApplication(desc);
    platform::SimDesktop::ApplicationSpec unnamed;
    unnamed.latency = std::numeric_limits<double>::infinity();
    const auto anonymous = desktop.launchApplication(unnamed);

    auto& subject = started();
    EXPECT_EQ(subject.lastAdmissionVerdictByPID().at(finder).verdict, "admitFinderPersistent");
    EXPECT_EQ(subject.lastAdmissionVerdictByPID().at(anonymous).verdict, "skipUnread");
    EXPECT_EQ(platform.log.count("seed done: 1 admitted, 2 unread [com.apple.finder, " +
                                 std::to_string(anonymous) + "], elapsed="),
              1u);
    EXPECT_TRUE(subject.orderedAppEntries()[0].windowOrder.empty());
    EXPECT_EQ(events("reconcileUnread").size(), 1u);
}

// Asked of two identities either way round, or of a kept identity and the process that holds the pid now.
TEST(ScanAdmissionDecisionTest, TheSameProcessNeedsEqualStartTimesThatWereRead) {
    using Identity = ScanAdmissionDecision::ProcessIdentity;
    struct Process {
        platform::Pid pid;
        std::optional<platform::ProcessStartTime> startTime;
        std::optional<std::string> bundleID;
    };
    struct Case {
        const char* name;
        Process kept;
        Process now;
        bool same;
    };
    const auto start = platform::ProcessStartTime{100, 5};
    const std::vector<Case> cases = {
        {"the same", {7, start, "com.example.a"}, {7, start, "com.example.a"}, true},
        {"another start",
         {7, start, "com.example.a"},
         {7, platform::ProcessStartTime{100, 6}, "com.example.a"},
         false},
        {"another second",
         {7, start, "com.example.a"},
         {7, platform::ProcessStartTime{101, 5}, "com.example.a"},
         false},
        {"no bundle now", {7, start, "com.example.a"}, {7, start, std::nullopt}, false},
        {"another pid", {7, start, "com.example.a"}, {8, start, "com.example.a"}, false},
        {"neither bundled", {7, start, std::nullopt}, {7, start, std::nullopt}, true},
        {"unreadable both", {7, std::nullopt, "com.example.a"}, {7, std::nullopt, "com.example.a"}, false},
        {"unreadable now", {7, start, "com.example.a"}, {7, std::nullopt, "com.example.a"}, false},
        {"unreadable kept", {7, std::nullopt, "com.example.a"}, {7, start, "com.example.a"}, false},
    };
    for (const auto& c : cases) {
        const auto kept = Identity::of(c.kept.pid, c.kept.startTime, c.kept.bundleID);
        const auto now = Identity::of(c.now.pid, c.now.startTime, c.now.bundleID);
        EXPECT_EQ(ScanAdmissionDecision::isSameProcess(kept, now), c.same) << c.name;
        EXPECT_EQ(ScanAdmissionDecision::isSameProcess(now, kept), c.same) << c.name;
        EXPECT_EQ(ScanAdmissionDecision::isSameProcess(kept, c.now.pid, c.now.startTime, c.now.bundleID),
                  c.same)
            << c.name;
    }
}

} // namespace
} // namespace wrenfold::testing
