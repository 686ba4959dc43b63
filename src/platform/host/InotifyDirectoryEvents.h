#pragma once

#include "platform/DirectoryEvents.h"
#include "platform/Lifetime.h"

#include <map>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace wrenfold::platform {

class Scheduler;

// Folder events from one inotify descriptor. Events are read when the descriptor becomes readable on the Qt
// event loop (or when readPending() is called) and handed to their callbacks through the scheduler's post.
// Two watches of one folder share the kernel's watch, which goes when the last of them does.
class InotifyDirectoryEvents final : public DirectoryEvents {
public:
    explicit InotifyDirectoryEvents(Scheduler& scheduler);
    ~InotifyDirectoryEvents() override;
    InotifyDirectoryEvents(const InotifyDirectoryEvents&) = delete;
    InotifyDirectoryEvents& operator=(const InotifyDirectoryEvents&) = delete;

    std::unique_ptr<DirectoryWatch> watch(const std::filesystem::path& folder,
                                          std::function<void()> onEvent) override;

    // Reads every event the kernel has queued and posts one callback per event and watch. The kernel queues
    // an event before the file operation that caused it returns, so after it nothing earlier is left unread.
    void readPending();

private:
    class Watch;
    using Callback = std::shared_ptr<std::function<void()>>;
    void unwatch(int descriptor, const Callback& callback);

    Scheduler& scheduler_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<int, std::vector<Callback>> callbacks_;
    Lifetime lifetime_;
};

} // namespace wrenfold::platform
