#include "platform/host/HostProcesses.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

// One pidfd (close-on-exec) a process; beyond this many, further processes' start times are read each
// time, which leaves the descriptor table its headroom.
constexpr std::size_t kMaximumKnownProcesses = 256;
// The pidfds of the processes whose exits are watched; beyond them, signal 0 answers each time.
constexpr std::size_t kMaximumWatchedProcesses = 512;

// "starttime" is field 22 of /proc/<pid>/stat, the 20th after the command name; "state" the 1st and
// "ppid" the 2nd.
constexpr int kStartTimeFieldAfterName = 20;
constexpr int kStateFieldAfterName = 1;
constexpr int kParentFieldAfterName = 2;

// With plain reads: the tracker asks for a start time several times a second, and setting up a stream costs
// more than the kernel's answer.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const auto got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(fd);
            return got == 0 ? std::optional(std::move(text)) : std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

template <typename Number> std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> readBootTime(const std::filesystem::path& procRoot) {
    const auto stat = readFile(procRoot / "stat");
    if (!stat)
        return std::nullopt;
    std::istringstream lines(*stat);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("btime "))
            return parseNumber<std::int64_t>(std::string_view(line).substr(6));
    }
    return std::nullopt;
}

// The field of /proc/<pid>/stat that comes `number` fields after the command name (the state is the first).
// The command name is in parentheses and may itself hold spaces and parentheses, so the fields start after
// the last ')'.
std::optional<std::string_view> fieldAfterName(std::string_view stat, int number) {
    const auto close = stat.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = stat.substr(close + 1);
    for (int field = 1;; ++field) {
        const auto begin = rest.find_first_not_of(" \n");
        if (begin == std::string_view::npos)
            return std::nullopt;
        rest.remove_prefix(begin);
        const auto end = std::min(rest.find_first_of(" \n"), rest.size());
        if (field == number)
            return rest.substr(0, end);
        rest.remove_prefix(end);
    }
}

std::optional<unsigned long long> startTicks(std::string_view stat) {
    const auto field = fieldAfterName(stat, kStartTimeFieldAfterName);
    return field ? parseNumber<unsigned long long>(*field) : std::nullopt;
}

