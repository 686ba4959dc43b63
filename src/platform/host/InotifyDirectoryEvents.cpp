#include "platform/host/InotifyDirectoryEvents.h"

#include "platform/Scheduler.h"

#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace wrenfold::platform {

namespace {

// The folder's own entries and the folder itself; IN_MODIFY and IN_ATTRIB are left out, so writing into a
// file of the folder is no change of the folder.
constexpr std::uint32_t kMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

class InotifyDirectoryEvents::Watch final : public DirectoryWatch {
public:
    Watch(InotifyDirectoryEvents& owner, LifetimeToken ownerAlive, int descriptor, Callback callback)
        : owner_(owner), ownerAlive_(std::move(ownerAlive)), descriptor_(descriptor),
          callback_(std::move(callback)) {}
    ~Watch() override {
        if (ownerAlive_.isAlive())
            owner_.unwatch(descriptor_, callback_);
    }

private:
    InotifyDirectoryEvents& owner_;
    LifetimeToken ownerAlive_;
    int descriptor_;
    Callback callback_;
};

InotifyDirectoryEvents::InotifyDirectoryEvents(Scheduler& scheduler)
    : scheduler_(scheduler), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readPending(); });
}

InotifyDirectoryEvents::~InotifyDirectoryEvents() {
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

std::unique_ptr<DirectoryWatch> InotifyDirectoryEvents::watch(const std::filesystem::path& folder,
                                                              std::function<void()> onEvent) {
    if (fd_ < 0)
        return nullptr;
    const int descriptor = ::inotify_add_watch(fd_, folder.c_str(), kMask);
    if (descriptor < 0)
        return nullptr;
    auto callback = std::make_shared<std::function<void()>>(std::move(onEvent));
    callbacks_[descriptor].push_back(callback);
    return std::make_unique<Watch>(*this, lifetime_.token(), descriptor, std::move(callback));
}

void InotifyDirectoryEvents::unwatch(int descriptor, const Callback& callback) {
    const auto found = callbacks_.find(descriptor);
    if (found == callbacks_.end())
        return;
    std::erase(found->second, callback);
    if (!found->second.empty())
        return;
    callbacks_.erase(found);
    ::inotify_rm_watch(fd_, descriptor);
}

void InotifyDirectoryEvents::readPending() {
    if (fd_ < 0)
        return;
    alignas(inotify_event) std::array<char, 16 * 1024> buffer{};
    for (;;) {
        const ssize_t length = ::read(fd_, buffer.data(), buffer.size());
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + offset, sizeof(event));
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            const auto found = callbacks_.find(event.wd);
            if (found == callbacks_.end())
                continue;
            if (event.mask & IN_IGNORED) {
                // The kernel dropped the watch (the folder is gone); the watches' own teardown has nothing
                // left to remove.
                callbacks_.erase(found);
                continue;
            }
            for (const auto& callback : found->second) {
                scheduler_.post([weak = std::weak_ptr<std::function<void()>>(callback)] {
                    if (const auto live = weak.lock())
                        (*live)();
                });
            }
        }
    }
}

} // namespace wrenfold::platform
