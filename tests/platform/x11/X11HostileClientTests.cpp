// Clients that say what they like of their windows: the desktop believes the X server, not them.

#include "X11DesktopTestBase.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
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

} // namespace
} // namespace wrenfold::platform
