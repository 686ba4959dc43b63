#pragma once

#include "platform/Geometry.h"
#include "platform/WindowNumber.h"

#include <functional>
#include <optional>
#include <vector>

namespace wrenfold::platform {

// What a taskbar window is to the window manager, so it neither decorates, moves nor focuses it wrongly.
enum class PanelWindowRole {
    // The strip, its glass band and the capsule: on every desktop, above ordinary windows, never listed in
    // a task list or pager.
    dock,
    // A stack pop-up: a plate that opens from a chip and closes on a click elsewhere.
    popupMenu,
    tooltip,
    // The drag carrier, which draws a dragged chip across the screen.
    dragCarrier,
    // The drawer plate opened from the capsule.
    drawer,
};

// Tells the window manager what each taskbar window is and which band of the screen the strip keeps free of
// other windows. Windows are the window server's numbers of the panels' own windows.
class PanelWindowRoles {
public:
    virtual ~PanelWindowRoles() = default;

    // After the window exists and before the toolkit shows it: the window manager reads a window's type and
    // states when it takes the window on, and forgets them when the window is withdrawn.
    virtual void assign(WindowNumber window, PanelWindowRole role) = 0;
    // The band at the bottom of a display that `window` keeps for itself, in window-server coordinates: the
    // display's width, from the strip's top to the display's bottom edge. None withdraws the reservation
    // (the strip is hidden), so maximized windows take the whole display again.
    virtual void reserveBottomBand(WindowNumber window, std::optional<Rect> band) = 0;

    // Whether the display blends translucent windows over what lies under them (a compositing manager
    // runs). Without that a window's transparent pixels show black, so the panels cut themselves to what
    // they draw.
    virtual bool showsTranslucency() const = 0;
    // Shows only `shown` of `window` (rectangles in the window's pixels, in rows from the top, each row's
    // left to right), which then takes clicks only there; none shows the whole window again.
    virtual void cutWindow(WindowNumber window, const std::optional<std::vector<Rect>>& shown) = 0;
    // `window` takes clicks only in `area` (rectangles in the window's pixels, as for `cutWindow`), and
    // clicks elsewhere reach the windows under it; none takes them everywhere again.
    virtual void limitInput(WindowNumber window, const std::optional<std::vector<Rect>>& area) = 0;

    // The bands other programs' docks (another panel already running) keep at the bottom of the screen, in
    // window-server coordinates: each over the span it reserves, from its top to the bottom edge. The
    // taskbar's own windows are left out.
    virtual std::vector<Rect> otherBottomBands() const = 0;
    // `changed` runs on the main thread after `otherBottomBands` changed.
    virtual void onOtherBottomBandsChange(std::function<void()> changed) = 0;
    // `changed` runs on the main thread whenever `showsTranslucency` turns, e.g. a compositing manager
    // starting after the taskbar.
    virtual void onTranslucencyChange(std::function<void()> changed) = 0;
    // Maps `window` (`shown`) or withdraws it, without waiting for the server, after it was shown once by
    // the toolkit, which keeps it as shown meanwhile: the window manager takes it on again with the role last
    // assigned. False where this cannot be done, and the toolkit shows and hides the window itself.
    virtual bool orderWindow(WindowNumber window, bool shown) {
        (void)window;
        (void)shown;
        return false;
    }
    // Asks the compositor to blur what lies behind `area` of `window` (in the window's pixels, from its top
    // left), or stops asking with none. False where no compositor offers the blur: the window then shows its
    // own colours over what lies under it, unblurred.
    virtual bool blurBehind(WindowNumber window, std::optional<Rect> area) {
        (void)window;
        (void)area;
        return false;
    }
};

} // namespace wrenfold::platform
