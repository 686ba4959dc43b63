#pragma once

#include "platform/Geometry.h"

namespace wrenfold {

// The measures of a taskbar unit's panels for a taskbar height h, in points. Every panel is larger than what
// it shows: the dock (strip) and capsule panels by 20 pt on every side.
struct TaskbarLayoutMetrics {
    double stripHeight = 54;
    double panelPadding = 20;
    double panelHeight = 94;
    double bottomGap = 8;
    double sideMargin = 12;
    double capsuleSize = 54;
    double capsuleGap = 8;
    double minimumStripWidth = 120;

    static TaskbarLayoutMetrics forHeight(double h) { return {h, 20, h + 40, 8, 12, h, 8, h * 120 / 54}; }
    // Lengths of the strip scale with its height: h / 54 × the length at the standard height.
    double scaled(double length) const { return stripHeight / 54 * length; }
};

// Frames in screen coordinates (origin bottom left, y up).
namespace taskbarframes {

// The dock panel before its first measurement: the screen's full width, the band 8 pt above the bottom edge.
platform::Rect initialDockPanel(const platform::Rect& screenFrame, const TaskbarLayoutMetrics& metrics);
// The dock panel for a strip that wants `desiredWidth`: never wider than the screen allows beside the
// capsule, never narrower than the minimum; strip and capsule centred together.
platform::Rect dockPanel(const platform::Rect& screenFrame, const TaskbarLayoutMetrics& metrics,
                         double desiredWidth);
// The capsule panel right of the dock panel's strip, vertically centred on the band, kept on screen.
platform::Rect capsulePanel(const platform::Rect& screenFrame, const TaskbarLayoutMetrics& metrics,
                            const platform::Rect& dockPanelFrame);
// The glass band under the strip: the dock panel shrunk by its padding.
platform::Rect glassBand(const platform::Rect& dockPanelFrame, const TaskbarLayoutMetrics& metrics);
// The drawer panel (with its 40 pt margin) 3 pt above the visible capsule, centred on it where the screen
// allows, never taller than the content nor shorter than 120 pt.
platform::Rect drawerPanel(const platform::Rect& screenFrame, const platform::Rect& visibleFrame,
                           double safeAreaTopInset, const platform::Rect& capsulePanelFrame,
                           platform::Size drawerSize);

} // namespace taskbarframes
} // namespace wrenfold
