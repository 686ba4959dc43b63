#pragma once

#include "platform/PanelWindowRoles.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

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
    // A dock's window, mapped or withdrawn on the application's connection.
    bool orderWindow(WindowNumber window, bool shown) override;
    // A compositing manager owns the screen's `_NET_WM_CM_S<n>` selection while it runs; its owner changes
    // are followed through the XFixes events on the application's connection.
    bool showsTranslucency() const override;
    void onTranslucencyChange(std::function<void()> changed) override;
    // The window's bounding shape (the X Shape extension), which also bounds its input.
    void cutWindow(WindowNumber window, const std::optional<std::vector<Rect>>& shown) override;
    // The window's input shape, which X intersects with its bounding shape.
    void limitInput(WindowNumber window, const std::optional<std::vector<Rect>>& area) override;
    // From the struts of the window manager's clients, read again when it publishes a new work area.
    std::vector<Rect> otherBottomBands() const override;
    void onOtherBottomBandsChange(std::function<void()> changed) override;
    // `_KDE_NET_WM_BLUR_BEHIND_REGION` (x, y, width, height) on the window, where the window manager lists it
    // in `_NET_SUPPORTED` or the compositor announces it on the root window; both are followed, so the region
    // comes and goes with the offer.
    bool blurBehind(WindowNumber window, std::optional<Rect> area) override;

private:
    // Sets the window's shape of `kind` (bounding or input) to `rects`, or clears it.
    void setShape(std::uint8_t kind, WindowNumber window, const std::optional<std::vector<Rect>>& rects);
    struct Connection;
    bool compositorBlurs() const;
    // The window's blur region as asked, or none where the blur is not offered now.
    void publishBlur(WindowNumber window, const Rect& area) const;
    void publishDockStates(WindowNumber window, const std::vector<std::uint32_t>& states) const;
    class CompositorWatch;
    class DockBandsWatch;
    explicit X11PanelWindowRoles(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> x_;
    std::unique_ptr<CompositorWatch> compositor_;
    // The taskbar's own windows, which keep bands of their own.
    std::set<WindowNumber> own_;
    std::unique_ptr<DockBandsWatch> dockBands_;
    class DockEvents;
    // The windows that asked for the blur, with their areas, and whether it is offered.
    std::map<WindowNumber, Rect> blurAsked_;
    // The states each dock window is mapped with.
    std::map<WindowNumber, std::vector<std::uint32_t>> dockStates_;
    std::unique_ptr<DockEvents> dockEvents_;
    bool blurOffered_ = false;
};

} // namespace wrenfold::platform
