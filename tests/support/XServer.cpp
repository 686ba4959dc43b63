#include "support/XServer.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace wrenfold::testing {

namespace {
using Clock = std::chrono::steady_clock;

bool installed(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const auto end = dirs.find(':', start);
        const auto dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

pid_t spawn(const std::vector<std::string>& arguments,
            const std::vector<std::pair<std::string, std::string>>& env, int stdinFd = -1, int stdoutFd = -1,
            int keepFd = -1) {
    // The test process has threads (the desktop's readers, Qt's): a forked child may only make calls that
    // take no lock another thread could have held at the fork, so the environment and the arguments are
    // made here and the child neither allocates nor sets anything before it executes the program.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        const bool replaced = std::ranges::any_of(env, [&](const auto& pair) {
            return entry.starts_with(pair.first) && entry.size() > pair.first.size() &&
                   entry[pair.first.size()] == '=';
        });
        if (!replaced)
            environment.emplace_back(entry);
    }
    for (const auto& [name, value] : env)
        environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    if (stdinFd >= 0)
        ::dup2(stdinFd, STDIN_FILENO);
    if (stdoutFd >= 0)
        ::dup2(stdoutFd, STDOUT_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (stdoutFd < 0)
        ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd)
            ::close(fd);
    }
    ::execvpe(argv[0], argv.data(), envp.data());
    std::_Exit(127);
}

