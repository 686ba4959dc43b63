#include "inventory/WindowListCaptureCache.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

namespace wrenfold {
namespace {

using ReuseVerdict = CGSnapshotReuseDecision::Verdict;

TEST(CGSnapshotReuseDecisionTest, FirstReasonAgainstReuseWins) {
    const CGSnapshotReuseDecision::Input reusable{true, true, false, 1.99, true, false, false, true};
    auto with = [&](auto change) {
        auto input = reusable;
        change(input);
        return CGSnapshotReuseDecision::decide(input);
    };
    EXPECT_EQ(CGSnapshotReuseDecision::decide(reusable), ReuseVerdict::reuse);
    EXPECT_EQ(with([](auto& i) { i.reuseEnabled = false, i.hasCache = false; }), ReuseVerdict::reuseDisabled);
    EXPECT_EQ(with([](auto& i) { i.hasCache = false, i.cachedCaptureFailed = true; }), ReuseVerdict::noCache);
    EXPECT_EQ(with([](auto& i) { i.cachedCaptureFailed = true, i.cacheAge = 5; }),
              ReuseVerdict::cachedCaptureFailed);
    EXPECT_EQ(with([](auto& i) { i.cacheAge = 2.0, i.generationMatches = false; }),
              ReuseVerdict::cacheExpired);
    EXPECT_EQ(with([](auto& i) { i.cacheAge = -0.1; }), ReuseVerdict::cacheExpired);
    EXPECT_EQ(with([](auto& i) { i.generationMatches = false, i.hasAbsenceClock = true; }),
              ReuseVerdict::generationMismatch);
    EXPECT_EQ(with([](auto& i) { i.hasAbsenceClock = true, i.hasPhantomCandidate = true; }),
              ReuseVerdict::absenceClockRunning);
    EXPECT_EQ(with([](auto& i) { i.hasPhantomCandidate = true, i.observerActive = false; }),
              ReuseVerdict::phantomCandidate);
    EXPECT_EQ(with([](auto& i) { i.observerActive = false; }), ReuseVerdict::observerInactive);
}

// A cache whose providers count their calls and answer what the test sets; a capture lists `onScreen` as its
// on-screen windows, as the window server's one list does.
struct WindowListCaptureCacheTest : ::testing::Test {
    testing::TestPlatform platform;
    int captures = 0;
    int onScreenReads = 0;
    AppTrackerCGWindowSnapshot world = snapshotOf({10, 11});
    WindowNumberSet onScreen{10};
    const WindowListCaptureCache::ApplicationState settled{false, false, true};

    static AppTrackerCGWindowSnapshot snapshotOf(WindowNumberSet windows, WindowNumberSet below = {}) {
        AppTrackerCGWindowSnapshot snapshot;
        snapshot.allWindowIDs = std::move(windows);
        snapshot.belowNormalLayerWindowIDs = std::move(below);
        return snapshot;
    }

    WindowListCaptureCache makeCache(bool reuseEnabled) {
        return WindowListCaptureCache(
            reuseEnabled, platform.clock,
            [this] {
                ++captures;
                auto capture = world;
                capture.onScreenWindowIDs = onScreen;
                return capture;
            },
            [this] {
                ++onScreenReads;
                return onScreen;
            });
    }
    WindowListCaptureCache cache = makeCache(true);

