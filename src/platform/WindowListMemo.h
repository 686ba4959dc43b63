#pragma once

#include "platform/WindowServer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace wrenfold::platform {

// The last value made from a window server's lists, handed back while the server's window-list generation
// has not moved since: a poll at rest then lists no window. The generation is read before the value is made,
// so a change during the making leaves the value under an older generation and the next call makes it again.
// A server that cannot tell its generation gets a fresh value every time. Safe to call from any thread; the
// value is made outside the lock.
template <class T> class WindowListMemo {
public:
    // `make` gives the value; it is kept only when `keeps` says so of it (a failed list is not: the next call
    // tries again).
    template <class Make, class Keeps>
    std::shared_ptr<const T> get(const WindowServer& server, Make&& make, Keeps&& keeps) {
        const auto generation = server.windowListGeneration();
        if (generation) {
            std::lock_guard lock(mutex_);
            if (value_ && generation_ == *generation)
                return value_;
        }
        std::shared_ptr<const T> made = make();
        if (generation && keeps(*made)) {
            std::lock_guard lock(mutex_);
            if (!value_ || generation_ <= *generation) {
                value_ = made;
                generation_ = *generation;
            }
        }
        return made;
    }

    // Whether get() would hand back the kept value now, without making one.
    bool isCurrent(const WindowServer& server) const {
        const auto generation = server.windowListGeneration();
        std::lock_guard lock(mutex_);
        return generation && value_ && generation_ == *generation;
    }

    // The kept value whatever the generation now, for a `make` that can hand it back when nothing in it
    // changed; none before one is kept.
    std::shared_ptr<const T> kept() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const T> value_;
    std::uint64_t generation_ = 0;
};

} // namespace wrenfold::platform
