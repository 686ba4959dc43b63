#include "platform/sim/SimMountedVolumes.h"

#include "platform/Scheduler.h"

#include <algorithm>

namespace wrenfold::platform {

SimMountedVolumes::SimMountedVolumes(Scheduler& scheduler) : scheduler_(scheduler) {}

std::vector<MountedVolume> SimMountedVolumes::volumes() const {
    const std::lock_guard lock(mutex_);
    return volumes_;
}

std::unique_ptr<MountObservation> SimMountedVolumes::observe(std::function<void()> onChange) {
    return observers_->add(std::move(onChange));
}

std::expected<void, std::error_code> SimMountedVolumes::eject(const std::filesystem::path& mountPoint) {
    {
        const std::lock_guard lock(mutex_);
        if (inUse_.contains(mountPoint))
            return std::unexpected(std::make_error_code(std::errc::device_or_resource_busy));
        if (std::erase_if(volumes_,
                          [&](const MountedVolume& volume) { return volume.mountPoint == mountPoint; }) == 0)
            return std::unexpected(std::make_error_code(std::errc::no_such_device));
        ejected_.push_back(mountPoint);
    }
    changed();
    return {};
}

void SimMountedVolumes::mount(MountedVolume volume) {
    {
        const std::lock_guard lock(mutex_);
        volumes_.push_back(std::move(volume));
    }
    changed();
}

void SimMountedVolumes::unmount(const std::filesystem::path& mountPoint) {
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(volumes_, [&](const MountedVolume& volume) { return volume.mountPoint == mountPoint; });
    }
    changed();
}

void SimMountedVolumes::setInUse(const std::filesystem::path& mountPoint, bool inUse) {
    const std::lock_guard lock(mutex_);
    if (inUse)
        inUse_.insert(mountPoint);
    else
        inUse_.erase(mountPoint);
}

std::vector<std::filesystem::path> SimMountedVolumes::ejected() const {
    const std::lock_guard lock(mutex_);
    return ejected_;
}

void SimMountedVolumes::changed() {
    scheduler_.post(lifetime_.token(), [observers = observers_] { observers->notify(); });
}

} // namespace wrenfold::platform
