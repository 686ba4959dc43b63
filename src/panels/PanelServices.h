#pragma once

#include "fullscreen/FullscreenIntentMonitor.h"
#include "panels/DrawerHost.h"
#include "panels/StripHost.h"
#include "platform/Processes.h"

#include <functional>
#include <string>

namespace wrenfold {

class HoverTrace;

namespace platform {
class Clock;
class DispatchQueue;
class Displays;
class WindowServer;
class Workspace;
class Environment;
class PanelWindowRoles;
class Pointer;
class Scheduler;
class Screens;
class SystemLog;
} // namespace platform

class AppRuntime;
class AXWindowReader;
class OverlaySpaceHost;
class AppSettingsStore;
class BadgeStore;
class DiagnosticVisibilityRecorder;
class DisplayTopologyStore;
class DrawerOrderStore;
class DrawerStore;
class KeptAppStore;
class MessagingAppStore;
class RunningApplicationStore;
class PinnedFolderStore;
class StripOrderStore;
class SystemResizeCursor;

// What a unit needs to follow full-screen windows and Spaces; without it the panels never hide for them.
struct PanelFullscreenServices {
    platform::Workspace& workspace;
    platform::WindowServer& windowServer;
    platform::Displays& displays;
    const AXWindowReader& reader;
    // Where the Accessibility probes of the front window run.
    platform::DispatchQueue& probeQueue;
    platform::Pid ownPID;
    OverlaySpaceHost* overlaySpaceHost = nullptr;
    // What the fullscreen-intent monitor watches input with; none when this desktop has no event taps.
    std::optional<FullscreenIntentMonitor::Services> monitor;
};

// What every taskbar unit shares: the platform services and the application delegate's long-lived stores.
struct PanelServices {
    platform::Clock& clock;
    platform::Scheduler& scheduler;
    platform::SystemLog& log;
    const platform::Environment& environment;
    platform::Screens& screens;
    platform::Pointer& pointer;
    AppRuntime& runtime;
    AppSettingsStore& settings;
    DrawerStore& drawerStore;
    DrawerOrderStore& drawerOrderStore;
    MessagingAppStore& messagingStore;
    KeptAppStore& keptAppStore;
    RunningApplicationStore& runningApplicationStore;
    DisplayTopologyStore& displayTopologyStore;
    BadgeStore& badgeStore;
    // The resize cursor every unit's grip shares.
    SystemResizeCursor& resizeCursor;
    // Every unit's visibility flips, for the diagnostics report.
    DiagnosticVisibilityRecorder& visibilityRecorder;
    // Builds the strip view each unit hosts; without one the strip panel shows only its glass band.
    StripViewFactory stripViewFactory;
    // Builds the capsule and drawer views each unit hosts; without one the capsule only toggles an empty
    // plate.
    DrawerViewFactory drawerViewFactory;
    // Standard output: the "[glass]" and "[edgehover]" lines.
    std::function<void(const std::string&)> printLine;
    // The developer's hover and label trace; may be absent.
    HoverTrace* hoverTrace = nullptr;
    const PanelFullscreenServices* fullscreen = nullptr;
    // The strip's order, which drags from the drawer place into; absent where no strip is hosted.
    StripOrderStore* stripOrderStore = nullptr;
    // The pinned folders, which a folder chip dragged out of its zone leaves; and how such a folder opens.
    PinnedFolderStore* pinnedFolderStore = nullptr;
    std::function<void(const std::string& path)> openFolder = {};
    // What the panels tell the window manager they are; may be absent.
    platform::PanelWindowRoles* windowRoles = nullptr;
};

} // namespace wrenfold
