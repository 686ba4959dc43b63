#pragma once

#include "panels/WindowTitleTooltip.h"
#include "platform/Geometry.h"
#include "platform/Screens.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QWidget;

namespace wrenfold {

class DragController;
class PanelHeightResizePresentation;

// What a taskbar unit gives the strip view it hosts in its strip panel. The view fills the panel, which is
// the visible strip outset by 20 pt on every side; its natural width (its size hint, else its minimum size)
// is the strip's width plus those 40 pt, and the unit lays its panels out from it.
struct StripHostContext {
    // The unit's key in the strip projection registry.
    std::string stripSurfaceID;
    // The display of a unit bound to one; none for the unit that follows the placement.
    std::optional<std::string> displayUUID;
    // The strip sits on the glass background panel.
    bool usesLiquidGlass = false;
    // True while the taskbar height is being dragged: nothing inside animates.
    const PanelHeightResizePresentation* heightResize = nullptr;
    // The strip's natural width may have changed (a chip or a gap between applications came or went).
    std::function<void()> onNaturalSizeChange;
    // Chip label widths, by chip identifier, changed; the panels follow the labels while they animate.
    std::function<void(const std::map<std::string, double>&)> onLabelWidthChange;
    std::function<void(const std::string& chipID, double width)> onLabelBoxWidthTick;
    // The pointer rests on a chip (its title above it), or left it.
    std::function<void(const WindowTitleTooltipEvent&)> onWindowTitleTooltipEvent;
    // A drag from the strip's resize grip changes the taskbar's height (pointer in screen coordinates).
    std::function<void(platform::Point pointer)> onHeightResizeBegan;
    std::function<void(platform::Point pointer)> onHeightResizeChanged;
    std::function<void()> onHeightResizeEnded;
    // The pointer rests on the grip (none: it left it), where the unit shows the resize cursor.
    std::function<void(std::optional<platform::Point> pointer)> onGripHover;
    // A pop-up opens from one of the strip's chips: the drawer, the tooltip and every other unit's pop-ups
    // close. While one is open (true) the strip stays up.
    std::function<void()> onPopupWillOpen;
    std::function<void(bool open)> onPopupOpenChanged;
    // A pinned folder's pop-up has shown (suppressed) or closed: the tooltip of its chip goes or comes back.
    std::function<void(const std::string& folderPath, bool suppressed)> onFolderPopupTooltip;
    // The screen the strip stands on and the strip panel's frame and level (screen coordinates).
    std::function<std::optional<platform::Screen>()> stripScreen;
    std::function<platform::Rect()> stripPanelFrame;
    std::function<int()> stripPanelLevel;
    // The primary screen's top, which turns screen coordinates into the window system's.
    std::function<double()> primaryScreenMaxY;
    // The process's drag controller; absent where nothing can be dragged.
    DragController* drag = nullptr;
};

// The strip view a unit hosts.
struct HostedStrip {
    // The strip panel takes ownership.
    QWidget* view = nullptr;
    // Closes the pop-up open above the strip's chips, with its animation unless `immediately`.
    std::function<void(bool immediately)> dismissPopup;
    // Moves whenever the view may draw otherwise; may be absent.
    std::function<std::uint64_t()> drawRevision = {};
};

using StripViewFactory = std::function<HostedStrip(const StripHostContext&)>;

} // namespace wrenfold