int openPidfd(Pid pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// A pidfd turns readable once its process has exited (also before it is reaped).
bool pidfdExited(int pidfd) {
    pollfd entry{pidfd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready != 0;
}

// The target of an exe link, without the mark the kernel adds once the file was replaced or removed.
std::optional<std::string> executablePath(const std::filesystem::path& link) {
    std::error_code error;
    auto target = std::filesystem::read_symlink(link, error).string();
    if (error || target.empty())
        return std::nullopt;
    constexpr std::string_view kDeleted = " (deleted)";
    if (target.ends_with(kDeleted))
        target.resize(target.size() - kDeleted.size());
    return target;
}

} // namespace

HostProcesses::HostProcesses(std::filesystem::path procRoot)
    : HostProcesses(procRoot, procRoot == "/proc" ? StartTimes::kept : StartTimes::readEachTime) {}

HostProcesses::HostProcesses(std::filesystem::path procRoot, StartTimes startTimes)
    : procRoot_(std::move(procRoot)), bootTime_(readBootTime(procRoot_)),
      ticksPerSecond_(::sysconf(_SC_CLK_TCK)), keepsStartTimes_(startTimes == StartTimes::kept),
      currentPid_(::getpid()), exitWatch_(kMaximumWatchedProcesses) {}

HostProcesses::~HostProcesses() {
    for (const auto& [pid, known] : known_)
        ::close(known.pidfd);
}

std::optional<ProcessStartTime> HostProcesses::startTime(Pid pid) const {
    if (pid < 1 || !bootTime_ || ticksPerSecond_ <= 0)
        return std::nullopt;
    if (!keepsStartTimes_)
        return readStartTime(pid);
    if (const auto kept = keptStartTime(pid))
        return kept;
    // The pidfd is opened first: if its process still lives after the read, the read was of that process.
    const int pidfd = openPidfd(pid);
    const auto read = readStartTime(pid);
    if (pidfd < 0)
        return read;
    if (read && !pidfdExited(pidfd)) {
        keep(pid, pidfd, *read);
    } else {
        ::close(pidfd);
    }
    return read;
}

HostProcesses::KnownProcess* HostProcesses::knownEntry(Pid pid) const {
    if (lastAsked_.second && lastAsked_.first == pid)
        return lastAsked_.second;
    const auto it = known_.find(pid);
    if (it == known_.end())
        return nullptr;
    lastAsked_ = {pid, &it->second};
    return &it->second;
}

std::optional<ProcessStartTime> HostProcesses::keptStartTime(Pid pid) const {
    std::lock_guard guard(knownLock_);
    auto* known = knownEntry(pid);
    if (!known)
        return std::nullopt;
    if (!pidfdExited(known->pidfd))
        return known->startTime;
    ::close(known->pidfd);
    lastAsked_ = {0, nullptr};
    known_.erase(pid);
    return std::nullopt;
}

void HostProcesses::keep(Pid pid, int pidfd, ProcessStartTime startTime) const {
    std::lock_guard guard(knownLock_);
    if (known_.size() >= kMaximumKnownProcesses) {
        lastAsked_ = {0, nullptr};
        std::erase_if(known_, [](const auto& entry) {
            if (!pidfdExited(entry.second.pidfd))
                return false;
            ::close(entry.second.pidfd);
            return true;
        });
    }
    // Not kept when the table is full of living processes or another thread kept this pid meanwhile.
    if (known_.size() >= kMaximumKnownProcesses ||
        !known_.try_emplace(pid, KnownProcess{pidfd, startTime}).second)
        ::close(pidfd);
}

std::optional<ProcessStartTime> HostProcesses::readStartTime(Pid pid) const {
    const auto stat = readFile(procRoot_ / std::to_string(pid) / "stat");
    if (!stat)
        return std::nullopt;
    const auto ticks = startTicks(*stat);
    if (!ticks)
        return std::nullopt;
    const auto hz = static_cast<unsigned long long>(ticksPerSecond_);
    return ProcessStartTime{*bootTime_ + static_cast<std::int64_t>(*ticks / hz),
                            static_cast<std::int32_t>(*ticks % hz * 1'000'000 / hz)};
}

bool HostProcesses::isAlive(Pid pid) const {
    return pid >= 1 && ProcessExitWatch::isTaken(pid);
}

bool HostProcesses::hasExited(Pid pid) const {
    if (pid < 1)
        return true;
    const auto stat = readFile(procRoot_ / std::to_string(pid) / "stat");
    if (!stat)
        return !isAlive(pid);
    // A zombie, or one being reaped.
    const auto state = fieldAfterName(*stat, kStateFieldAfterName);
    return state && (*state == "Z" || *state == "X");
}

std::optional<Pid> HostProcesses::parent(Pid pid) const {
    if (pid < 1)
        return std::nullopt;
    const auto stat = readFile(procRoot_ / std::to_string(pid) / "stat");
    const auto field = stat ? fieldAfterName(*stat, kParentFieldAfterName) : std::nullopt;
    const auto parent = field ? parseNumber<Pid>(*field) : std::nullopt;
    return parent && *parent >= 1 ? parent : std::nullopt;
}

std::vector<Pid> HostProcesses::notAlive(std::span<const Pid> pids) const {
    std::lock_guard guard(exitWatchLock_);
    return exitWatch_.notAlive(pids);
}

bool HostProcesses::runsThisProgram(Pid pid) const {
    if (pid < 1 || pid == currentPid_)
        return false;
    const auto folder = procRoot_ / std::to_string(pid);
    struct stat owner {};
    if (::stat(folder.c_str(), &owner) != 0 || owner.st_uid != ::geteuid())
        return false;
    struct stat theirs {};
    struct stat ours {};
    if (::stat((folder / "exe").c_str(), &theirs) == 0 &&
        ::stat((procRoot_ / std::to_string(currentPid_) / "exe").c_str(), &ours) == 0 &&
        theirs.st_dev == ours.st_dev && theirs.st_ino == ours.st_ino)
        return true;
    const auto theirPath = executablePath(folder / "exe");
    return theirPath && theirPath == executablePath(procRoot_ / std::to_string(currentPid_) / "exe");
}

bool HostProcesses::signal(const ProcessIdentity& process, int number) const {
    if (process.pid < 1 || !process.startTime)
        return false;
    const int pidfd = openPidfd(process.pid);
    if (pidfd < 0)
        return false;
    bool sent = false;
    if (const auto now = readStartTime(process.pid); now && *now == *process.startTime)
        sent = ::syscall(SYS_pidfd_send_signal, pidfd, number, nullptr, 0) == 0;
    ::close(pidfd);
    return sent;
}

} // namespace wrenfold::platform
