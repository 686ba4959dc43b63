#include "AppTrackerFixture.h"

#include <algorithm>
#include <functional>

namespace wrenfold::testing {
namespace {

using Hold = WindowMoveBookkeeping::DisplayKeyHold;

// Two trackers over one desktop whose notifications are lost, so only the polls see a change. The fixture's
// reads afresh and logs its rounds, so every step runs every time; the quiet one logs nothing and reads
// through a desktop that tells when its answers may have moved, so it keeps its reads with their verdicts and
// repeats a settled round without running it, passing over what its last repeat left as it is. Whatever the
// quiet one publishes, caches and notes for the skip gate, the one that runs every step does too.
struct SettledRounds : AppTrackerTest {
    WorldGenerations generations{ax, server};
    WindowInventoryAnomalyLog quietLog{
        WindowInventoryLogConfiguration{false, platform.home.path() / "quiet", 1'048'576, 4}, platform.queues,
        platform.clock, platform.log, "session"};
    AXElementCache quietCache;
    std::unique_ptr<AppTracker> quiet;
    std::vector<VuzeSnapshot> quietPublished;

    platform::Pid notes = launch("com.example.notes");
    platform::WindowNumber draft = open(notes, "Draft");
    platform::Pid mail = launch("com.example.mail");
    platform::WindowNumber inbox = open(mail, "Inbox", platform::Rect(500, 400, 300, 200));

