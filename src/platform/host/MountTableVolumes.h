#pragma once

#include "platform/Lifetime.h"
#include "platform/MountedVolumes.h"

#include <mutex>
#include <thread>

namespace wrenfold::platform {

class ProcessRunner;
class Scheduler;

// The mounted volumes read from the kernel's mount table. A thread of its own blocks in poll() on the open
// table, which the kernel marks (POLLPRI) whenever something is mounted or unmounted, so no timer runs; it
// reads the table again there and tells the observers on the main thread only when the user's volumes
// changed. Only the user's volumes are ejected, with the desktop's own tool where there is one ("gio mount
// --eject", then "udisksctl unmount -b"), else with "umount", each run as a program with its arguments.
// Destroying it wakes and joins the thread; nothing is told afterwards.
class MountTableVolumes final : public MountedVolumes {
public:
    struct Options {
        std::filesystem::path mountTable = "/proc/self/mountinfo";
        std::vector<std::filesystem::path> visibleRoots = visibleVolumeRoots();
    };

    static constexpr double kEjectTimeout = 30.0;

    MountTableVolumes(Scheduler& scheduler, ProcessRunner& runner, Options options);
    ~MountTableVolumes() override;
    MountTableVolumes(const MountTableVolumes&) = delete;
    MountTableVolumes& operator=(const MountTableVolumes&) = delete;

    std::vector<MountedVolume> volumes() const override;
    std::unique_ptr<MountObservation> observe(std::function<void()> onChange) override;
    std::expected<void, std::error_code> eject(const std::filesystem::path& mountPoint) override;

    // Reads the table again on the watching thread, as the kernel's mark does: for a table that is not the
    // kernel's (a test's file, replaced by a new one).
    void signalChange();

private:
    void run(int tableFd);
    void reread();

    Scheduler& scheduler_;
    ProcessRunner& runner_;
    Options options_;
    mutable std::mutex mutex_;
    std::vector<MountedVolume> volumes_;
    std::shared_ptr<MountObservers> observers_ = std::make_shared<MountObservers>();
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
    Lifetime lifetime_;
};

} // namespace wrenfold::platform
