#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "platform/Geometry.h"

#include <functional>

class QWidget;

namespace wrenfold {

class DragController;
class PanelHeightResizePresentation;

// What a taskbar unit gives the drawer views it hosts: the capsule in its capsule panel (drawn 20 pt inside
// the panel) and the drawer's content in its drawer panel (the plate 40 pt inside the panel).
struct DrawerHostContext {
    bool usesLiquidGlass = false;
    ColorScheme scheme = ColorScheme::light;
    // True while the taskbar height is being dragged: the capsule neither highlights nor pages.
    const PanelHeightResizePresentation* heightResize = nullptr;
    // The room the drawer may take: the visible frame of the unit's screen.
    platform::Size room;
    // A click on the capsule that holds no application: the drawer opens or closes.
    std::function<void()> toggleDrawer;
    // After an application was launched or brought forward from the capsule or the drawer.
    std::function<void()> onPrimaryAction;
    // A drag from another application entered (true) or left (false) the capsule or the drawer.
    std::function<void(bool over)> onCapsuleDragHover;
    std::function<void(bool over)> onDrawerDragHover;
    // Something was dropped on the capsule or the drawer; the spring-loaded drag is over.
    std::function<void()> onDrop;
    // The drawer panel's fitting size, margin included.
    std::function<void(platform::Size)>
        onDrawerSizeChange; // The process's drag controller; absent where nothing can be dragged.
    DragController* drag = nullptr;
};

// The drawer views a unit hosts.
struct HostedDrawer {
    // The capsule panel takes ownership.
    QWidget* capsule = nullptr;
    // Builds the drawer panel's content when the drawer first opens; the drawer panel takes ownership.
    std::function<QWidget*()> makeDrawerContent;
    // The arrow under the plate, offset from the plate's centre towards the capsule.
    std::function<void(double offsetFromCenter)> setArrowOffset;
    // The drawer opens (the panel visible or not yet) and has closed: the grid holds its columns in between.
    std::function<void(bool panelVisible)> beginShowing;
    std::function<void()> endShowing;
    // The appearance turned light or dark.
    std::function<void(ColorScheme scheme)> setColorScheme = {};
};

using DrawerViewFactory = std::function<HostedDrawer(const DrawerHostContext&)>;

} // namespace wrenfold
