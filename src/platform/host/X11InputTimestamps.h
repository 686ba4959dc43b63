#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

namespace wrenfold::platform {

// Keeps the toolkit's X timestamp as fresh as the user's last press. The toolkit takes selections (a drag's
// XdndSelection, the clipboard) at the last time its connection heard, which a press of the pointer does not
// move on a window that never takes the focus: once another client took a selection later (a file manager's
// drag dropped on the strip), the server refused every later taking of it, so drags out moved nothing and
// Copy left the clipboard as it was. Each press or key press on one of the program's windows now appends
// nothing to a property of that window: the server's answer carries its time, which the toolkit takes as
// its own before the drag or menu choice that follows the press. Main thread.
class X11InputTimestamps final : public QObject {
public:
    // None when the application does not talk to an X server.
    static std::unique_ptr<X11InputTimestamps> forApplication();
    ~X11InputTimestamps() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    X11InputTimestamps(xcb_connection_t* connection, std::uint32_t atomCookie);
    std::uint32_t atom();

    xcb_connection_t* connection_;
    std::uint32_t atomCookie_;
    std::uint32_t atom_ = 0;
};

} // namespace wrenfold::platform
