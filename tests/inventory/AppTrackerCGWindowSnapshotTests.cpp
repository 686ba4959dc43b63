#include "inventory/AppTrackerCGWindowSnapshot.h"

#include "platform/Accessibility.h"
#include "platform/sim/SimDesktop.h"
#include "support/ForwardingWindowServer.h"
#include "support/ListedWindows.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <functional>

namespace wrenfold {
namespace {

namespace wl = platform::windowlist;
using platform::Rect;
using platform::WindowListEntry;

using testing::listedWindow;

TEST(AppTrackerCGWindowSnapshotTest, NormalLayerWindowsFillEveryField) {
    const std::vector<WindowListEntry> list{
        listedWindow(10, 0, 7, true, 0.5, Rect(1, 2, 30, 40)),
        // Off screen and without an owner: listed, in no process's windows.
        listedWindow(11, 0),
        // Desktop-level: only below the normal layer, even on screen with bounds and an owner.
        listedWindow(12, -2147483603, 7, true, 1, Rect(0, 0, 10, 10)),
        // A positive layer is in no field without diagnostics.
        listedWindow(13, 25, 7, true),
        listedWindow(18, 0, 8, false, 0.25),
    };
    const auto snapshot = parseCGWindowList(list, false);

    EXPECT_EQ(snapshot.allWindowIDs, (WindowNumberSet{10, 11, 18}));
    EXPECT_EQ(snapshot.onScreenWindowIDs, (WindowNumberSet{10}));
    EXPECT_EQ(snapshot.windowIDsByPID,
              (platform::FlatMap<platform::Pid, WindowNumberSet>{{7, {10}}, {8, {18}}}));
    EXPECT_EQ(snapshot.windowIDs(9), WindowNumberSet{});
    EXPECT_EQ(snapshot.alphaByWindowID,
              (platform::FlatMap<platform::WindowNumber, double>{{10, 0.5}, {11, 1.0}, {18, 0.25}}));
    EXPECT_EQ(snapshot.boundsByWindowID, (platform::FlatMap<platform::WindowNumber, Rect>{
                                             {10, Rect(1, 2, 30, 40)}, {11, Rect()}, {18, Rect()}}));
    EXPECT_EQ(snapshot.belowNormalLayerWindowIDs, (WindowNumberSet{12}));
    EXPECT_FALSE(snapshot.captureFailed);
    EXPECT_TRUE(snapshot.layerByWindowID.empty());
    EXPECT_TRUE(snapshot.diagnosticOnScreenWindowIDs.empty());
}

TEST(AppTrackerCGWindowSnapshotTest, DiagnosticsRecordEveryLayerAndOnScreenWindow) {
    const auto snapshot = parseCGWindowList(
        {
            listedWindow(13, 25, {}, true),
            listedWindow(12, -1),
            // A later record of the same number overwrites the earlier layer and alpha.
            listedWindow(20, 0, {}, false, 0.2),
            listedWindow(20, 3, {}, false, 0.9),
            listedWindow(21, 0, {}, false, 0.2),
            listedWindow(21, 0, {}, false, 0.9),
        },
        true);
    EXPECT_EQ(snapshot.layerByWindowID, (platform::FlatMap<platform::WindowNumber, std::int64_t>{
                                            {13, 25}, {12, -1}, {20, 3}, {21, 0}}));
    EXPECT_EQ(snapshot.diagnosticOnScreenWindowIDs, (WindowNumberSet{13}));
    EXPECT_EQ(snapshot.allWindowIDs, (WindowNumberSet{20, 21}));
    // The record that moved 20 off the normal layer contributes no alpha.
    EXPECT_EQ(snapshot.alphaByWindowID,
              (platform::FlatMap<platform::WindowNumber, double>{{20, 0.2}, {21, 0.9}}));
}

TEST(AppTrackerCGWindowSnapshotTest, EqualityComparesContent) {
    const std::vector<WindowListEntry> list{listedWindow(10, 0, 7)};
    EXPECT_EQ(parseCGWindowList(list, false), parseCGWindowList(list, false));
    auto changed = list;
    changed[0].alpha = 0.99;
    EXPECT_NE(parseCGWindowList(list, false), parseCGWindowList(changed, false));
    EXPECT_EQ(parseCGWindowList({}, false), AppTrackerCGWindowSnapshot{});
}

// A shared set is changed in place only while no one else holds it and it is not part of a capture.
TEST(SharedWindowNumberSetTest, AChangeNeverReachesAnotherHolder) {
    SharedWindowNumberSet mine(WindowNumberSet{1, 2});
    const auto* set = &mine.get();
    mine.edit().insert(3);
    EXPECT_EQ(&mine.get(), set);

    const auto other = mine;
    mine.edit().erase(1);
    EXPECT_EQ(other, (WindowNumberSet{1, 2, 3}));
    EXPECT_EQ(mine, (WindowNumberSet{2, 3}));
    EXPECT_FALSE(mine.sharesWith(other));

    AppTrackerCGWindowSnapshot listed;
    listed.onScreenWindowIDs = {5};
    const SharedCGWindowSnapshot capture(listed);
    auto part = capture.onScreenWindowIDs();
    EXPECT_TRUE(part.sharesWith(capture.onScreenWindowIDs()));
    part.edit().insert(6);
    EXPECT_EQ(capture->onScreenWindowIDs, (WindowNumberSet{5}));
    EXPECT_EQ(part, (WindowNumberSet{5, 6}));

    SharedWindowNumberSet none;
    EXPECT_EQ(none, WindowNumberSet{});
    none.edit().insert(7);
    EXPECT_EQ(none, (WindowNumberSet{7}));
}

struct CaptureTest : ::testing::Test {
    testing::TestPlatform platform;
    platform::SimDesktop desktop{platform.clock, platform.scheduler};
    platform::DisplayID display = desktop.addDisplay({});
    platform::Pid pid = desktop.launchApplication({.bundleIdentifier = "com.example.editor"});

