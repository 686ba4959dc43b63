#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold::testing {

// A private X server (Xvfb on a free display) with openbox managing it, for tests against a real window
// manager. Started once per test suite; stopped (both processes ended and reaped) when destroyed.
class XServer {
public:
    // Nothing, with `whyNot` saying so, when Xvfb or openbox is not installed or does not come up in time.
    // `screens`: each screen's size as "WIDTHxHEIGHT", side by side and joined by Xinerama when several;
    // `serverArguments`: more for Xvfb (say, "-extension NAME" to start it without that extension).
    static std::unique_ptr<XServer> start(std::string& whyNot,
                                          const std::vector<std::string>& screens = {"1280x800"},
                                          const std::vector<std::string>& serverArguments = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N"
    const std::string& display() const { return display_; }
    // Stops the window manager, or lets it go on: the windows clients map meanwhile wait for it, and it
    // then takes them in all at once, as at a session's start.
    void holdWindowManager(bool held) const;

private:
    XServer() = default;

    std::string display_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::string configHome_;
};

// The X11 test client (tests/support/x11client) on a display, driven line by line.
// Where the test client's program is, for a desktop entry that starts it.
const char* x11TestClientProgram();

class X11TestClient {
public:
    static constexpr std::chrono::seconds kDeadline{10};

    explicit X11TestClient(const std::string& display);
    ~X11TestClient();
    X11TestClient(const X11TestClient&) = delete;
    X11TestClient& operator=(const X11TestClient&) = delete;

    pid_t pid() const { return pid_; }
    // Sends one command and returns its answer; nothing when none came within the deadline.
    std::optional<std::string> send(const std::string& command);
    // "open CLASS TITLE": the new window's id (0 when it failed).
    std::uint32_t open(const std::string& className, const std::string& title);
    // Whether the window is mapped now, as the X server says. A window manager marks a window iconic before
    // it unmaps it, and a map asked for in between is lost: wait for this before restoring what was
    // iconified.
    bool isMapped(std::uint32_t window);
    // The next line the client writes by itself (e.g. "closed ID"), within the deadline.
    std::optional<std::string> readLine();
    // Waits for the client to exit within the deadline; true when it did.
    bool waitForExit();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
    bool exited_ = false;
};

} // namespace wrenfold::testing