    void startBoth() {
        desktop.activateApplication(notes);
        make();
        accessibility = &generations;
        quiet = std::make_unique<AppTracker>(services(quietLog, quietCache));
        accessibility = nullptr;
        QObject::connect(quiet.get(), &AppTracker::snapshotChanged, [this] {
            quiet->publishChanges();
            quietPublished.push_back(quiet->published());
        });
        tracker->start();
        quiet->start();
        platform.settle();
        desktop.dropNotifications({.pid = notes});
        desktop.dropNotifications({.pid = mail});
    }
    void poll() {
        platform.scheduler.advance(AppTracker::kFrontmostPollInterval);
        platform.settle();
    }
    // Polls until the frontmost application's round has settled and a settled one was repeated.
    void rest() {
        for (int tick = 0; tick < 4; ++tick)
            poll();
        ASSERT_TRUE(quiet->hasSettledRound(notes));
        ASSERT_FALSE(tracker->hasSettledRound(notes));
        // Its repeats left the seats as they were, not a copy of them.
        ASSERT_TRUE(quiet->settledRoundSharesSeats(notes));
    }
    // Whether the quiet tracker's applications still hold the very seats they held in `before`.
    bool keptSeatsOf(const std::vector<AppEntry>& before) const {
        const auto now = quiet->orderedAppEntries();
        return now.size() == before.size() &&
               std::ranges::equal(now, before, [](const auto& a, const auto& b) {
                   return a.windowsByID.sharesWith(b.windowsByID);
               });
    }
    void expectAgree() {
        EXPECT_EQ(quietPublished, published);
        EXPECT_EQ(quiet->published(), tracker->published());
        for (const auto pid : {notes, mail}) {
            const auto numbers = elementCache.windowNumbers(pid);
            EXPECT_EQ(quietCache.windowNumbers(pid), numbers);
            for (const auto number : numbers)
                EXPECT_EQ(quietCache.element(pid, number), elementCache.element(pid, number));
            EXPECT_EQ(quiet->gateState(pid), tracker->gateState(pid));
        }
    }
};

TEST_F(SettledRounds, AtRestRepeatSettledRoundsAndPublishAsRoundsReadAfresh) {
    startBoth();
    rest();
    // Past a pass and the capture's age: the pass's rounds settle too.
    platform.scheduler.advance(AppTracker::kReconcileInterval);
    platform.settle();
    const auto publications = published.size();
    // The polls and a pass, with its displays' attribution and absence checks, change no seat: the settled
    // rounds go on sharing them.
    const auto entries = quiet->orderedAppEntries();
    for (int tick = 0; tick < 12; ++tick)
        poll();
    EXPECT_TRUE(quiet->hasSettledRound(mail));
    EXPECT_TRUE(quiet->settledRoundSharesSeats(notes));
    EXPECT_TRUE(quiet->settledRoundSharesSeats(mail));
    EXPECT_TRUE(keptSeatsOf(entries));
    EXPECT_EQ(published.size(), publications);
    expectAgree();

    // An element dropped from the cache by another hand is cached again by the next repeat, as by a round.
    elementCache.remove(notes, draft);
    quietCache.remove(notes, draft);
    poll();
    EXPECT_TRUE(quietCache.element(notes, draft));
    expectAgree();
}

// Each change, made while the frontmost application's round is settled, is published by the next poll as a
// round read afresh publishes it.
TEST_F(SettledRounds, EveryChangeIsSeenOnTheNextPoll) {
    startBoth();
    platform::WindowNumber second = 0;
    std::size_t publications = 0;
    const auto republished = [&] { return published.size() > publications; };
    struct Change {
        std::string name;
        std::function<void()> make;
        std::function<bool()> seen;
    };
    const std::vector<Change> changes{
        {"a title", [&] { desktop.setTitle(draft, "Final"); }, republished},
        {"a frame", [&] { desktop.setFrame(draft, platform::Rect(1200, 100, 600, 400)); }, republished},
        {"a window opened", [&] { second = open(notes, "Second"); }, republished},
        {"a window closed", [&] { desktop.closeWindow(second); }, republished},
        {"a window minimized", [&] { desktop.setMinimized(draft, true); }, republished},
        {"a window shown again", [&] { desktop.setMinimized(draft, false); }, republished},
        // Another capture, which says of the frontmost application's windows what the last one did; the new
        // window is published once its application is read.
        {"another application's window opened",
         [&] { open(mail, "Sent", platform::Rect(600, 500, 300, 200)); }, [] { return true; }},
        // Known to the tracker, not published: a failed move of a window off screen stays on its target.
        {"another application's window off screen", [&] { desktop.setMinimized(inbox, true); },
         [&] {
             using Verdict = WindowMoveBookkeeping::FailedMoveVerdict;
             return tracker->noteMoveFailed(mail, inbox, "left", "right") == Verdict::pinnedToTarget &&
                    quiet->noteMoveFailed(mail, inbox, "left", "right") == Verdict::pinnedToTarget;
         }},
        // A move's display is held for a moment, which the polls meanwhile keep; the round after the hold's
        // end attributes the window by its frame again, though nothing else changed.
        {"the clock past a display hold's end",
         [&] {
             tracker->noteWindowMoved(notes, draft, "left", Hold::brief);
             quiet->noteWindowMoved(notes, draft, "left", Hold::brief);
             poll();
             EXPECT_EQ(quiet->published(), tracker->published());
             EXPECT_EQ(record(draft)->displayUUID, "left");
             publications = published.size();
             platform.scheduler.advance(WindowMoveBookkeeping::kBriefHold);
         },
         [&] { return republished() && record(draft)->displayUUID == "right"; }},
        // What the window list says of a window judges it: a transparent one is not eligible, and its seat is
        // held absent, which no round settles. The polls reuse their capture until a pass captures afresh.
        {"a window transparent",
         [&] {
             desktop.setAlpha(draft, 0);
             platform.scheduler.advance(AppTracker::kReconcileInterval);
         },
         [&] { return !quiet->hasSettledRound(notes); }},
    };
    for (const auto& [name, make, seen] : changes) {
        SCOPED_TRACE(name);
        rest();
        publications = published.size();
        make();
        poll();
        EXPECT_TRUE(seen());
        expectAgree();
    }
}

// A seat the tracker changes itself ends the settled round, whose own seats stay as they were, so the next
// poll runs the round as a tracker reading afresh does; a note that changes no seat keeps sharing them.
TEST_F(SettledRounds, ASeatTheTrackerChangesEndsTheSettledRoundAndANoteThatChangesNoneDoesNot) {
    startBoth();
    struct Change {
        std::string name;
        std::function<void(AppTracker&)> note;
        bool seatsChanged;
    };
    const std::vector<Change> changes{
        // The round attributes the visible window by its frame again, which ends the hold.
        {"a move held until the window is seen",
         [&](AppTracker& t) { t.noteWindowMoved(notes, draft, "right", Hold::untilVisible); }, true},
        {"a move to the display it is on, without a hold",
         [&](AppTracker& t) { t.noteWindowMoved(notes, draft, "left", Hold::none); }, false},
        // The window is on screen, so the failed move rolls back to where the seat already is.
        {"a failed move rolled back", [&](AppTracker& t) { t.noteMoveFailed(notes, draft, "right", "left"); },
         false},
    };
    for (const auto& [name, note, seatsChanged] : changes) {
        SCOPED_TRACE(name);
        rest();
        const auto entries = quiet->orderedAppEntries();
        note(*tracker);
        note(*quiet);
        EXPECT_EQ(quiet->settledRoundSharesSeats(notes), !seatsChanged);
        EXPECT_EQ(keptSeatsOf(entries), !seatsChanged);
        poll();
        EXPECT_EQ(record(draft)->displayUUID, "left");
        expectAgree();
    }
}

// The seats of the quiet tracker's application, an absence's random episode named only by whether it runs.
std::vector<WindowEntry> seatsOf(const AppTracker& tracker, platform::Pid pid) {
    std::vector<WindowEntry> seats;
    for (const auto& entry : tracker.orderedAppEntries()) {
        if (entry.pid != pid)
            continue;
        for (const auto* seat : entry.orderedSeats()) {
            seats.push_back(*seat);
            if (seats.back().absenceEpisodeID)
                seats.back().absenceEpisodeID = "running";
        }
    }
    return seats;
}

// A round in which one window of several changes keeps the seats the last round placed whose windows read as
// before, and ends exactly as a round that makes every seat again (the logged tracker's) does: each change
// below, and each clock running beside the seats kept.
TEST_F(SettledRounds, ARoundKeepsTheSeatsItPlacedAndEndsAsARoundThatRemakesThemAll) {
    const auto side = open(notes, "Side", platform::Rect(1100, 100, 400, 300));
    const auto third = open(notes, "Third", platform::Rect(200, 500, 300, 200));
    open(notes, "Fourth", platform::Rect(300, 600, 300, 200));
    startBoth();
    platform::WindowNumber reborn = 0;
    struct Change {
        std::string name;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"nothing", [] {}},
        {"a title", [&] { desktop.setTitle(side, "Renamed"); }},
        {"a window minimized", [&] { desktop.setMinimized(third, true); }},
        {"a window shown again", [&] { desktop.setMinimized(third, false); }},
        {"a window moved to the other display",
         [&] { desktop.setFrame(draft, platform::Rect(1200, 100, 600, 400)); }},
        {"a window closed", [&] { desktop.closeWindow(third); }},
        {"its number taken by a new window",
         [&] {
             platform::SimDesktop::WindowSpec window;
             window.owner = notes;
             window.number = third;
             window.title = "Reborn";
             window.frame = platform::Rect(200, 500, 300, 200);
             reborn = desktop.openWindow(window);
         }},
        // Not eligible, its seat held absent with its clock running.
        {"a window transparent",
         [&] {
             desktop.setAlpha(side, 0);
             platform.scheduler.advance(AppTracker::kReconcileInterval);
         }},
        {"the transparent window seen again",
         [&] {
             desktop.setAlpha(side, 1);
             platform.scheduler.advance(AppTracker::kReconcileInterval);
         }},
        {"a display hold that runs out",
         [&] {
             tracker->noteWindowMoved(notes, side, "left", Hold::brief);
             quiet->noteWindowMoved(notes, side, "left", Hold::brief);
             poll();
             EXPECT_EQ(seatsOf(*quiet, notes), seatsOf(*tracker, notes));
             platform.scheduler.advance(WindowMoveBookkeeping::kBriefHold);
         }},
        {"the application hidden", [&] { desktop.setApplicationHidden(notes, true); }},
        {"the application shown", [&] { desktop.setApplicationHidden(notes, false); }},
    };
    for (const auto& [name, make] : changes) {
        SCOPED_TRACE(name);
        make();
        poll();
        poll();
        EXPECT_EQ(seatsOf(*quiet, notes), seatsOf(*tracker, notes));
        expectAgree();
    }
    EXPECT_EQ(reborn, third);
    EXPECT_EQ(record(side)->displayUUID, "right");
}

// With the inventory log on a round is never repeated, over kept reads too: each one runs, and logs what it
// does.
TEST_F(SettledRounds, WithTheLogOnEveryRoundRunsOverKeptReadsToo) {
    accessibility = &generations;
    desktop.activateApplication(notes);
    started();
    desktop.dropNotifications({.pid = notes});
    for (int tick = 0; tick < 4; ++tick)
        poll();
    EXPECT_FALSE(tracker->hasSettledRound(notes));
    const auto created = events("seatCreated").size();
    open(notes, "Second");
    poll();
    EXPECT_EQ(events("seatCreated").size(), created + 1);
}

} // namespace
} // namespace wrenfold::testing