void end(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Reads a line from `fd` before the deadline.
std::optional<std::string> readLineFrom(int fd, std::string& buffered, Clock::time_point deadline) {
    while (true) {
        if (const auto end = buffered.find('\n'); end != std::string::npos) {
            std::string line = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return std::nullopt;
        pollfd poll{fd, POLLIN, 0};
        if (::poll(&poll, 1, static_cast<int>(left)) <= 0)
            continue;
        char chunk[1024];
        const auto got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return std::nullopt;
        buffered.append(chunk, static_cast<std::size_t>(got));
    }
}

// Checks `done` whenever the server reports something on `c` (each event goes to `seen` first), until it
// holds or the deadline passes.
bool waitOnServer(xcb_connection_t* c, Clock::time_point deadline, const std::function<bool()>& done,
                  const std::function<void(const xcb_generic_event_t&)>& seen = {}) {
    const auto take = [&](xcb_generic_event_t* event) {
        if (seen)
            seen(*event);
        std::free(event);
    };
    while (!done()) {
        // The replies `done` waited for may have brought the awaited event off the socket with them: it is
        // taken from the connection's queue, or the poll below would sleep until the deadline.
        if (auto* queued = xcb_poll_for_queued_event(c)) {
            take(queued);
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd poll{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&poll, 1, static_cast<int>(left));
        while (auto* event = xcb_poll_for_event(c))
            take(event);
    }
    return true;
}

xcb_atom_t atomNamed(xcb_connection_t* c, std::string_view name) {
    auto* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The windows a property of `window` names.
std::vector<xcb_window_t> windowsIn(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    std::vector<xcb_window_t> windows;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        windows.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return windows;
}

// Waits, on the server's own events, until a window manager names a live check window and manages windows.
// Openbox names its check window before its start-up is over, and a window mapped in between is never
// managed (its map request is lost): so a probe window of ours is mapped, again every half second, until the
// manager takes it into a frame, and is gone from the manager's client list before any test's window comes.
bool waitForWindowManager(const std::string& display, Clock::time_point deadline) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    const xcb_atom_t check = atomNamed(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t clientList = atomNamed(c, "_NET_CLIENT_LIST");
    const auto named = [&](xcb_window_t window) -> xcb_window_t {
        const auto windows = windowsIn(c, window, check);
        return windows.empty() ? XCB_NONE : windows.front();
    };
    bool ready = waitOnServer(c, deadline, [&] {
        const auto window = named(root);
        return window != XCB_NONE && named(window) == window;
    });
    if (ready) {
        const xcb_window_t probe = xcb_generate_id(c);
        const std::uint32_t probeMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &probeMask);
        bool framed = false;
        const auto seen = [&](const xcb_generic_event_t& event) {
            framed |= (event.response_type & 0x7F) == XCB_REPARENT_NOTIFY &&
                      reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window == probe;
        };
        while (!framed && Clock::now() < deadline) {
            xcb_map_window(c, probe);
            xcb_flush(c);
            waitOnServer(
                c, std::min(deadline, Clock::now() + std::chrono::milliseconds(500)), [&] { return framed; },
                seen);
        }
        const auto listed = [&] {
            const auto windows = windowsIn(c, root, clientList);
            return std::ranges::find(windows, probe) != windows.end();
        };
        // Listed first, then gone: the manager is done with the probe's id before this connection closes and
        // the id is handed to the next client (a test's first window), whose map request would else meet the
        // manager's stale client of that id.
        ready = framed && waitOnServer(c, deadline, listed);
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        ready = ready && waitOnServer(c, deadline, [&] { return !listed(); });
    }
    xcb_disconnect(c);
    return ready;
}
} // namespace

std::unique_ptr<XServer> XServer::start(std::string& whyNot, const std::vector<std::string>& screens,
                                        const std::vector<std::string>& serverArguments) {
    if (!installed("Xvfb") || !installed("openbox")) {
        whyNot =
            "Xvfb and openbox are needed for the tests against a real X server (scripts/setup installs them)";
        return nullptr;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int pipe[2];
    if (::pipe(pipe) != 0) {
        whyNot = "cannot make a pipe";
        return nullptr;
    }
    std::unique_ptr<XServer> server(new XServer);
    std::vector<std::string> arguments{"Xvfb",      "-displayfd", std::to_string(pipe[1]),
                                       "-nolisten", "tcp",        "-noreset"};
    for (std::size_t i = 0; i < screens.size(); ++i)
        arguments.insert(arguments.end(), {"-screen", std::to_string(i), screens[i] + "x24"});
    if (screens.size() > 1)
        arguments.push_back("+xinerama");
    arguments.insert(arguments.end(), serverArguments.begin(), serverArguments.end());
    server->server_ = spawn(arguments, {}, -1, -1, pipe[1]);
    ::close(pipe[1]);
    std::string buffered;
    const auto number = readLineFrom(pipe[0], buffered, deadline);
    ::close(pipe[0]);
    if (!number || number->empty()) {
        whyNot = "Xvfb did not start";
        return nullptr;
    }
    server->display_ = ":" + *number;
    // Openbox with its own default configuration, not the user's.
    char configTemplate[] = "/tmp/wrenfold-openbox-XXXXXX";
    server->configHome_ = ::mkdtemp(configTemplate) ? configTemplate : "/nonexistent";
    server->windowManager_ = spawn({"openbox", "--sm-disable"},
                                   {{"DISPLAY", server->display_}, {"XDG_CONFIG_HOME", server->configHome_}});
    if (!waitForWindowManager(server->display_, deadline)) {
        whyNot = "openbox did not start on " + server->display_;
        return nullptr;
    }
    return server;
}

void XServer::holdWindowManager(bool held) const {
    if (windowManager_ > 0)
        ::kill(windowManager_, held ? SIGSTOP : SIGCONT);
}

XServer::~XServer() {
    // A held window manager would not end.
    holdWindowManager(false);
    end(windowManager_);
    end(server_);
    if (configHome_.starts_with("/tmp/")) {
        std::error_code error;
        std::filesystem::remove_all(configHome_, error);
    }
}

const char* x11TestClientProgram() {
    return WRENFOLD_X11_TEST_CLIENT;
}

X11TestClient::X11TestClient(const std::string& display) {
    int toClient[2];
    int fromClient[2];
    if (::pipe(toClient) != 0 || ::pipe(fromClient) != 0)
        return;
    pid_ = spawn({WRENFOLD_X11_TEST_CLIENT}, {{"DISPLAY", display}}, toClient[0], fromClient[1]);
    ::close(toClient[0]);
    ::close(fromClient[1]);
    in_ = toClient[1];
    out_ = fromClient[0];
    readLine(); // "ready"
}

X11TestClient::~X11TestClient() {
    if (in_ >= 0)
        ::close(in_);
    if (out_ >= 0)
        ::close(out_);
    if (!exited_ && pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::optional<std::string> X11TestClient::send(const std::string& command) {
    const std::string line = command + "\n";
    if (::write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return std::nullopt;
    return readLine();
}

std::uint32_t X11TestClient::open(const std::string& className, const std::string& title) {
    const auto answer = send("open " + className + " " + title);
    if (!answer || !answer->starts_with("window "))
        return 0;
    return static_cast<std::uint32_t>(std::stoul(answer->substr(7)));
}

bool X11TestClient::isMapped(std::uint32_t window) {
    return send("mapped " + std::to_string(window)) == "yes";
}

std::optional<std::string> X11TestClient::readLine() {
    return readLineFrom(out_, buffered_, Clock::now() + kDeadline);
}

bool X11TestClient::waitForExit() {
    const auto deadline = Clock::now() + kDeadline;
    while (Clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            return true;
        }
        // The client's standard output closes when it exits.
        pollfd poll{out_, POLLIN, 0};
        ::poll(&poll, 1, 100);
        char chunk[256];
        if (poll.revents & POLLIN) {
            const auto got = ::read(out_, chunk, sizeof chunk);
            if (got > 0)
                buffered_.append(chunk, static_cast<std::size_t>(got));
        }
    }
    return false;
}

} // namespace wrenfold::testing
