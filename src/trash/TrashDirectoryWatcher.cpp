#include "trash/TrashDirectoryWatcher.h"

#include "platform/DirectoryEvents.h"
#include "platform/DispatchQueue.h"
#include "platform/MountedVolumes.h"

namespace wrenfold {

TrashDirectoryWatcher::TrashDirectoryWatcher(std::function<std::vector<std::filesystem::path>()> directories,
                                             platform::DirectoryEvents& events,
                                             platform::DispatchQueue& workQueue,
                                             platform::Scheduler& scheduler,
                                             platform::MountedVolumes* volumes)
    : directories_(std::move(directories)), events_(events), workQueue_(workQueue), scheduler_(scheduler),
      volumes_(volumes) {}

TrashDirectoryWatcher::~TrashDirectoryWatcher() {
    lifetime_.end();
}

void TrashDirectoryWatcher::start(std::function<void()> onChange) {
    if (onChange_)
        return;
    onChange_ = std::move(onChange);
    if (volumes_)
        // The Trash is the volumes' too: one that came or went changed it as much as an item did.
        mountObservation_ = volumes_->observe([this] {
            scheduleRebuild();
            noteEvent();
        });
    scheduleRebuild();
}

void TrashDirectoryWatcher::stop() {
    onChange_ = nullptr;
    ++generation_;
    mountObservation_.reset();
    watches_.clear();
    pendingSignal_.cancel();
    signalPending_ = false;
}

void TrashDirectoryWatcher::scheduleRebuild() {
    const auto ticket = ++generation_;
    platform::asyncThenMain(workQueue_, scheduler_, lifetime_.token(), directories_,
                            [this, ticket](std::vector<std::filesystem::path> paths) {
                                if (ticket == generation_ && onChange_)
                                    rebuild(paths);
                            });
}

void TrashDirectoryWatcher::rebuild(const std::vector<std::filesystem::path>& paths) {
    watches_.clear();
    for (const auto& path : paths) {
        // A folder that cannot be watched is skipped; the next rebuild tries again.
        if (auto watch = events_.watch(path, [this] { noteEvent(); }))
            watches_.push_back(std::move(watch));
    }
}

void TrashDirectoryWatcher::noteEvent() {
    if (!onChange_ || signalPending_)
        return;
    signalPending_ = true;
    pendingSignal_ = scheduler_.after(kLatency, [this] {
        signalPending_ = false;
        if (onChange_)
            onChange_();
    });
}

} // namespace wrenfold
