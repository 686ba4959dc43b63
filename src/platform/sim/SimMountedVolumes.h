#pragma once

#include "platform/Lifetime.h"
#include "platform/MountedVolumes.h"

#include <mutex>
#include <set>

namespace wrenfold::platform {

class Scheduler;

// Volumes mounted and unmounted by a test: each change is told on the next main-thread turn, as the host's
// is. An eject unmounts the volume unless the test made it fail (a volume in use). Safe from any thread.
class SimMountedVolumes final : public MountedVolumes {
public:
    explicit SimMountedVolumes(Scheduler& scheduler);

    std::vector<MountedVolume> volumes() const override;
    std::unique_ptr<MountObservation> observe(std::function<void()> onChange) override;
    std::expected<void, std::error_code> eject(const std::filesystem::path& mountPoint) override;

    void mount(MountedVolume volume);
    void unmount(const std::filesystem::path& mountPoint);
    // Ejecting the volume at `mountPoint` fails while it is in use.
    void setInUse(const std::filesystem::path& mountPoint, bool inUse);
    std::vector<std::filesystem::path> ejected() const;

private:
    void changed();

    Scheduler& scheduler_;
    mutable std::mutex mutex_;
    std::vector<MountedVolume> volumes_;
    std::set<std::filesystem::path> inUse_;
    std::vector<std::filesystem::path> ejected_;
    std::shared_ptr<MountObservers> observers_ = std::make_shared<MountObservers>();
    Lifetime lifetime_;
};

} // namespace wrenfold::platform
