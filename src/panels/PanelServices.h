#pragma once

#include "panels/DrawerHost.h"
#include "panels/StripHost.h"

#include <functional>
#include <string>

namespace wrenfold {

class HoverTrace;

namespace platform {
class Clock;
class Environment;
class Pointer;
class Scheduler;
class Screens;
class SystemLog;
} // namespace platform

class AppRuntime;
class AppSettingsStore;
class BadgeStore;
class DiagnosticVisibilityRecorder;
class DisplayTopologyStore;
class DrawerOrderStore;
class DrawerStore;
class KeptAppStore;
class MessagingAppStore;
class RunningApplicationStore;
class StripOrderStore;
class SystemResizeCursor;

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
    // The strip's order, which drags from the drawer place into; absent where no strip is hosted.
    StripOrderStore* stripOrderStore = nullptr;
};

} // namespace wrenfold
