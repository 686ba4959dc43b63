#include "folders/DirectoryWatcher.h"

#include "platform/DirectoryEvents.h"

namespace wrenfold {

DirectoryWatcher::DirectoryWatcher(platform::Scheduler& scheduler, platform::TimeInterval debounce,
                                   std::function<void()> onChange)
    : scheduler_(scheduler), debounce_(debounce), onChange_(std::move(onChange)) {}

DirectoryWatcher::~DirectoryWatcher() {
    cancel();
}

std::unique_ptr<DirectoryWatcher> DirectoryWatcher::make(platform::DirectoryEvents& events,
                                                         platform::Scheduler& scheduler,
                                                         const std::filesystem::path& folder,
                                                         platform::TimeInterval debounce,
                                                         std::function<void()> onChange) {
    std::unique_ptr<DirectoryWatcher> watcher(new DirectoryWatcher(scheduler, debounce, std::move(onChange)));
    // The watch is owned by the watcher and dies with it, so its callback never outlives `this`.
    watcher->watch_ = events.watch(folder, [raw = watcher.get()] { raw->scheduleChange(); });
    if (!watcher->watch_)
        return nullptr;
    return watcher;
}

void DirectoryWatcher::scheduleChange() {
    // Re-arming cancels the pending notice, so a burst yields one trailing call.
    pending_ = scheduler_.after(debounce_, [this] {
        if (watch_)
            onChange_();
    });
}

void DirectoryWatcher::cancel() {
    pending_.cancel();
    watch_.reset();
}

} // namespace wrenfold
