#include "platform/x11/X11SessionEvents.h"

#include "platform/x11/X11Connection.h"

#include <pthread.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace wrenfold::platform::x11 {

struct X11SessionEvents::Entry {
    explicit Entry(Listener run) : listener(std::move(run)) {}
    // Held while the listener runs: removing it waits for that call alone.
    std::mutex calling;
    Listener listener;
    bool removed = false;
};

std::expected<std::shared_ptr<X11SessionEvents>, std::string> X11SessionEvents::shared(const char* display) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<X11SessionEvents>> open;
    const std::lock_guard lock(mutex);
    auto& known = open[display ? display : ""];
    // One the server closed stays with the readers that used it; a new reader gets a new one.
    if (auto session = known.lock(); session && !xcb_connection_has_error(session->xcb()))
        return session;
    auto accepted = X11Connection::accept(display);
    if (!accepted)
        return std::unexpected(accepted.error());
    std::shared_ptr<X11SessionEvents> session(
        new X11SessionEvents(accepted->connection, accepted->screenNumber));
    known = session;
    return session;
}

X11SessionEvents::X11SessionEvents(xcb_connection_t* connection, int screenNumber)
    : connection_(connection), screenNumber_(screenNumber) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber_ && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    // A window of ours that nobody sees: a message to it wakes the reading thread when it is to stop.
    wakeWindow_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, wakeWindow_, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_flush(connection_);
    thread_ = std::thread([this] { run(); });
}

X11SessionEvents::~X11SessionEvents() {
    xcb_client_message_event_t wake{};
    wake.response_type = XCB_CLIENT_MESSAGE;
    wake.format = 32;
    wake.window = wakeWindow_;
    wake.type = XCB_ATOM_NONE;
    xcb_send_event(connection_, 0, wakeWindow_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&wake));
    xcb_flush(connection_);
    thread_.join();
    xcb_disconnect(connection_);
}

void X11SessionEvents::run() {
    // Named, so a profile or /proc tells its work from the other readers'.
    pthread_setname_np(pthread_self(), "x11-session");
    std::vector<xcb_generic_event_t*> batch;
    std::vector<std::shared_ptr<Entry>> listening;
    const auto release = [&] {
        for (auto* event : batch)
            std::free(event);
        batch.clear();
    };
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection_)) {
        // A burst (a key's press and release, a manager's change) is handed out together.
        bool stop = false;
        for (; raw; raw = xcb_poll_for_queued_event(connection_)) {
            batch.push_back(raw);
            stop |= (raw->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                    reinterpret_cast<const xcb_client_message_event_t*>(raw)->window == wakeWindow_;
        }
        if (stop) {
            release();
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            listening.assign(listeners_.begin(), listeners_.end());
        }
        // Each in turn, and none held up by another's being added or removed meanwhile.
        for (const auto& entry : listening) {
            const std::lock_guard lock(entry->calling);
            if (!entry->removed)
                entry->listener(batch);
        }
        listening.clear();
        release();
    }
}

std::expected<X11SessionEvents::Listening, std::string>
X11SessionEvents::listen(Listener listener, const std::function<std::expected<void, std::string>()>& setUp) {
    const std::lock_guard lock(mutex_);
    if (auto ready = setUp(); !ready)
        return std::unexpected(ready.error());
    Listening listening;
    listening.session_ = this;
    listening.entry_ = listeners_.emplace_back(std::make_shared<Entry>(std::move(listener)));
    return listening;
}

void X11SessionEvents::changeAlone(const std::function<void()>& change) {
    const std::lock_guard lock(changing_);
    change();
}

void X11SessionEvents::hearRoot(std::uint32_t events) {
    if ((rootEvents_ | events) == rootEvents_)
        return;
    rootEvents_ |= events;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &rootEvents_);
}

X11SessionEvents::Listening::Listening(Listening&& other) noexcept
    : session_(std::exchange(other.session_, nullptr)), entry_(std::move(other.entry_)) {}

X11SessionEvents::Listening& X11SessionEvents::Listening::operator=(Listening&& other) noexcept {
    if (this != &other) {
        reset();
        session_ = std::exchange(other.session_, nullptr);
        entry_ = std::move(other.entry_);
    }
    return *this;
}

X11SessionEvents::Listening::~Listening() {
    reset();
}

void X11SessionEvents::Listening::reset() {
    auto* session = std::exchange(session_, nullptr);
    if (!session)
        return;
    const auto entry = std::move(entry_);
    {
        const std::lock_guard lock(session->mutex_);
        std::erase(session->listeners_, entry);
    }
    const std::lock_guard lock(entry->calling);
    entry->removed = true;
}

} // namespace wrenfold::platform::x11
