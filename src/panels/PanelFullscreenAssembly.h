#pragma once

#include <memory>

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class Displays;
class DispatchQueue;
class DispatchQueues;
class Environment;
class EventTaps;
class Pointer;
class Processes;
class Scheduler;
class Screens;
class SystemLog;
class UserDefaults;
class WindowServer;
class Workspace;
} // namespace platform

class AXWindowReader;
class OverlaySpaceHost;
struct PanelFullscreenServices;

// What the taskbar units follow full-screen windows and Spaces with: the front window's reader, the probe
// and registration queues, the overlay Space and the input monitor's services. Made on first use, kept for
// the process; main thread only.
class PanelFullscreenAssembly {
public:
    struct Services {
        platform::Accessibility& accessibility;
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::DispatchQueues& queues;
        const platform::Environment& environment;
        platform::SystemLog& log;
        platform::UserDefaults& defaults;
        platform::Workspace& workspace;
        platform::WindowServer& windowServer;
        platform::Displays& displays;
        platform::Processes& processes;
        // Without all three the units predict no full-screen transition from the user's input.
        platform::EventTaps* eventTaps = nullptr;
        platform::Screens* screens = nullptr;
        platform::Pointer* pointer = nullptr;
    };

    explicit PanelFullscreenAssembly(Services services);
    ~PanelFullscreenAssembly();
    PanelFullscreenAssembly(const PanelFullscreenAssembly&) = delete;
    PanelFullscreenAssembly& operator=(const PanelFullscreenAssembly&) = delete;

    // The units' full-screen services, made on the first call.
    const PanelFullscreenServices* unitServices();
    // The taskbar stops: the overlay Space goes.
    void teardownOverlaySpace();

private:
    Services services_;
    std::unique_ptr<AXWindowReader> reader_;
    // After the reader: a queue's end waits for the reads still running on it.
    std::shared_ptr<platform::DispatchQueue> probeQueue_;
    std::shared_ptr<platform::DispatchQueue> registrationQueue_;
    std::unique_ptr<OverlaySpaceHost> overlaySpaceHost_;
    std::unique_ptr<PanelFullscreenServices> unitServices_;
};

} // namespace wrenfold
