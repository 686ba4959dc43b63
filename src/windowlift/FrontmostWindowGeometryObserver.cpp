#include "windowlift/FrontmostWindowGeometryObserver.h"

#include "platform/DispatchQueue.h"
#include "platform/Scheduler.h"

#include <array>

namespace wrenfold {

using platform::AXElement;
namespace ax = platform::ax;

namespace {
constexpr float kObserverMessagingTimeout = 0.1F;
constexpr std::array<std::string_view, 2> kApplicationNotifications{ax::kFocusedWindowChanged,
                                                                    ax::kWindowCreated};
constexpr std::array<std::string_view, 3> kWindowNotifications{ax::kWindowMoved, ax::kWindowResized,
                                                               ax::kUIElementDestroyed};
} // namespace

FrontmostWindowGeometryObserver::FrontmostWindowGeometryObserver(
    platform::Accessibility& accessibility, platform::Scheduler& scheduler,
    std::shared_ptr<platform::DispatchQueue> registrationQueue)
    : accessibility_(accessibility), scheduler_(scheduler), queue_(std::move(registrationQueue)) {}

FrontmostWindowGeometryObserver::~FrontmostWindowGeometryObserver() {
    stop();
}

void FrontmostWindowGeometryObserver::observe(std::optional<platform::Pid> pid) {
    if (!activePID_ && !pid && observer_)
        return;
    if (activePID_ && pid == activePID_ && observer_) {
        scheduleRefresh();
        return;
    }
    tearDown();
    activePID_ = pid;
    ++observationGeneration_;
    if (!pid)
        return;
    const platform::LifetimeToken alive = lifetime_.token();
    // A notification still on its way from an observer torn down since is dropped by its generation.
    auto created = accessibility_.createObserver(
        *pid, [this, alive, generation = observationGeneration_](const AXElement&, const std::string& name) {
            if (alive.isAlive() && generation == observationGeneration_)
                handleNotification(name);
        });
    if (!created)
        return;
    std::shared_ptr<platform::AXObserver> observer = std::move(*created);
    AXElement application = accessibility_.createApplication(*pid);
    application.setMessagingTimeout(kObserverMessagingTimeout);
    queue_->async([observer, application] {
        for (const auto name : kApplicationNotifications)
            (void)observer->addNotification(application, name);
    });
    observer_ = std::move(observer);
    appElement_ = application;
    scheduleRefresh();
}

void FrontmostWindowGeometryObserver::scheduleRefresh() {
    if (!activePID_)
        return;
    if (refreshInFlight_) {
        needsTrailingRefresh_ = true;
        return;
    }
    refreshInFlight_ = true;
    const auto pid = *activePID_;
    const auto generation = observationGeneration_;
    const platform::LifetimeToken alive = lifetime_.token();
    queue_->async([this, alive, pid, generation, &accessibility = accessibility_, &scheduler = scheduler_] {
        AXElement application = accessibility.createApplication(pid);
        application.setMessagingTimeout(kObserverMessagingTimeout);
        std::optional<AXElement> focused;
        if (const auto value = accessibility.copyAttributeValue(application, ax::kFocusedWindow)) {
            if (const auto* element = value->element())
                focused = *element;
        }
        scheduler.post([this, alive, focused, pid, generation] {
            if (alive.isAlive())
                finishRefresh(focused, pid, generation);
        });
    });
}

void FrontmostWindowGeometryObserver::finishRefresh(std::optional<AXElement> element, platform::Pid pid,
                                                    std::uint64_t generation) {
    refreshInFlight_ = false;
    if (activePID_ == pid && generation == observationGeneration_) {
        if (element) {
            watchFocusedWindow(*element);
            send(Event::focusedWindowChanged);
        } else {
            unwatchFocusedWindow();
        }
    }
    if (needsTrailingRefresh_) {
        needsTrailingRefresh_ = false;
        scheduleRefresh();
    }
}

void FrontmostWindowGeometryObserver::watchFocusedWindow(const AXElement& element) {
    if (!observer_ || focusedElement_ == element)
        return;
    unwatchFocusedWindow();
    queue_->async([observer = observer_, element] {
        for (const auto name : kWindowNotifications)
            (void)observer->addNotification(element, name);
    });
    focusedElement_ = element;
}

void FrontmostWindowGeometryObserver::unwatchFocusedWindow() {
    if (observer_ && focusedElement_) {
        queue_->async([observer = observer_, element = *focusedElement_] {
            for (const auto name : kWindowNotifications)
                (void)observer->removeNotification(element, name);
        });
    }
    focusedElement_.reset();
}

void FrontmostWindowGeometryObserver::tearDown() {
    // The platform observer goes once the queue has finished with it; no callback runs after this.
    observer_.reset();
    appElement_.reset();
    focusedElement_.reset();
}

void FrontmostWindowGeometryObserver::stop() {
    activePID_.reset();
    ++observationGeneration_;
    needsTrailingRefresh_ = false;
    tearDown();
    onEvent = nullptr;
}

void FrontmostWindowGeometryObserver::send(Event event) {
    if (onEvent)
        onEvent(event);
}

void FrontmostWindowGeometryObserver::handleNotification(const std::string& name) {
    if (name == ax::kFocusedWindowChanged) {
        send(Event::focusedWindowChanged);
        scheduleRefresh();
    } else if (name == ax::kWindowCreated) {
        send(Event::windowCreated);
        scheduleRefresh();
    } else if (name == ax::kWindowMoved || name == ax::kWindowResized) {
        send(Event::geometryChanged);
    } else if (name == ax::kUIElementDestroyed) {
        send(Event::windowDestroyed);
        unwatchFocusedWindow();
        scheduleRefresh();
    }
}

} // namespace wrenfold
