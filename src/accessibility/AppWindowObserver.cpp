#include "accessibility/AppWindowObserver.h"

#include "platform/Clock.h"
#include "platform/Scheduler.h"

#include <mutex>
#include <unordered_map>

namespace wrenfold {

using platform::AXElement;
using platform::AXError;
namespace ax = platform::ax;

// The observers alive now, by an identifier that is never reused. A notification carries the identifier, not
// the observer, so one that arrives after its observer is gone finds nothing and is dropped.
class AppWindowObserver::LiveObservers {
public:
    static std::uint64_t add(AppWindowObserver* observer) {
        std::lock_guard guard(mutex());
        const std::uint64_t id = ++lastID();
        table().emplace(id, observer);
        return id;
    }
    static void remove(std::uint64_t id) {
        std::lock_guard guard(mutex());
        table().erase(id);
    }
    // Main thread only, as every observer's life is, so the observer cannot go while it is used.
    static AppWindowObserver* find(std::uint64_t id) {
        std::lock_guard guard(mutex());
        const auto it = table().find(id);
        return it == table().end() ? nullptr : it->second;
    }

private:
    static std::mutex& mutex() {
        static std::mutex instance;
        return instance;
    }
    static std::uint64_t& lastID() {
        static std::uint64_t instance = 0;
        return instance;
    }
    static std::unordered_map<std::uint64_t, AppWindowObserver*>& table() {
        static std::unordered_map<std::uint64_t, AppWindowObserver*> instance;
        return instance;
    }
};

AppWindowObserver::AppWindowObserver(platform::Pid pid, Services services)
    : pid_(pid), services_(std::move(services)), reader_(services_.accessibility, services_.clock),
      liveID_(LiveObservers::add(this)), subscriptions_(services_.instanceIDs) {}

AppWindowObserver::~AppWindowObserver() {
    LiveObservers::remove(liveID_);
    stop();
}

void AppWindowObserver::start() {
    if (observer_ || !services_.accessibility.isProcessTrusted())
        return;
    auto& scheduler = services_.scheduler;
    const std::uint64_t id = liveID_;
    auto created = services_.accessibility.createObserver(
        pid_, [&scheduler, id](const AXElement& element, const std::string& name) {
            // Handled on a later main-loop turn, never inside the platform's callback.
            scheduler.post([id, element, name] {
                if (auto* observer = LiveObservers::find(id))
                    observer->handleNotification(name, element);
            });
        });
    if (!created || !*created)
        return;
    const AXElement application = services_.accessibility.createApplication(pid_);
    // The application-level registrations are best effort: the periodic pass covers what they miss.
    (*created)->addNotification(application, ax::kWindowCreated);
    (*created)->addNotification(application, ax::kFocusedWindowChanged);
    observer_ = std::move(*created);
}

void AppWindowObserver::stop() {
    observer_.reset();
    subscriptions_.removeAll();
}

AppWindowObserver::Registration AppWindowObserver::subscribeWindow(const AXElement& element,
                                                                   platform::WindowNumber windowNumber) {
    if (!observer_)
        return std::monostate{};
    const auto kind = subscriptions_.nextAttemptKind(windowNumber, element, services_.clock.uptime());
    if (!kind)
        return std::monostate{};
    if (*kind == WindowSubscriptionAttemptKind::retry) {
        return WindowSubscriptionRetryCandidate{pid_, windowNumber, element,
                                                subscriptions_.record(windowNumber)->retryAt};
    }
    return attemptSubscription(element, windowNumber, *kind, std::nullopt);
}

std::optional<WindowSubscriptionAttemptReport>
AppWindowObserver::retrySubscription(const WindowSubscriptionRetryCandidate& candidate) {
    if (!observer_ || candidate.pid != pid_)
        return std::nullopt;
    const auto kind =
        subscriptions_.nextAttemptKind(candidate.windowNumber, candidate.element, services_.clock.uptime());
    if (kind != WindowSubscriptionAttemptKind::retry)
        return std::nullopt;
    return attemptSubscription(candidate.element, candidate.windowNumber, *kind, kRetryTimeLimit);
}

WindowSubscriptionAttemptReport
AppWindowObserver::attemptSubscription(const AXElement& element, platform::WindowNumber windowNumber,
                                       WindowSubscriptionAttemptKind kind,
                                       std::optional<platform::TimeInterval> timeLimit) {
    const platform::TimeInterval start = services_.clock.uptime();
    const auto attempt = subscriptions_.beginAttempt(windowNumber, element, kind, start);
    WindowSubscriptionAttemptReport report{.pid = pid_,
                                           .windowNumber = windowNumber,
                                           .kind = kind,
                                           .instanceID = attempt.instanceID,
                                           .previousInstanceID = attempt.previousInstanceID,
                                           .results = {},
                                           .stop = WindowSubscriptionStop::completed,
                                           .covered = false,
                                           .durationMs = 0};
    bool hadFailure = false;
    bool timedOut = false;
    std::optional<WindowSubscriptionStop> stop;
    for (std::size_t i = 0; i < attempt.items.size() && !stop; ++i) {
        const WindowSubscriptionItem item = attempt.items[i];
        const platform::TimeInterval now = services_.clock.uptime();
        if (timeLimit) {
            if (timedOut) {
                stop = WindowSubscriptionStop::timeoutSkippedRest;
                break;
            }
            if (i > 0 && now - start > *timeLimit) {
                stop = WindowSubscriptionStop::retryTimeLimit;
                break;
            }
        } else if (timedOut && (item == WindowSubscriptionItem::deminiaturized ||
                                item == WindowSubscriptionItem::titleChanged)) {
            // After a time-out only the notifications that end or hide a window are still worth the wait.
            continue;
        }
        const AXError error = observer_->addNotification(element, notificationName(item));
        report.results[item] = error;
        subscriptions_.recordResult(windowNumber, item, error);
        if (error == AXError::invalidUIElement)
            stop = WindowSubscriptionStop::dead;
        hadFailure |= error != AXError::success && error != AXError::notificationUnsupported &&
                      error != AXError::notificationAlreadyRegistered;
        timedOut |= error == AXError::cannotComplete;
    }
    report.stop = stop.value_or(timedOut ? WindowSubscriptionStop::timeoutSkippedRest
                                         : WindowSubscriptionStop::completed);
    const platform::TimeInterval end = services_.clock.uptime();
    subscriptions_.finishAttempt(windowNumber, hadFailure, end);
    report.covered = subscriptions_.isCovered(windowNumber);
    report.durationMs = (end - start) * 1000;
    return report;
}

std::optional<platform::WindowNumber> AppWindowObserver::windowNumberOf(const AXElement& element) const {
    if (const auto number = reader_.privateWindowID(element))
        return number;
    return subscriptions_.windowNumber(element);
}

void AppWindowObserver::handleNotification(const std::string& name, const AXElement& element) {
    const auto call = [](const auto& callback, auto... arguments) {
        if (callback)
            callback(arguments...);
    };
    if (name == ax::kWindowCreated) {
        call(onWindowCreated, pid_);
    } else if (name == ax::kFocusedWindowChanged) {
        call(onFocusedWindowChanged, pid_);
    } else if (name == ax::kUIElementDestroyed) {
        if (services_.simulateNoDestroy)
            return;
        const auto removal = subscriptions_.removeOnDestroy(element);
        if (!removal)
            return;
        call(onSubscriptionDestroyNotified, pid_, removal->windowNumber, removal->instanceID);
        call(onWindowDestroyed, pid_, removal->windowNumber);
    } else if (name == ax::kWindowMiniaturized || name == ax::kWindowDeminiaturized ||
               name == ax::kTitleChanged) {
        const auto number = windowNumberOf(element);
        if (!number)
            return;
        const auto& callback = name == ax::kWindowMiniaturized     ? onWindowMinimized
                               : name == ax::kWindowDeminiaturized ? onWindowDeminiaturized
                                                                   : onTitleChanged;
        call(callback, pid_, *number);
    }
}

} // namespace wrenfold
