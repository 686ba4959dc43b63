#pragma once

#include "platform/PanelWindowRoles.h"

#include <memory>

namespace wrenfold::platform {

// The panels' roles as EWMH window types and states and their reserved band as struts, set on the panels'
// windows through the application's own X connection. Exists only where Qt runs on an X server.
class X11PanelWindowRoles final : public PanelWindowRoles {
public:
    // None when the application does not talk to an X server (offscreen, Wayland).
    static std::unique_ptr<X11PanelWindowRoles> forApplication();
    ~X11PanelWindowRoles() override;

    void assign(WindowNumber window, PanelWindowRole role) override;
    void reserveBottomBand(WindowNumber window, std::optional<Rect> band) override;

private:
    struct Connection;
    explicit X11PanelWindowRoles(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> x_;
};

} // namespace wrenfold::platform
