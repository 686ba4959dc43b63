#include "support/XServer.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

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
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    for (const auto& [name, value] : env)
        ::setenv(name.c_str(), value.c_str(), 1);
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
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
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

// A window manager may name its check window before its start is over, and lose a window mapped until then:
// a window of ours is mapped, again each tenth of a second, until the manager frames it.
bool waitForFraming(xcb_connection_t* c, xcb_window_t root, Clock::time_point deadline) {
    const xcb_window_t probe = xcb_generate_id(c);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    bool framed = false;
    while (!framed && Clock::now() < deadline) {
        xcb_map_window(c, probe);
        xcb_flush(c);
        pollfd poll{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&poll, 1, 100);
        while (auto* event = xcb_poll_for_event(c)) {
            framed |= (event->response_type & 0x7F) == XCB_REPARENT_NOTIFY;
            std::free(event);
        }
    }
    xcb_destroy_window(c, probe);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return framed;
}

// Waits, on the server's own events, until a window manager names a live check window and frames windows.
bool waitForWindowManager(const std::string& display, Clock::time_point deadline) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    auto* atomReply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 24, "_NET_SUPPORTING_WM_CHECK"), nullptr);
    const xcb_atom_t check = atomReply ? atomReply->atom : XCB_NONE;
    std::free(atomReply);
    const auto named = [&](xcb_window_t window) -> xcb_window_t {
        auto* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t value = XCB_NONE;
        if (reply && xcb_get_property_value_length(reply) == 4)
            value = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    };
    bool ready = false;
    while (!ready) {
        const auto window = named(root);
        ready = window != XCB_NONE && named(window) == window;
        if (ready)
            break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd poll{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&poll, 1, static_cast<int>(left));
        while (auto* event = xcb_poll_for_event(c))
            std::free(event);
    }
    ready = ready && waitForFraming(c, root, deadline);
    xcb_disconnect(c);
    return ready;
}
} // namespace

std::unique_ptr<XServer> XServer::start(std::string& whyNot, const std::vector<std::string>& screens) {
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

XServer::~XServer() {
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