    platform::WindowNumber open(platform::SimDesktop::WindowSpec desc) {
        desc.owner = pid;
        return desktop.openWindow(desc);
    }
};

TEST_F(CaptureTest, CapturesTheWholeListAndTheOnScreenNormalLayer) {
    const auto shown = open({.frame = Rect(10, 20, 300, 200), .alpha = 0.75});
    const auto minimized = open({.minimized = true});
    const auto desktopElement = open({.layer = -2147483603});
    const auto floating = open({.layer = 3});

    const auto snapshot = captureCGWindowSnapshot(desktop.windowServer());
    EXPECT_FALSE(snapshot.captureFailed);
    EXPECT_EQ(snapshot.allWindowIDs, (WindowNumberSet{shown, minimized}));
    EXPECT_EQ(snapshot.onScreenWindowIDs, (WindowNumberSet{shown}));
    EXPECT_EQ(snapshot.windowIDs(pid), (WindowNumberSet{shown, minimized}));
    EXPECT_EQ(snapshot.alphaByWindowID.at(shown), 0.75);
    EXPECT_EQ(snapshot.boundsByWindowID.at(shown), Rect(10, 20, 300, 200));
    EXPECT_EQ(snapshot.belowNormalLayerWindowIDs, (WindowNumberSet{desktopElement}));
    EXPECT_FALSE(snapshot.allWindowIDs.contains(floating));

    const auto captures = windowListCaptures(desktop.windowServer());
    EXPECT_EQ(captures.onScreen(), (WindowNumberSet{shown}));
    EXPECT_EQ(captures.snapshot(), snapshot);
}

// A capture, and the on-screen numbers, are handed back while the window server says nothing changed; every
// kind of change that a list could show makes the next one list the windows again.
TEST_F(CaptureTest, CapturesAreHandedBackUntilTheWindowListChanges) {
    const auto window = open({.title = "Notes", .frame = Rect(10, 20, 300, 200)});
    const auto other = open({.title = "Other"});
    const auto elementOf = [&] { return desktop.windowElement(window); };
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"open", [&] { open({}); }},
        {"close", [&] { desktop.closeWindow(open({})); }},
        {"order", [&] { desktop.raiseWindow(other); }},
        {"bounds", [&] { desktop.setFrame(window, Rect(40, 50, 300, 200)); }},
        {"minimize", [&] { desktop.setMinimized(window, true); }},
        {"restore", [&] { desktop.setMinimized(window, false); }},
        {"alpha", [&] { desktop.setAlpha(window, 0.5); }},
        {"title", [&] { desktop.setTitle(window, "Renamed"); }},
        {"owner's name", [&] { desktop.setLocalizedName(pid, "Editor"); }},
        {"hidden", [&] { desktop.setApplicationHidden(pid, true); }},
        {"shown", [&] { desktop.setApplicationHidden(pid, false); }},
        {"Space", [&] { desktop.switchToSpace(desktop.addSpace(display)); }},
        {"launch", [&] { desktop.launchApplication({.bundleIdentifier = "com.example.mail"}); }},
        {"Accessibility move",
         [&] {
             desktop.accessibility().setAttributeValue(elementOf(), platform::ax::kPosition,
                                                       platform::AXValue(platform::Point(80, 90)));
         }},
        {"Accessibility press",
         [&] {
             desktop.accessibility().performAction(
                 desktop.buttonElement(window, platform::SimDesktop::Button::minimize),
                 platform::ax::kActionPress);
         }},
    };
    const auto captures = windowListCaptures(desktop.windowServer());
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const auto before = captures.snapshot();
        const auto onScreenBefore = captures.onScreen();
        const auto listed = desktop.windowListCaptureCount();
        // Nothing changed: the same capture, no window listed, and the same sets handed out, not copies.
        EXPECT_TRUE(captures.snapshotIsCurrent());
        EXPECT_EQ(&captures.snapshot().get(), &before.get());
        EXPECT_TRUE(captures.snapshot().onScreenWindowIDs().sharesWith(before.onScreenWindowIDs()));
        EXPECT_TRUE(captures.onScreen().sharesWith(onScreenBefore));
        EXPECT_EQ(captures.onScreen(), captureOnScreenWindowIDs(desktop.windowServer()));
        EXPECT_EQ(desktop.windowListCaptureCount(), listed + 1); // the comparison's own list

