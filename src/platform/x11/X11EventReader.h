#pragma once

#include "platform/Lifetime.h"
#include "platform/x11/X11Connection.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace wrenfold::platform {
class Scheduler;
}

namespace wrenfold::platform::x11 {

using X11Event = std::shared_ptr<xcb_generic_event_t>;

// Waits for the connection's events on a thread of its own (blocked in xcb_wait_for_event, never polling)
// and hands them to the main thread through the scheduler, the events already read with one together; `lost`
// runs there once when the server goes away. Destroying it wakes and joins the thread; nothing is handed over
// afterwards.
class X11EventReader {
public:
    using Batch = std::vector<X11Event>;
    // Runs on the reader's thread with each batch, and gives what the main thread then runs with it: reads
    // a batch needs are made here, where the server's replies arrive, so the main thread does not wait for
    // them. An empty function: the batch is nothing to the main thread, which is not woken for it.
    using Prepare = std::function<std::function<void()>(Batch)>;
    // Runs on the reader's thread once, before it waits for the first event, and gives what the main thread
    // then runs, as `Prepare` does.
    using First = std::function<std::function<void()>()>;

    X11EventReader(X11Connection& connection, Scheduler& scheduler, Prepare prepare,
                   std::function<void()> lost, First first = {});
    ~X11EventReader();
    X11EventReader(const X11EventReader&) = delete;
    X11EventReader& operator=(const X11EventReader&) = delete;

private:
    void run();
    // Queues work for the main thread, waking it only when nothing handed over before is still waiting: the
    // batches that arrive while it is busy run in their order on its next turn.
    void handOver(const LifetimeToken& token, std::function<void()> work);
    // Main thread: runs the waiting work in its order for a share of a turn at most, and the rest in later
    // turns, so a flood of batches (a client flipping full screen as fast as it can) never holds the main
    // loop for all of them at once.
    void runWaiting(const LifetimeToken& token);

    X11Connection& connection_;
    Scheduler& scheduler_;
    Prepare prepare_;
    std::function<void()> lost_;
    First first_;
    Lifetime lifetime_;
    std::mutex mutex_;
    std::deque<std::function<void()>> waiting_;
    // Whether the main thread has been woken for the waiting work and not yet run all of it.
    bool woken_ = false;
    std::thread thread_;
};

} // namespace wrenfold::platform::x11
