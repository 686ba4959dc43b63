#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace wrenfold::platform::x11 {

// One connection and one reading thread (blocked waiting for events, never polling) shared by the readers
// that only watch the session: the raw input of the pointer's state and of the input tap, and the desktop's
// settings. Each connection costs the server a client and this process its buffers, a thread and its
// stack; a reader that has its own events selected there gets them with the others' and ignores theirs.
// The desktop's own connection and the toolkit's stay apart: they are read on other threads for other work.
// When the server goes the thread ends and the readers hear nothing more; a reader opened afterwards gets a
// new connection.
class X11SessionEvents {
public:
    using Batch = std::span<xcb_generic_event_t* const>;
    // Runs on the reading thread with the events already read together, in order.
    using Listener = std::function<void(Batch)>;

    // The connection to `display` (the DISPLAY of the environment when null) this process shares, opened
    // when none is; the error says why not.
    static std::expected<std::shared_ptr<X11SessionEvents>, std::string> shared(const char* display);
    // Wakes and joins the thread, and closes the connection.
    ~X11SessionEvents();
    X11SessionEvents(const X11SessionEvents&) = delete;
    X11SessionEvents& operator=(const X11SessionEvents&) = delete;

    xcb_connection_t* xcb() const { return connection_; }
    xcb_window_t root() const { return root_; }
    int screenNumber() const { return screenNumber_; }
    // A window this connection made, which the server ends with it.
    xcb_window_t ownWindow() const { return wakeWindow_; }

private:
    struct Entry;

public:
    // A listener's place among the others; removing it waits for its own call in progress, so none comes
    // after, and never for another listener's.
    class Listening {
    public:
        Listening() = default;
        Listening(Listening&& other) noexcept;
        Listening& operator=(Listening&& other) noexcept;
        ~Listening();
        explicit operator bool() const { return session_ != nullptr; }
        void reset();

    private:
        friend class X11SessionEvents;
        X11SessionEvents* session_ = nullptr;
        std::shared_ptr<Entry> entry_;
    };
    // Runs `setUp` and then adds `listener`, while no batch is being handed out: what `setUp` selects or
    // reads first is then followed from the next event on, with nothing missed between. `setUp` may refuse
    // (its error is returned, and nothing is added).
    std::expected<Listening, std::string>
    listen(Listener listener, const std::function<std::expected<void, std::string>()>& setUp);
    // Runs `change` alone among the changes made through here (of what the raw input readers select, say),
    // holding up neither the batches nor the listeners' coming and going.
    void changeAlone(const std::function<void()>& change);
    // Adds `events` to what this connection hears of the root, from a `setUp`; the mask is changed only when
    // it grows, since each change has the server walk every window of the desktop.
    void hearRoot(std::uint32_t events);

    // The raw input readers on this connection (X11RawInput's), whose union the connection selects; touched
    // only from `changeAlone`.
    struct RawInputReaders {
        int all = 0;
        int swipes = 0;
        // The mask the server last took (its length in words, then the words): asked again, the same
        // selection is not sent, since each has the server walk every window of the desktop.
        std::array<std::uint32_t, 3> selected{};
    };
    RawInputReaders rawInputReaders;

private:
    X11SessionEvents(xcb_connection_t* connection, int screenNumber);
    void run();

    xcb_connection_t* connection_;
    int screenNumber_;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t wakeWindow_ = XCB_NONE;
    std::uint32_t rootEvents_ = 0;
    // Held while the listeners change and while the reading thread takes them for a batch.
    std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> listeners_;
    std::mutex changing_;
    std::thread thread_;
};

} // namespace wrenfold::platform::x11
