#include "platform/host/HostProcesses.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

// "starttime" is field 22 of /proc/<pid>/stat, the 20th after the command name.
constexpr int kStartTimeFieldAfterName = 20;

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

// The command name is in parentheses and may itself hold spaces and parentheses, so the fields start after
// the last ')'.
std::optional<unsigned long long> startTicks(std::string_view stat) {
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
        if (field == kStartTimeFieldAfterName)
            return parseNumber<unsigned long long>(rest.substr(0, end));
        rest.remove_prefix(end);
    }
}

} // namespace

HostProcesses::HostProcesses(std::filesystem::path procRoot)
    : procRoot_(std::move(procRoot)), bootTime_(readBootTime(procRoot_)),
      ticksPerSecond_(::sysconf(_SC_CLK_TCK)) {}

std::optional<ProcessStartTime> HostProcesses::startTime(Pid pid) const {
    if (pid < 1 || !bootTime_ || ticksPerSecond_ <= 0)
        return std::nullopt;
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
    if (pid < 1)
        return false;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

Pid HostProcesses::currentPid() const {
    return ::getpid();
}

} // namespace wrenfold::platform
