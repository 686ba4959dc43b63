#pragma once

#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace wrenfold {

namespace platform {
class DirectoryEvents;
class DirectoryWatch;
class DispatchQueue;
class MountedVolumes;
class MountObservation;
} // namespace platform

// Tells the Trash store that a Trash folder may have changed.
class TrashDirectoryObserving {
public:
    virtual ~TrashDirectoryObserving() = default;
    // `onChange` runs on the main thread whenever a Trash folder may have changed; a second start does
    // nothing.
    virtual void start(std::function<void()> onChange) = 0;
    virtual void stop() = 0;
};

// Watches the Trash folders and turns every burst of changes (0.5 s) into one signal on the main thread. The
// folder list is asked for on the work queue, so listing volumes never blocks the main thread, and asked
// again whenever a volume is mounted or unmounted while started; a rebuild overtaken by a newer one or by
// stop() is dropped. It never looks at what changed. Main thread only.
class TrashDirectoryWatcher final : public TrashDirectoryObserving {
public:
    static constexpr platform::TimeInterval kLatency = 0.5;

    TrashDirectoryWatcher(std::function<std::vector<std::filesystem::path>()> directories,
                          platform::DirectoryEvents& events, platform::DispatchQueue& workQueue,
                          platform::Scheduler& scheduler, platform::MountedVolumes* volumes = nullptr);
    ~TrashDirectoryWatcher() override;

    void start(std::function<void()> onChange) override;
    void stop() override;
    // The folder list may have changed (a volume came or went): watch the new one.
    void scheduleRebuild();

    std::size_t watchCount() const { return watches_.size(); }

private:
    void rebuild(const std::vector<std::filesystem::path>& paths);
    void noteEvent();

    std::function<std::vector<std::filesystem::path>()> directories_;
    platform::DirectoryEvents& events_;
    platform::DispatchQueue& workQueue_;
    platform::Scheduler& scheduler_;
    platform::MountedVolumes* volumes_;
    std::unique_ptr<platform::MountObservation> mountObservation_;
    std::function<void()> onChange_;
    std::vector<std::unique_ptr<platform::DirectoryWatch>> watches_;
    platform::TimerHandle pendingSignal_;
    bool signalPending_ = false;
    std::uint64_t generation_ = 0;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
