#pragma once

#include "accessibility/AXWindowReader.h"
#include "accessibility/WindowSubscriptionLedger.h"
#include "platform/Accessibility.h"
#include "platform/Processes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace wrenfold::platform {
class Clock;
class Scheduler;
} // namespace wrenfold::platform

namespace wrenfold {

// How one registration attempt for a window went.
struct WindowSubscriptionAttemptReport {
    platform::Pid pid = 0;
    platform::WindowNumber windowNumber = 0;
    WindowSubscriptionAttemptKind kind = WindowSubscriptionAttemptKind::initial;
    std::uint64_t instanceID = 0;
    std::optional<std::uint64_t> previousInstanceID;             // renewals only
    std::map<WindowSubscriptionItem, platform::AXError> results; // every registration made
    WindowSubscriptionStop stop = WindowSubscriptionStop::completed;
    bool covered = false;
    double durationMs = 0;

    bool operator==(const WindowSubscriptionAttemptReport&) const = default;
};

// Watches one running application through Accessibility: its window creation and focus changes, and per
// window (once the tracker hands it the window) destruction, minimizing, restoring and title changes. Every
// notification reaches the owner's callbacks on a later turn of the main loop, and only while this observer
// lives. Main thread only.
class AppWindowObserver {
public:
    struct Services {
        platform::Accessibility& accessibility;
        platform::Scheduler& scheduler;
        platform::Clock& clock; // its uptime times the attempts and the retries
        std::shared_ptr<WindowSubscriptionInstanceIDs> instanceIDs;
        // VUZE_SIMULATE_NO_DESTROY: behave as if destroyed notifications never came.
        bool simulateNoDestroy = false;
    };

    // The answer to asking for a window's subscription: an attempt ran now, a retry is due (the caller runs
    // it later through retrySubscription), or nothing is to be done.
    using Registration =
        std::variant<std::monostate, WindowSubscriptionAttemptReport, WindowSubscriptionRetryCandidate>;

    // A retry stops registering further items once this much time has passed.
    static constexpr platform::TimeInterval kRetryTimeLimit = 0.05;

    AppWindowObserver(platform::Pid pid, Services services);
    ~AppWindowObserver();
    AppWindowObserver(const AppWindowObserver&) = delete;
    AppWindowObserver& operator=(const AppWindowObserver&) = delete;

    platform::Pid pid() const { return pid_; }
    bool isStarted() const { return observer_ != nullptr; }
    const WindowSubscriptionLedger& subscriptions() const { return subscriptions_; }

    // Creates the platform observer and registers the application's notifications. Does nothing when started
    // or without trust; may be called again after a failure.
    void start();
    // Removes the platform observer and forgets every window's registrations.
    void stop();

    Registration subscribeWindow(const platform::AXElement& element, platform::WindowNumber windowNumber);
    // Drops the registrations of windows whose numbers are not kept (they left the window list).
    std::vector<WindowSubscriptionLedger::Removal>
    forgetWindows(const std::function<bool(platform::WindowNumber)>& keeps) {
        return subscriptions_.removeAllExcept(keeps);
    }
    // Runs a due retry for a candidate of this application; nothing otherwise.
    std::optional<WindowSubscriptionAttemptReport>
    retrySubscription(const WindowSubscriptionRetryCandidate& candidate);

    std::function<void(platform::Pid)> onWindowCreated;
    std::function<void(platform::Pid, platform::WindowNumber)> onWindowDestroyed;
    std::function<void(platform::Pid, platform::WindowNumber)> onWindowMinimized;
    std::function<void(platform::Pid, platform::WindowNumber)> onWindowDeminiaturized;
    std::function<void(platform::Pid)> onFocusedWindowChanged;
    std::function<void(platform::Pid, platform::WindowNumber)> onTitleChanged;
    // Called before onWindowDestroyed; no instance when the window's record belonged to another element.
    std::function<void(platform::Pid, platform::WindowNumber, std::optional<std::uint64_t>)>
        onSubscriptionDestroyNotified;

private:
    class LiveObservers;

    WindowSubscriptionAttemptReport attemptSubscription(const platform::AXElement& element,
                                                        platform::WindowNumber windowNumber,
                                                        WindowSubscriptionAttemptKind kind,
                                                        std::optional<platform::TimeInterval> timeLimit);
    void handleNotification(const std::string& name, const platform::AXElement& element);
    std::optional<platform::WindowNumber> windowNumberOf(const platform::AXElement& element) const;

    platform::Pid pid_;
    Services services_;
    AXWindowReader reader_;
    std::uint64_t liveID_; // this observer's key among the live ones
    std::unique_ptr<platform::AXObserver> observer_;
    WindowSubscriptionLedger subscriptions_;
};

} // namespace wrenfold
