#include "platform/x11/X11IconSettling.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenfold::platform::x11 {
namespace {

using namespace std::chrono_literals;
using Time = X11IconSettling::Time;

constexpr xcb_window_t kWindow = 0x400001;
const Time kStart = Time{} + 1h;

long msFromStart(Time time) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(time - kStart).count());
}

// When the window's icon is read, in milliseconds from the start, for changes at `changes` (ms): as the
// desktop's reader does, which hears each change and is woken when the first waiting icon is due.
std::vector<long> readsFor(const std::vector<long>& changes) {
    X11IconSettling settling;
    std::vector<long> reads;
    std::size_t next = 0;
    for (;;) {
        const auto due = settling.nextDue();
        Time now;
        if (next < changes.size() && (!due || kStart + std::chrono::milliseconds(changes[next]) <= *due)) {
            now = kStart + std::chrono::milliseconds(changes[next++]);
            if (settling.changed(kWindow, now))
                reads.push_back(msFromStart(now));
        } else if (due) {
            now = *due;
        } else {
            return reads;
        }
        for (const auto window : settling.takeDue(now)) {
            EXPECT_EQ(window, kWindow);
            reads.push_back(msFromStart(now));
        }
    }
}

std::vector<long> every(long step, long count) {
    std::vector<long> times;
    for (long i = 0; i < count; ++i)
        times.push_back(i * step);
    return times;
}

TEST(X11IconSettling, AChangingIconIsReadAtOnceThenAtMostTwiceASecondAndAgainOnceItSettles) {
    const long spacing = X11IconSettling::kSpacing.count();
    const struct {
        const char* what;
        std::vector<long> changes;
        std::size_t reads;
    } cases[] = {
        {"a window's first icon", {0}, 1},
        {"changes far apart, each read at once", {0, 600, 5000}, 3},
        {"a second change just after the first", {0, 10}, 2},
        {"a burst of 341 appends a millisecond apart", every(1, 341), 2},
        {"341 appends slower than the quiet period, over 75 s", every(220, 341), 137},
        {"an animation that never settles, for 3 s", every(40, 76), 7},
    };
    for (const auto& c : cases) {
        const auto reads = readsFor(c.changes);
        ASSERT_FALSE(reads.empty()) << c.what;
        EXPECT_EQ(reads.size(), c.reads) << c.what;
        EXPECT_EQ(reads.front(), 0) << c.what << ": the first change is read at once";
        for (std::size_t i = 1; i < reads.size(); ++i)
            EXPECT_GE(reads[i] - reads[i - 1], spacing) << c.what << ": read " << i;
        // The icon shown is the one the client ended with, soon after its last change.
        const long last = c.changes.back();
        EXPECT_GE(reads.back(), last) << c.what;
        EXPECT_LE(reads.back(), last + spacing) << c.what;
    }
}

TEST(X11IconSettling, AnotherWindowsFirstIconIsNotHeldByAStreamingOne) {
    X11IconSettling settling;
    EXPECT_TRUE(settling.changed(kWindow, kStart));
    EXPECT_FALSE(settling.changed(kWindow, kStart + 1ms));
    EXPECT_TRUE(settling.changed(kWindow + 1, kStart + 2ms));
    EXPECT_EQ(settling.nextDue(), kStart + X11IconSettling::kSpacing);
    EXPECT_TRUE(settling.takeDue(kStart + 499ms).empty());
    EXPECT_EQ(settling.takeDue(kStart + 500ms), std::vector<xcb_window_t>{kWindow});
    EXPECT_FALSE(settling.nextDue());
}

// The icon pixmap a window's hints name after its _NET_WM_ICON changed is its newer icon: the changes waiting
// are not read over it.
TEST(X11IconSettling, AnIconReadOtherwiseSinceIsNotReadOverByTheChangesWaiting) {
    X11IconSettling settling;
    EXPECT_TRUE(settling.changed(kWindow, kStart));
    EXPECT_FALSE(settling.changed(kWindow, kStart + 10ms));
    settling.readOtherwise(kWindow, kStart + 20ms);
    EXPECT_FALSE(settling.nextDue());
    EXPECT_TRUE(settling.takeDue(kStart + 1s).empty());
}

} // namespace
} // namespace wrenfold::platform::x11
