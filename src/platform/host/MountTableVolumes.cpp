#include "platform/host/MountTableVolumes.h"

#include "platform/ProcessRunner.h"
#include "platform/Scheduler.h"

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

constexpr char kChanged = 'c';
constexpr char kQuit = 'q';

std::string readWhole(const std::filesystem::path& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

} // namespace

MountTableVolumes::MountTableVolumes(Scheduler& scheduler, ProcessRunner& runner, Options options)
    : scheduler_(scheduler), runner_(runner), options_(std::move(options)) {
    volumes_ = userVisibleVolumes(parseMountInfo(readWhole(options_.mountTable)), options_.visibleRoots);
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0)
        return; // no watching: the volumes stay as first read
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // Opened once and kept: the kernel marks this open table when the mounts change.
    const int tableFd = ::open(options_.mountTable.c_str(), O_RDONLY | O_CLOEXEC);
    thread_ = std::thread([this, tableFd] { run(tableFd); });
}

MountTableVolumes::~MountTableVolumes() {
    lifetime_.end();
    if (thread_.joinable()) {
        const char quit = kQuit;
        while (::write(wakeWrite_, &quit, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    if (wakeRead_ >= 0)
        ::close(wakeRead_);
    if (wakeWrite_ >= 0)
        ::close(wakeWrite_);
}

void MountTableVolumes::run(int tableFd) {
    pollfd watched[2] = {{tableFd, POLLPRI, 0}, {wakeRead_, POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        bool changed = (watched[0].revents & (POLLPRI | POLLERR)) != 0;
        if (watched[0].revents & POLLNVAL)
            watched[0].fd = -1;
        if (watched[1].revents & POLLIN) {
            char signals[64];
            const ssize_t got = ::read(wakeRead_, signals, sizeof signals);
            const std::string_view seen(signals, got > 0 ? static_cast<std::size_t>(got) : 0);
            if (seen.contains(kQuit))
                break;
            changed = changed || seen.contains(kChanged);
        }
        if (changed)
            reread();
    }
    if (tableFd >= 0)
        ::close(tableFd);
}

void MountTableVolumes::reread() {
    auto now = userVisibleVolumes(parseMountInfo(readWhole(options_.mountTable)), options_.visibleRoots);
    {
        const std::lock_guard lock(mutex_);
        if (now == volumes_)
            return;
        volumes_ = std::move(now);
    }
    scheduler_.post(lifetime_.token(), [observers = observers_] { observers->notify(); });
}

void MountTableVolumes::signalChange() {
    const char changed = kChanged;
    if (wakeWrite_ >= 0)
        while (::write(wakeWrite_, &changed, 1) < 0 && errno == EINTR) {
        }
}

std::vector<MountedVolume> MountTableVolumes::volumes() const {
    const std::lock_guard lock(mutex_);
    return volumes_;
}

std::unique_ptr<MountObservation> MountTableVolumes::observe(std::function<void()> onChange) {
    return observers_->add(std::move(onChange));
}

std::expected<void, std::error_code> MountTableVolumes::eject(const std::filesystem::path& mountPoint) {
    // Only a volume the user sees is ever unmounted: never the system's own mounts, whatever is dropped.
    const auto shown = volumes();
    const auto volume = std::ranges::find(shown, mountPoint, &MountedVolume::mountPoint);
    if (volume == shown.end())
        return std::unexpected(std::make_error_code(std::errc::no_such_device));
    const std::string source = volume->source;
    struct Tool {
        std::string executable;
        std::vector<std::string> arguments;
    };
    std::vector<Tool> tools{{"gio", {"mount", "--eject", mountPoint.string()}}};
    if (source.starts_with("/dev/"))
        tools.push_back({"udisksctl", {"unmount", "--no-user-interaction", "-b", source}});
    tools.push_back({"umount", {mountPoint.string()}});
    // The first tool that is here and does it wins; one that ran and failed (a volume in use) leaves the
    // next its chance, as a mount the desktop did not make may still be unmounted by the others.
    std::error_code failure = std::make_error_code(std::errc::operation_not_supported);
    for (const auto& tool : tools) {
        const auto ran = runner_.run(tool.executable, tool.arguments, kEjectTimeout);
        if (ran)
            return {};
        if (ran.error().kind == ProcessRunError::Kind::timedOut)
            failure = std::make_error_code(std::errc::timed_out);
        else if (ran.error().kind == ProcessRunError::Kind::exitStatus && failure != std::errc::timed_out)
            failure = std::make_error_code(std::errc::device_or_resource_busy);
    }
    return std::unexpected(failure);
}

} // namespace wrenfold::platform
