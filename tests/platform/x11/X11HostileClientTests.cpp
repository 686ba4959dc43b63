// Clients that say what they like of their windows: the desktop believes the X server, not them.

#include "X11DesktopTestBase.h"
#include "support/X11PropertyWriter.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace wrenfold::platform {
namespace {

class X11HostileClientTest : public X11DesktopTestBase {
protected:
    // The window the client opens with "openpid PID CLASS TITLE".
    xcb_window_t openClaiming(Pid pid, const std::string& title) {
        const auto answer = client->send("openpid " + std::to_string(pid) + " Wrenliar " + title);
        return answer && answer->starts_with("window ")
                   ? static_cast<xcb_window_t>(std::stoul(answer->substr(7)))
                   : 0;
    }
    std::optional<WindowListEntry> entry(xcb_window_t window) {
        for (const auto& listed : desktop->windowServer()
                                      .copyWindowList(windowlist::optionAll, 0)
                                      .value_or(std::vector<WindowListEntry>{}))
            if (listed.number == window)
                return listed;
        return std::nullopt;
    }
    // A process of ours that has ended and been reaped: its pid names nothing.
    static Pid exitedPid() {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }
};

// A window's pid is the X server's answer for the client that made it: a window naming a process that has
// exited, the taskbar's own process or another live process still belongs to its client.
TEST_F(X11HostileClientTest, AWindowBelongsToTheClientTheServerNamesWhateverPidItClaims) {
    const struct {
        const char* what;
        Pid claimed;
    } cases[] = {
        {"an exited process", exitedPid()},
        {"the taskbar itself", processes.currentPid()},
        {"another live process", 1},
    };
    const auto owner = static_cast<Pid>(client->pid());
    for (const auto& c : cases) {
        const auto window = openClaiming(c.claimed, "Claims");
        ASSERT_NE(window, 0u) << c.what;
        ASSERT_TRUE(waitUntil([&] { return entry(window).has_value(); })) << c.what;
        EXPECT_EQ(entry(window)->ownerPID, owner) << c.what;
        const auto application = desktop->workspace().runningApplication(owner);
        ASSERT_TRUE(application) << c.what;
        EXPECT_FALSE(desktop->workspace().runningApplication(c.claimed)) << c.what;
        client->send("close " + std::to_string(window));
    }
}

// A client on another host is carried by some local process (a forwarded connection): that process is never
// signalled for the client's windows, and its program is not taken for the window's.
TEST_F(X11HostileClientTest, AWindowOfAnotherHostIsNeverForceQuit) {
    const auto answer = client->send("openon elsewhere.invalid Wrenremote Remote");
    ASSERT_TRUE(answer && answer->starts_with("window ")) << answer.value_or("none");
    const auto window = static_cast<xcb_window_t>(std::stoul(answer->substr(7)));
    const auto owner = static_cast<Pid>(client->pid());
    ASSERT_TRUE(waitUntil([&] {
        const auto application = desktop->workspace().runningApplication(owner);
        return application && !application->executableURL;
    }));
    EXPECT_FALSE(desktop->workspace().forceTerminate(*desktop->workspace().runningApplication(owner)));
    // The client still answers, its window still there: the window manager may not have mapped it yet.
    EXPECT_TRUE(waitUntil([&] { return client->isMapped(window); }));
    client->send("close " + std::to_string(window));
}

// Windows past the first 1,024 of the window manager's list are read too: every one of 2,000 is listed, the
// last one mapped among them. (The client lists them itself: a window manager takes a minute to manage
// 2,000 windows.)
TEST_F(X11HostileClientTest, TwoThousandWindowsAreAllListedTheLastMappedToo) {
    constexpr std::size_t kCount = 2000;
    const auto answer = client->send("listmany " + std::to_string(kCount) + " Wrenmany");
    ASSERT_TRUE(answer && answer->starts_with("windows ")) << answer.value_or("none");
    const auto last = static_cast<WindowNumber>(std::stoul(answer->substr(answer->rfind(' ') + 1)));
    const auto owner = static_cast<Pid>(client->pid());
    std::size_t listed = 0;
    EXPECT_TRUE(waitUntil([&] {
        const auto windows = desktop->windowServer().copyWindowListOfProcess(owner);
        listed = windows ? windows->size() : 0;
        return listed == kCount && std::ranges::any_of(*windows, [&](const WindowListEntry& window) {
                   return window.number == last;
               });
    })) << listed
        << " listed";
}

// A client writes the window manager's stacking list itself: a hundred thousand ids of no window (half of
// them in a live client's range), the root, then the one window the manager lists. None of those ids is taken
// for a window, the listed window's changes are followed while the list stands, and the next window the
// manager lists, writing its own list again, is taken at once.
TEST_F(X11HostileClientTest, AStackingListOfTheRootAndIdsOfNoWindowTakesNoneOfThemForAWindow) {
    const auto window = client->open("Wrenspoofed", "Listed");
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitUntil([&] { return entry(window).has_value(); }));
    testing::X11PropertyWriter writer(server->display());
    std::vector<std::uint32_t> spoofed; // bottom to top, as the manager writes it
    for (std::uint32_t i = 0; i < 50000; ++i) {
        spoofed.push_back(0x3fe00000u + i);
        spoofed.push_back(window + 0x1000 + i);
    }
    spoofed.push_back(writer.root());
    spoofed.push_back(window);
    writer.setCardinals(writer.root(), "_NET_CLIENT_LIST_STACKING", spoofed, XCB_ATOM_WINDOW);
    const auto id = std::to_string(window);
    const auto listed = [&] {
        return desktop->windowServer()
            .copyWindowList(windowlist::optionAll, 0)
            .value_or(std::vector<WindowListEntry>{});
    };
    ASSERT_EQ(client->send("title " + id + " While the list stands"), "ok");
    EXPECT_TRUE(waitUntil([&] { return entry(window) && entry(window)->name == "While the list stands"; }));
    EXPECT_EQ(listed().size(), 1u);
    EXPECT_FALSE(entry(writer.root()));

