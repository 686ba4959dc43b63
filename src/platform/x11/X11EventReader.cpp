#include "platform/x11/X11EventReader.h"

#include "platform/Scheduler.h"
#include "platform/host/HostAllocatorPages.h"

#include <pthread.h>

#include <chrono>
#include <cstdlib>
#include <utility>

namespace wrenfold::platform::x11 {

namespace {
// How long the main thread runs handed-over work in one turn before it lets the rest of the loop run.
constexpr std::chrono::milliseconds kTurnShare{8};
} // namespace

X11EventReader::X11EventReader(X11Connection& connection, Scheduler& scheduler, Prepare prepare,
                               std::function<void()> lost, First first)
    : connection_(connection), scheduler_(scheduler), prepare_(std::move(prepare)), lost_(std::move(lost)),
      first_(std::move(first)), thread_([this] { run(); }) {}

X11EventReader::~X11EventReader() {
    lifetime_.end();
    connection_.sendWake();
    thread_.join();
}

void X11EventReader::run() {
    // Named, so a profile or /proc tells its work from the main thread's.
    pthread_setname_np(pthread_self(), "x11-events");
    HostAllocatorPages::useThreadCache(); // it reads every change of the desktop
    const auto token = lifetime_.token();
    if (auto first = std::exchange(first_, {})) {
        if (auto work = first())
            handOver(token, std::move(work));
    }
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection_.xcb())) {
        // Events come in bursts (a retitle is two property changes, a new window a dozen): the ones already
        // read with this one go to the main thread together, so a burst wakes it once.
        Batch batch;
        for (; raw; raw = xcb_poll_for_queued_event(connection_.xcb())) {
            X11Event event(raw, &std::free);
            const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
            if (type == XCB_CLIENT_MESSAGE &&
                reinterpret_cast<const xcb_client_message_event_t*>(event.get())->type ==
                    connection_.atoms().wake) {
                return;
            }
            if (type == XCB_PROPERTY_NOTIFY)
                connection_.noteTime(reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time);
            batch.push_back(std::move(event));
        }
        if (auto work = prepare_(std::move(batch)))
            handOver(token, std::move(work));
    }
    handOver(token, [this] { lost_(); });
}

void X11EventReader::handOver(const LifetimeToken& token, std::function<void()> work) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        wake = !std::exchange(woken_, true);
        waiting_.push_back(std::move(work));
    }
    if (wake)
        scheduler_.post(token, [this, token] { runWaiting(token); });
}

void X11EventReader::runWaiting(const LifetimeToken& token) {
    const auto until = std::chrono::steady_clock::now() + kTurnShare;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (waiting_.empty()) {
                woken_ = false;
                return;
            }
            next = std::move(waiting_.front());
            waiting_.pop_front();
        }
        next();
        if (std::chrono::steady_clock::now() >= until) {
            scheduler_.postAfterThisTurn(token.guard([this, token] { runWaiting(token); }));
            return;
        }
    }
}

} // namespace wrenfold::platform::x11
