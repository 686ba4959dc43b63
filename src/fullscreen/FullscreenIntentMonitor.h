#pragma once

#include "fullscreen/FullscreenEventTapRecoveryPolicy.h"
#include "fullscreen/FullscreenIntentRecords.h"
#include "platform/Accessibility.h"
#include "platform/EventTaps.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"

#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wrenfold {

class AXWindowReader;
namespace platform {
class Clock;
class DispatchQueue;
class Displays;
class Pointer;
class Screens;
class UserDefaults;
} // namespace platform

// What the main thread and the tap thread share, under one lock held only for short copies.
class FullscreenIntentAtomicState {
public:
    // The snapshot while the tap runs; none otherwise.
    std::optional<FullscreenIntentSnapshot> currentSnapshot() const;
    // The Space layouts and natural scrolling while the tap runs and some switch would enter a full-screen
    // Space; none otherwise.
    std::optional<std::pair<SpaceLayoutDirectory, bool>> spaceContext() const;

    void setSnapshot(std::optional<FullscreenIntentSnapshot> snapshot);
    void setPanelScreenFrames(const std::vector<platform::Rect>& frames);
    void setSpaceLayouts(std::optional<SpaceLayoutDirectory> layouts, bool naturalScrolling);
    void setTapEnabled(bool enabled);
    bool tapEnabled() const;

private:
    mutable std::mutex mutex_;
    std::optional<FullscreenIntentSnapshot> snapshot_;
    std::optional<SpaceLayoutDirectory> spaceLayouts_;
    bool naturalScrolling_ = true;
    bool tapEnabled_ = false;
};

// Watches the user's clicks, key presses and trackpad gestures on a tap thread and predicts that the front
// window is about to go full screen or that a switch into a full-screen Space is coming, before the system
// acts; keeps what the tap thread needs (the focused window, the Space layouts) fresh from the main thread.
// Main thread, apart from the tap callbacks. stop() ends the tap thread and joins it.
class FullscreenIntentMonitor {
public:
    struct ActiveApplication {
        std::optional<platform::Pid> pid;
    };
    struct WindowDestroyed {
        std::optional<platform::WindowNumber> window;
    };
    struct FocusedWindow {};
    using ContextChange = std::variant<ActiveApplication, WindowDestroyed, FocusedWindow>;

    struct Services {
        platform::EventTaps& taps;
        platform::Workspace& workspace;
        const AXWindowReader& reader;
        platform::Displays& displays;
        platform::Screens& screens;
        platform::Pointer& pointer;
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        // Reads of the focused window, and the registrations of its notifications (serial).
        platform::DispatchQueue& readQueue;
        platform::DispatchQueue& registrationQueue;
        platform::UserDefaults& defaults;
        platform::SystemLog& log;
        bool traces = false;
    };

    static constexpr platform::TimeInterval kHandOffTimeout = 0.15;
    static constexpr platform::TimeInterval kSpaceLayoutRefreshDelay = 0.6;
    static constexpr platform::TimeInterval kMessagingTimeout = 0.1;
    // The least time between the starts of two reads of the focused window: a window moved or resized many
    // times a second (flipping in and out of full screen) is read a few times a second, not once a change.
    static constexpr platform::TimeInterval kSnapshotReadSpacing = 0.1;
    // How soon a focused window that is no candidate (minimized, off every screen) is read again.
    static constexpr platform::TimeInterval kCandidateRecheck = 0.5;
    static constexpr std::string_view kTapThreadName = "com.ostrel.wrenfold.fullscreen-intent-tap";

    FullscreenIntentMonitor(Services services, bool spaceSwitchEnabled,
                            std::function<void(const FullscreenIntentRequest&)> onIntent,
                            std::function<void(SpaceSwitchDirection, const std::string&)> onSpaceSwitchIntent,
                            std::function<void(const ContextChange&)> onContextChange);
    ~FullscreenIntentMonitor();
    FullscreenIntentMonitor(const FullscreenIntentMonitor&) = delete;
    FullscreenIntentMonitor& operator=(const FullscreenIntentMonitor&) = delete;

