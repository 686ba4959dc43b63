#pragma once

#include "platform/Scheduler.h"
#include "platform/Time.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace wrenfold {

namespace platform {
class DirectoryEvents;
class DirectoryWatch;
} // namespace platform

// Tells its owner that one folder changed, once the burst of events announcing the change has died down:
// one `onChange` `debounce` seconds after the last event, however many events the burst held. It sees entries
// added, removed or renamed in the folder and the folder itself moved or deleted; not sub-folders or file
// contents. It holds no reference to its owner: hand it an `onChange` that holds the owner weakly. Main
// thread only.
class DirectoryWatcher {
public:
    // Every owner debounces by this much.
    static constexpr platform::TimeInterval kDebounce = 0.3;

    // Nothing when the folder cannot be watched (missing, not a folder, no permission).
    static std::unique_ptr<DirectoryWatcher> make(platform::DirectoryEvents& events,
                                                  platform::Scheduler& scheduler,
                                                  const std::filesystem::path& folder,
                                                  platform::TimeInterval debounce,
                                                  std::function<void()> onChange);
    ~DirectoryWatcher();
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

    // Stops watching for good; `onChange` is never called again. Idempotent.
    void cancel();

private:
    DirectoryWatcher(platform::Scheduler& scheduler, platform::TimeInterval debounce,
                     std::function<void()> onChange);
    void scheduleChange();

    platform::Scheduler& scheduler_;
    platform::TimeInterval debounce_;
    std::function<void()> onChange_;
    std::unique_ptr<platform::DirectoryWatch> watch_;
    platform::TimerHandle pending_;
};

} // namespace wrenfold
