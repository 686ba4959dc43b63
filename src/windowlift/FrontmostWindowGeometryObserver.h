#pragma once

#include "platform/Accessibility.h"
#include "platform/Lifetime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace wrenfold {

namespace platform {
class DispatchQueue;
class Scheduler;
} // namespace platform

// Tells window lift at once when the frontmost application's windows appear, move, resize or go away, so that
// a window dragged or zoomed over the strip is handled without waiting for the next poll. It keeps one
// Accessibility observer on the frontmost application and its focused window; it decides nothing about
// lifting. Registering and removing notifications waits for the other application, so it happens on the
// registration queue, never on the main thread; the focused window is read there too. Main thread otherwise.
class FrontmostWindowGeometryObserver {
public:
    enum class Event { focusedWindowChanged, windowCreated, geometryChanged, windowDestroyed };

    FrontmostWindowGeometryObserver(platform::Accessibility& accessibility, platform::Scheduler& scheduler,
                                    std::shared_ptr<platform::DispatchQueue> registrationQueue);
    ~FrontmostWindowGeometryObserver();
    FrontmostWindowGeometryObserver(const FrontmostWindowGeometryObserver&) = delete;
    FrontmostWindowGeometryObserver& operator=(const FrontmostWindowGeometryObserver&) = delete;

    std::function<void(Event)> onEvent;

    // Follows this process (none: nothing). The same process again only finds its focused window again.
    void observe(std::optional<platform::Pid> pid);
    // Ends all observation and drops the receiver.
    void stop();

    std::optional<platform::Pid> activePID() const { return activePID_; }
    std::uint64_t observationGeneration() const { return observationGeneration_; }
    const std::optional<platform::AXElement>& focusedElement() const { return focusedElement_; }
    bool isObserving() const { return observer_ != nullptr; }

private:
    void scheduleRefresh();
    void finishRefresh(std::optional<platform::AXElement> element, platform::Pid pid,
                       std::uint64_t generation);
    void watchFocusedWindow(const platform::AXElement& element);
    void unwatchFocusedWindow();
    void tearDown();
    void handleNotification(const std::string& notification);
    void send(Event event);

    platform::Accessibility& accessibility_;
    platform::Scheduler& scheduler_;
    std::shared_ptr<platform::DispatchQueue> queue_;
    std::shared_ptr<platform::AXObserver> observer_;
    std::optional<platform::AXElement> appElement_;
    std::optional<platform::AXElement> focusedElement_;
    std::optional<platform::Pid> activePID_;
    std::uint64_t observationGeneration_ = 0;
    bool refreshInFlight_ = false;
    bool needsTrailingRefresh_ = false;
    // Results of the queue come back only while this object lives.
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