        change();
        EXPECT_FALSE(captures.snapshotIsCurrent());
        const auto after = captures.snapshot();
        EXPECT_NE(&after.get(), &before.get());
        EXPECT_EQ(after, captureCGWindowSnapshot(desktop.windowServer()));
        EXPECT_EQ(captures.onScreen(), captureOnScreenWindowIDs(desktop.windowServer()));
    }
}

TEST_F(CaptureTest, AFailedCaptureOrAnUnknownGenerationIsNeverHandedBack) {
    open({});
    const auto captures = windowListCaptures(desktop.windowServer());
    desktop.failWindowListCaptures(1);
    EXPECT_TRUE(captures.snapshot()->captureFailed);
    EXPECT_FALSE(captures.snapshotIsCurrent());
    EXPECT_FALSE(captures.snapshot()->captureFailed);

    testing::ForwardingWindowServer unknown(desktop.windowServer());
    const auto uncached = windowListCaptures(unknown);
    const auto first = uncached.snapshot();
    const auto listed = desktop.windowListCaptureCount();
    EXPECT_FALSE(uncached.snapshotIsCurrent());
    EXPECT_NE(&uncached.snapshot().get(), &first.get());
    uncached.onScreen();
    EXPECT_EQ(desktop.windowListCaptureCount(), listed + 2);
}

// The kept on-screen numbers stand for a later list only when it shows the same numbers, never for a failed
// one.
TEST_F(CaptureTest, KeptOnScreenNumbersAreNotHandedBackForAFailedList) {
    const auto shown = open({});
    const auto captures = windowListCaptures(desktop.windowServer());
    EXPECT_EQ(captures.onScreen(), (WindowNumberSet{shown}));
    open({.minimized = true}); // a new list, the same numbers on screen
    desktop.failWindowListCaptures(1);
    EXPECT_TRUE(captures.onScreen()->empty());
    EXPECT_EQ(captures.onScreen(), (WindowNumberSet{shown}));
}

