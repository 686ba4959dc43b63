#pragma once

namespace wrenfold::platform {
class Environment;
}

namespace wrenfold {

// The switches that shape the taskbar units and their panels, read once when the orchestrator or a unit's
// coordinator is built.
struct PanelSwitches {
    bool hoverMonitorLean = true;    // VUZE_HOVER_MONITOR_LEAN: monitor hover only while it can matter
    bool menuHoverSuspend = true;    // VUZE_MENU_HOVER_SUSPEND: no hover deliveries while a menu tracks
    bool edgeHoverTrace = false;     // VUZE_EDGEHOVER_TRACE: the "[edgehover]" lines
    bool resizeCursorEnabled = true; // VUZE_RESIZE_CURSOR: the resize cursor over the grip

    static PanelSwitches fromEnvironment(const platform::Environment& environment);
};

} // namespace wrenfold