    const auto next = client->open("Wrenspoofed", "Next");
    EXPECT_TRUE(waitUntil([&] { return entry(next).has_value(); }));
    ASSERT_EQ(client->send("title " + id + " After"), "ok");
    EXPECT_TRUE(waitUntil([&] { return entry(window) && entry(window)->name == "After"; }));
    EXPECT_EQ(listed().size(), 2u);
}

// A client streams a 2048-pixel icon (16 MiB) into its mapped window in appends, then a small icon after it:
// each change is read by its entries' sizes, never by the pixels of an entry larger than a chip draws, so the
// server answers the client without waiting on the desktop, the desktop follows the window's other changes
// meanwhile, and the small icon is the one shown. The client lists the window itself, outside the window
// manager, which would read the whole icon at each change for seconds.
TEST_F(X11HostileClientTest, AHugeIconStreamedIntoAMappedWindowHoldsNeitherTheServerNorTheDesktop) {
    const auto listed = client->send("listmany 1 Wrenhuge");
    ASSERT_TRUE(listed && listed->starts_with("windows ")) << listed.value_or("none");
    const auto window = static_cast<xcb_window_t>(std::stoul(listed->substr(listed->rfind(' ') + 1)));
    ASSERT_TRUE(waitUntil([&] { return entry(window).has_value(); }));
    const auto id = std::to_string(window);
    EXPECT_EQ(client->send("growicon " + id + " 2048 256 00ff00"), "ok")
        << "the server answered the client only after the desktop's reads";
    ASSERT_EQ(client->send("title " + id + " Retitled"), "ok");
    EXPECT_TRUE(waitUntil([&] { return entry(window) && entry(window)->name == "Retitled"; }));
    const auto application = desktop->workspace().runningApplication(static_cast<Pid>(client->pid()));
    ASSERT_TRUE(application && application->bundleIdentifier);
    EXPECT_TRUE(waitUntil([&] {
        const auto icon = desktop->applicationIcon(*application->bundleIdentifier);
        return icon && icon->pixel(icon->width() / 2, icon->height() / 2) == 0xff00ff00;
    })) <<
        [&] {
            const auto icon = desktop->applicationIcon(*application->bundleIdentifier);
            return std::string(entry(window) ? "listed" : "no longer listed") + ", icon " +
                   (icon ? std::to_string(icon->width()) + " wide" : std::string("none"));
        }();
}

// A client rewriting its icon as fast as it can (here a large icon streamed in a hundred appends) has it read
// again once the property settles, not at each change: a handful of reads for the stream, and the icon it
// ends with is the one shown.
TEST_F(X11HostileClientTest, AnIconThatKeepsChangingIsReadAgainOnceItSettles) {
    const auto listed = client->send("listmany 1 Wrenstream");
    ASSERT_TRUE(listed && listed->starts_with("windows ")) << listed.value_or("none");
    const auto window = static_cast<xcb_window_t>(std::stoul(listed->substr(listed->rfind(' ') + 1)));
    std::optional<RunningApplication> application;
    ASSERT_TRUE(waitUntil([&] {
        application = desktop->workspace().runningApplication(static_cast<Pid>(client->pid()));
        return application && application->bundleIdentifier;
    }));
    // Told on the main thread, which may still hand the desktop's last batches over after the test's end.
    const auto reads = std::make_shared<int>(0);
    desktop->observeIconChanges([reads](const std::string&) { ++*reads; });
    // The header, 128 appends of 8 rows, and the small icon after them.
    constexpr int kChanges = 1 + 128 + 1;
    ASSERT_EQ(client->send("growicon " + std::to_string(window) + " 1024 8 0000ff"), "ok");
    EXPECT_TRUE(waitUntil([&] {
        const auto icon = desktop->applicationIcon(*application->bundleIdentifier);
        return icon && icon->pixel(icon->width() / 2, icon->height() / 2) == 0xff0000ff;
    }));
    // An icon is kept as it is read and told as its batch is handled, in the order of the server's events:
    // once a later retitle shows, every read has been told.
    ASSERT_EQ(client->send("title " + std::to_string(window) + " Settled"), "ok");
    ASSERT_TRUE(waitUntil([&] { return entry(window) && entry(window)->name == "Settled"; }));
    EXPECT_LE(*reads, kChanges / 5) << *reads << " reads for " << kChanges << " changes";
}

} // namespace
} // namespace wrenfold::platform