// A process's capture after a change is the one before with the changed windows taken in again: whatever
// changed, it holds what a capture of the whole process holds, a window that changed never as it was.
TEST_F(CaptureTest, AProcessCaptureAfterAChangeHoldsWhatAWholeCaptureHolds) {
    const auto provider = defaultProcessCGSnapshotProvider(desktop.windowServer());
    std::vector<platform::WindowNumber> windows;
    for (int i = 0; i < 6; ++i)
        windows.push_back(open({.frame = Rect(10.0 * i, 20, 300, 200)}));
    const auto other = desktop.launchApplication({.bundleIdentifier = "com.example.mail"});
    const auto othersWindow = desktop.openWindow({.owner = other});
    provider(pid);
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"moved", [&] { desktop.setFrame(windows[0], Rect(300, 200, 500, 400)); }},
        {"minimized", [&] { desktop.setMinimized(windows[1], true); }},
        {"made transparent", [&] { desktop.setAlpha(windows[2], 0.0); }},
        {"ordered out", [&] { desktop.setOrderedIn(windows[3], false); }},
        {"closed", [&] { desktop.closeWindow(windows[4]); }},
        {"closed, lingering in the list",
         [&] { desktop.closeWindow(windows[5], {.notify = true, .lingerInWindowList = true}); }},
        {"opened", [&] { windows.push_back(open({.frame = Rect(5, 5, 100, 100)})); }},
        {"opened below the normal layer", [&] { open({.layer = -2147483603}); }},
        {"a closed window's number given to a new one", [&] { open({.number = windows[4], .alpha = 0.5}); }},
        {"another application's window closed", [&] { desktop.closeWindow(othersWindow); }},
        {"the application hidden", [&] { desktop.setApplicationHidden(pid, true); }},
        {"the application shown", [&] { desktop.setApplicationHidden(pid, false); }},
        {"retitled", [&] { desktop.setTitle(windows[0], "Renamed"); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const auto capture = provider(pid);
        EXPECT_EQ(capture, captureCGWindowSnapshot(desktop.windowServer(), pid));
        // Nothing changed since: the very same capture.
        EXPECT_TRUE(provider(pid).sharesWith(capture));
    }
}

// A read of one application captures only its windows; what its reconcile looks up is as in the whole list.
TEST_F(CaptureTest, OneProcessCaptureHoldsWhatTheWholeListSaysOfItsWindows) {
    const auto shown = open({.frame = Rect(10, 20, 300, 200), .alpha = 0.75});
    const auto minimized = open({.minimized = true});
    const auto desktopElement = open({.layer = -2147483603});
    const auto other = desktop.launchApplication({.bundleIdentifier = "com.example.mail"});
    const auto othersWindow = desktop.openWindow({.owner = other, .frame = Rect(50, 60, 200, 100)});

    const auto whole = captureCGWindowSnapshot(desktop.windowServer());
    const AppTrackerCGWindowSnapshot mine = defaultProcessCGSnapshotProvider(desktop.windowServer())(pid);
    EXPECT_FALSE(mine.captureFailed);
    EXPECT_EQ(mine.windowIDs(pid), whole.windowIDs(pid));
    EXPECT_EQ(mine.allWindowIDs, (WindowNumberSet{shown, minimized}));
    EXPECT_EQ(mine.onScreenWindowIDs, (WindowNumberSet{shown}));
    EXPECT_EQ(mine.alphaByWindowID, (platform::FlatMap<platform::WindowNumber, double>{
                                        {shown, whole.alphaByWindowID.at(shown)},
                                        {minimized, whole.alphaByWindowID.at(minimized)}}));
    EXPECT_EQ(mine.boundsByWindowID.at(shown), whole.boundsByWindowID.at(shown));
    EXPECT_FALSE(mine.boundsByWindowID.contains(othersWindow));
    EXPECT_EQ(mine.belowNormalLayerWindowIDs, (WindowNumberSet{desktopElement}));
    EXPECT_EQ(captureCGWindowSnapshot(desktop.windowServer(), other).allWindowIDs,
              (WindowNumberSet{othersWindow}));

    desktop.failWindowListCaptures(1);
    EXPECT_TRUE(captureCGWindowSnapshot(desktop.windowServer(), pid).captureFailed);
}

TEST_F(CaptureTest, AFailedListIsReportedNotThrown) {
    open({});
    desktop.failWindowListCaptures(2);
    const auto snapshot = captureCGWindowSnapshot(desktop.windowServer());
    AppTrackerCGWindowSnapshot failed;
    failed.captureFailed = true;
    EXPECT_EQ(snapshot, failed);
    EXPECT_TRUE(captureOnScreenWindowIDs(desktop.windowServer()).empty());
}

} // namespace
} // namespace wrenfold
