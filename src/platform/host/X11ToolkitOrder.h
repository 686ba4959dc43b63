#pragma once

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace wrenfold::platform {

// Tells when the toolkit has handled every X event the server sent it before a moment: a client message of
// our own, sent to a window of the toolkit's connection, comes back behind them. What another connection
// heard (the session's raw presses) is then judged against what the toolkit heard, whatever order the two
// reached this process in. Main thread.
class X11ToolkitOrder final : public QAbstractNativeEventFilter {
public:
    // Sends the mark numbered `serial` through the server to the toolkit's connection.
    using SendMark = std::function<void(std::uint32_t serial)>;

    // Installed as a filter of the toolkit's X events; none when the application does not talk to an X
    // server. The marks go to a small unmapped window made on the toolkit's connection, freed with it.
    static std::unique_ptr<X11ToolkitOrder> forApplication();
    X11ToolkitOrder(std::uint32_t markType, SendMark sendMark);
    ~X11ToolkitOrder() override;
    X11ToolkitOrder(const X11ToolkitOrder&) = delete;
    X11ToolkitOrder& operator=(const X11ToolkitOrder&) = delete;

    // Runs `then` once the toolkit has handled the events the server sent it before now. It runs while the
    // toolkit handles its events, before it delivers the input events it made of them: work that reads
    // those is posted from `then`.
    void afterToolkitEvents(std::function<void()> then);
    // True for a mark of ours, which runs what waited for it and is kept from the toolkit.
    bool take(const xcb_generic_event_t& event);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t markType_;
    SendMark sendMark_;
    std::uint32_t nextSerial_ = 0;
    std::map<std::uint32_t, std::function<void()>> waiting_;
};

} // namespace wrenfold::platform
