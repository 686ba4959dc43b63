#pragma once

#include "diagnostics/SessionInfo.h"
#include "model/WindowDisplayAttribution.h"

#include <functional>
#include <memory>
#include <string>

namespace wrenfold {

namespace platform {
class Accessibility;
class Clock;
class Displays;
class DispatchQueues;
class Environment;
class Processes;
class Scheduler;
class SystemLog;
class WindowServer;
class Workspace;
} // namespace platform

class AXElementCache;
class IssueLog;
class WindowInventoryAnomalyLog;
class WindowSubscriptionInstanceIDs;

// What the inventory tracker is built on; a header of its own so that its owners need not see the tracker.
struct AppTrackerServices {
    platform::Clock& clock;
    platform::Scheduler& scheduler;
    platform::DispatchQueues& queues;
    const platform::Environment& environment;
    platform::SystemLog& systemLog;
    platform::Workspace& workspace;
    platform::Accessibility& accessibility;
    platform::WindowServer& windowServer;
    platform::Displays& displays;
    platform::Processes& processes;
    WindowInventoryAnomalyLog& inventoryLog;
    IssueLog& issueLog;
    AXElementCache& elementCache;
    std::shared_ptr<WindowSubscriptionInstanceIDs> subscriptionInstanceIDs;
    SessionInfo session;
    // One line of standard output (the reconcile's tab-fold lines).
    std::function<void(const std::string&)> printLine;
    // The display topology store's current table; without one the tracker knows no displays.
    DisplayTableProvider displayTableProvider;
};

} // namespace wrenfold