    void start();
    void stop();
    bool isStarted() const { return started_; }
    void updatePanelScreenFrames(const std::vector<platform::Rect>& frames);
    void observeFrontmostApplication(std::optional<platform::Pid> pid);
    void refreshSpaceLayouts();

    const FullscreenIntentAtomicState& atomicState() const { return *state_; }
    std::uint64_t cacheGeneration() const { return cacheGeneration_; }
    bool hasTap() const { return tap_ != nullptr; }

private:
    struct ReadResult;

    // Tap thread.
    void handleEvent(const platform::InputEvent& event, platform::TapHandOff& handOff);
    void handleTapDisabled(platform::TapDisableReason reason);
    void handOff(platform::TapHandOff& handOff, std::string_view source, std::optional<platform::Pid> pid,
                 std::function<void()> work);
    void hopGesture(const platform::InputEvent& event);
    void tapTrace(const std::string& key);

    // Main thread.
    void deliverIntent(const FullscreenIntentRequest& request);
    void deliverSpaceSwitchOnMain(SpaceSwitchDirection direction);
    void processGestureSample(const platform::InputEvent& event);
    void mainTrace(const std::string& key);
    void handleAccessibilityNotification(const std::string& notification);
    void invalidateSnapshot();
    void scheduleSnapshotRefresh();
    void startSpacedSnapshotRead(std::uint64_t token);
    void startSnapshotRead(std::uint64_t token, platform::Pid pid);
    void completeSnapshotRead(std::uint64_t token, platform::Pid pid, std::uint64_t cacheGeneration,
                              std::uint64_t observationGeneration, const std::optional<ReadResult>& result);
    void observeFocusedWindow(const platform::AXElement& element, platform::WindowNumber window);
    void stopObservingFocusedWindow();
    void tearDownAccessibilityObservation();
    std::vector<platform::Rect> screenCGFrames() const;
    platform::Point pointerLocation() const;

    Services services_;
    platform::Logger logger_;
    std::shared_ptr<FullscreenIntentAtomicState> state_;
    std::function<void(const FullscreenIntentRequest&)> onIntent_;
    std::function<void(SpaceSwitchDirection, const std::string&)> onSpaceSwitchIntent_;
    std::function<void(const ContextChange&)> onContextChange_;
    bool spaceSwitchEnabled_;
    // The desktop's full-screen keys, read once: the tap thread matches against them.
    const std::vector<platform::KeyCombination> fullScreenKeys_;

    std::unique_ptr<platform::InputTap> tap_;
    std::mutex lifecycleMutex_;
    std::mutex recoveryMutex_;
    FullscreenEventTapRecoveryPolicy recoveryPolicy_;
    std::atomic<bool> gestureHopInFlight_ = false;
    std::uint64_t gestureSeen_ = 0;
    std::map<std::string, int> traceCounts_;

    std::vector<platform::WorkspaceObservation> observations_;
    std::shared_ptr<platform::AXObserver> axObserver_;
    platform::AXElement appElement_;
    platform::AXElement focusedElement_;
    std::optional<platform::WindowNumber> focusedWindowID_;
    std::optional<platform::Pid> activePID_;
    std::vector<platform::Rect> panelScreenCGFrames_;
    std::uint64_t observationGeneration_ = 0;
    std::uint64_t cacheGeneration_ = 0;
    FullscreenIntentRefreshCoalescer refreshCoalescer_;
    // The read waiting for its spacing after the last one began.
    platform::TimerHandle spacedSnapshotRead_;
    // The next read of a focused window that was no candidate.
    platform::TimerHandle candidateRecheck_;
    platform::TimeInterval lastSnapshotReadStart_ = -std::numeric_limits<platform::TimeInterval>::infinity();
    SpaceSwipeTracker swipeTracker_;
    std::vector<platform::TimerHandle> layoutRefreshes_;
    bool started_ = false;
    std::uint64_t mainTraceSeen_ = 0;
    std::map<std::string, int> mainTraceCounts_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