    CGSnapshotAcquisition read(const CGSnapshotReuseTicket& ticket, const AXWindowReadResult& axRead = {}) {
        return WindowListCaptureCache::acquire(ticket, axRead, cache.snapshotProvider(),
                                               cache.onScreenProvider());
    }
    // One event read: ticket, acquisition, adoption.
    CGSnapshotAcquisition eventRead(const WindowListCaptureCache::ApplicationState& state,
                                    const AXWindowReadResult& axRead = {}) {
        auto acquisition = read(cache.makeTicket(state), axRead);
        cache.adopt(acquisition);
        return acquisition;
    }
};

TEST_F(WindowListCaptureCacheTest, ReusesARecentCaptureUntilItExpires) {
    const auto first = eventRead(settled);
    EXPECT_TRUE(first.fresh);
    EXPECT_EQ(first.probeIDs, onScreen);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(onScreenReads, 0) << "a read that must capture lists the windows once";

    world = snapshotOf({10, 11, 12});
    platform.clock.advance(1.9);
    const auto reused = eventRead(settled);
    EXPECT_FALSE(reused.fresh);
    EXPECT_EQ(reused.snapshot, first.snapshot);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(onScreenReads, 1);

    // Reuse does not refresh the cache's age: 2.0 s after the first ticket it is expired.
    platform.clock.advance(0.1);
    const auto expired = eventRead(settled);
    EXPECT_TRUE(expired.fresh);
    EXPECT_EQ(expired.snapshot->allWindowIDs, world.allWindowIDs);
    EXPECT_EQ(expired.ticket.input.cacheAge, 2.0);
}

TEST_F(WindowListCaptureCacheTest, CapturesFreshWhenAnythingMayHaveChanged) {
    eventRead(settled);
    struct Case {
        const char* name;
        std::function<void()> change;
        WindowListCaptureCache::ApplicationState state;
        AXWindowReadResult axRead;
    };
    AXWindowSnapshot below;
    below.windowNumber = 99;
    AXWindowSnapshot unnumbered;
    const std::vector<Case> cases{
        {"notification since", [this] { cache.advanceEventGeneration(); }, settled, {}},
        {"absence clock", [] {}, {true, false, true}, {}},
        {"never-seen seat", [] {}, {false, true, true}, {}},
        {"no observer", [] {}, {false, false, false}, {}},
        {"on-screen set changed",
         [this] {
             onScreen = {10, 11};
         },
         settled,
         {}},
    };
    for (const auto& c : cases) {
        // Each case starts from a cache refreshed just before.
        world = snapshotOf({10, 11}, {99});
        onScreen = {10};
        eventRead(settled);
        c.change();
        const int before = captures;
        const auto acquisition = eventRead(c.state, c.axRead);
        EXPECT_TRUE(acquisition.fresh) << c.name;
        EXPECT_EQ(captures, before + 1) << c.name;
    }

    // A read window the cached list had below the normal layer forces a capture; a window without a number,
    // or a failed read, does not.
    world = snapshotOf({10, 11}, {99});
    onScreen = {10};
    cache.advanceEventGeneration();
    eventRead(settled);
    EXPECT_TRUE(read(cache.makeTicket(settled), std::vector{unnumbered, below}).fresh);
    EXPECT_FALSE(read(cache.makeTicket(settled), std::vector{unnumbered}).fresh);
    EXPECT_FALSE(read(cache.makeTicket(settled), std::unexpected(platform::AXError::cannotComplete)).fresh);

    // With nothing below the normal layer in the cached list, the same read reuses it.
    world = snapshotOf({10, 11, 99});
    cache.advanceEventGeneration();
    eventRead(settled);
    EXPECT_FALSE(read(cache.makeTicket(settled), std::vector{unnumbered, below}).fresh);
}

TEST_F(WindowListCaptureCacheTest, AdoptsOnlyFreshCapturesFromTheNewestTicket) {
    const auto older = cache.makeTicket(settled);
    platform.clock.advance(0.5);
    const auto newer = cache.makeTicket(settled);
    world = snapshotOf({20});
    cache.adopt(read(newer));
    world = snapshotOf({30});
    cache.adopt(read(older));
    EXPECT_EQ(read(cache.makeTicket(settled)).snapshot->allWindowIDs, WindowNumberSet{20});

    // An absence-probe read has no on-screen numbers, so it is never adopted.
    cache.advanceEventGeneration();
    world = snapshotOf({40});
    cache.adopt(WindowListCaptureCache::acquireFresh(cache.makeTicket(settled), cache.snapshotProvider()));
    EXPECT_EQ(cache.makeTicket(settled).cachedSnapshot.value()->allWindowIDs, WindowNumberSet{20});
}

// At rest the window server hands back the same capture and the same on-screen set on every call: the reads
// then pass the set on and compare it by address, and a change on screen is still seen by the next read.
TEST_F(WindowListCaptureCacheTest, AtRestReadsShareTheOnScreenSetTheServerHandsOut) {
    auto kept = world;
    kept.onScreenWindowIDs = onScreen;
    SharedCGWindowSnapshot capture(kept);
    SharedWindowNumberSet listed(onScreen);
    WindowListCaptureCache atRest(
        true, platform.clock, [&] { return capture; }, [&] { return listed; });
    const auto readAtRest = [&](const CGSnapshotReuseTicket& ticket) {
        auto acquisition =
            WindowListCaptureCache::acquire(ticket, {}, atRest.snapshotProvider(), atRest.onScreenProvider());
        atRest.adopt(acquisition);
        return acquisition;
    };
    const auto keptNumbers = [&] { return atRest.makeTicket(settled).cachedProbeIDs.value(); };

    EXPECT_TRUE(readAtRest(atRest.makeTicket(settled)).probeIDs->sharesWith(capture.onScreenWindowIDs()));
    // A reuse found the server's set equal to the kept one and keeps it instead ...
    platform.clock.advance(0.5);
    EXPECT_FALSE(readAtRest(atRest.makeTicket(settled)).fresh);
    EXPECT_TRUE(keptNumbers().sharesWith(listed));
    // ... which a fresh capture of the same list keeps too.
    platform.clock.advance(2.0);
    const auto again = readAtRest(atRest.makeTicket(settled));
    EXPECT_TRUE(again.fresh);
    EXPECT_TRUE(again.probeIDs->sharesWith(listed));
    EXPECT_TRUE(keptNumbers().sharesWith(listed));

    // A reuse that comes back after a newer capture leaves that capture's numbers.
    const auto late = atRest.makeTicket(settled);
    kept.onScreenWindowIDs = {10, 11};
    capture = kept;
    atRest.advanceEventGeneration();
    platform.clock.advance(0.1);
    EXPECT_TRUE(readAtRest(atRest.makeTicket(settled)).fresh);
    atRest.adopt(
        WindowListCaptureCache::acquire(late, {}, atRest.snapshotProvider(), atRest.onScreenProvider()));
    EXPECT_TRUE(keptNumbers().sharesWith(capture.onScreenWindowIDs()));

    // A window leaves the screen: the next read sees the server's new set and captures.
    kept.onScreenWindowIDs = {11};
    capture = kept;
    listed = WindowNumberSet{11};
    platform.clock.advance(0.1);
    const auto changed = readAtRest(atRest.makeTicket(settled));
    EXPECT_TRUE(changed.fresh);
    EXPECT_EQ(changed.probeIDs, (WindowNumberSet{11}));
}

TEST_F(WindowListCaptureCacheTest, AFailedCaptureIsCachedButNeverReused) {
    world.captureFailed = true;
    eventRead(settled);
    const auto ticket = cache.makeTicket(settled);
    EXPECT_EQ(CGSnapshotReuseDecision::decide(ticket.input), ReuseVerdict::cachedCaptureFailed);
    EXPECT_TRUE(read(ticket).fresh);
}

TEST_F(WindowListCaptureCacheTest, SwitchedOffEveryReadCapturesAndNothingIsKept) {
    platform.environment.set("VUZE_CG_SNAPSHOT_REUSE", "0");
    EXPECT_FALSE(WindowListCaptureCache::reuseEnabled(platform.environment));
    auto off = makeCache(false);
    for (int i = 0; i < 3; ++i) {
        const auto acquisition = WindowListCaptureCache::acquire(
            off.makeTicket(settled), {}, off.snapshotProvider(), off.onScreenProvider());
        off.adopt(acquisition);
        EXPECT_TRUE(acquisition.fresh);
        EXPECT_EQ(acquisition.probeIDs, std::nullopt);
    }
    EXPECT_EQ(captures, 3);
    EXPECT_EQ(onScreenReads, 0);
    EXPECT_FALSE(off.makeTicket(settled).input.hasCache);

    platform.environment.set("VUZE_CG_SNAPSHOT_REUSE", "false");
    EXPECT_TRUE(WindowListCaptureCache::reuseEnabled(platform.environment));
}

} // namespace
} // namespace wrenfold
