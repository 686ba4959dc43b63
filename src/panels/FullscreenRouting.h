#pragma once

#include "fullscreen/FullscreenIntentRecords.h"
#include "fullscreen/FullscreenVerdictProbes.h"
#include "platform/Geometry.h"
#include "platform/Lifetime.h"
#include "platform/Processes.h"
#include "platform/Scheduler.h"
#include "platform/SystemLog.h"
#include "platform/Workspace.h"
#include "platform/ui/Transition.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class Clock;
class Environment;
struct Screen;
} // namespace platform

class DrawerHosting;
struct PanelFullscreenServices;
class PanelSpaceMembership;
class PanelTooltip;
class PanelVisibility;
struct TaskbarUnitPanels;

// Hides one unit's panels for a full-screen window on their display: predicted transitions and Space
// switches (hidden at once, confirmed or cancelled by a verdict or a time-out), the holds after a Space
// change or an activation, the verdicts of the front window's probes, the periodic re-check while hidden and
// the watch of an overlay window that fills the display. Without full-screen services the panels never hide
// for full screen. Main thread only.
class FullscreenRouting {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::SystemLog& log;
        const platform::Environment& environment;
        const PanelFullscreenServices* fullscreen;
        const TaskbarUnitPanels& unit;
        PanelVisibility& visibility;
        DrawerHosting& drawer;
        PanelTooltip& tooltip;
        PanelSpaceMembership& spaceMembership;
        std::function<void()> dismissPopup;
        // A chip carried between panels goes back before the panels go away.
        std::function<void()> revertDragConversion;
    };

    struct IntentTransaction {
        std::uint64_t generation = 0;
        platform::Pid pid = 0;
        platform::WindowNumber focusedWindowID = 0;
        platform::Rect screenCGFrame;
        bool operator==(const IntentTransaction&) const = default;
    };
    struct SpaceHold {
        std::uint64_t generation = 0;
        std::optional<platform::Pid> pid;
        std::optional<platform::Rect> screenCGFrame;
    };

    static constexpr platform::TimeInterval kIntentTimeout = 1.2;
    static constexpr platform::TimeInterval kSpaceIntentTimeout = 2.0;
    static constexpr platform::TimeInterval kSpaceIntentFade = 0.15;
    static constexpr platform::TimeInterval kSpaceIntentVerdictDelay = 0.12;
    static constexpr platform::TimeInterval kSpaceChangeHold = 0.12;
    static constexpr platform::TimeInterval kActivationHold = 0.5;
    static constexpr platform::TimeInterval kRecheckInterval = 5.0;
    static constexpr platform::TimeInterval kOverlayWindowWatchInterval = 0.25;

    explicit FullscreenRouting(Services services);
    FullscreenRouting(const FullscreenRouting&) = delete;
    FullscreenRouting& operator=(const FullscreenRouting&) = delete;

    // Follows Space changes and activations and re-checks every 5 s while hidden for a full-screen window.
    void startObservation();
    void setIntentRoutingEnabled(bool enabled) { intentRoutingEnabled_ = enabled; }
    // A predicted full-screen transition; acted on only by the unit of the request's display.
    void beginIntent(const FullscreenIntentRequest& request);
    void cancelIntent(std::uint64_t generation, std::string_view reason);
    void cancelIntentIfContextChanged(std::optional<platform::Pid> activatedPID);
    // An open prediction is for the display the strip is on; the strip moving to another ends it.
    void cancelIntentIfPanelMoves(const platform::Screen& target);
    void beginSpaceSwitchIntent(SpaceSwitchDirection direction);
    void cancelSpaceSwitchIntent(std::uint64_t generation, std::string_view reason);

    const std::optional<IntentTransaction>& intentTransaction() const { return intentTransaction_; }
    std::optional<std::uint64_t> spaceIntentGeneration() const { return spaceIntentGeneration_; }
    const std::optional<SpaceHold>& spaceHold() const { return spaceHold_; }
    std::optional<platform::Pid> lastActiveApplicationPID() const { return lastActiveApplicationPID_; }
    void setLastActiveApplicationPID(std::optional<platform::Pid> pid) { lastActiveApplicationPID_ = pid; }
    // The frame of the screen holding the strip, in window-server coordinates; none without a strip.
    std::optional<platform::Rect> panelScreenCGFrame() const;
    const std::string& diagnosticSource() const { return diagnosticSource_; }
    std::optional<bool> diagnosticVerdict() const { return diagnosticVerdict_; }
    std::optional<platform::WindowNumber> overlayWindowWatchID() const { return overlayWindowWatchID_; }

    // Cancels an open prediction, every timer, hold and observation, and turns routing off.
    void teardown();

private:
    struct ProbeRequest {
        std::optional<platform::Pid> pid;
        platform::Rect screenCGFrame;
        std::uint64_t probeGeneration = 0;
        std::string source;
        bool holdFinal = false;
        bool spaceIntentFinal = false;
        std::optional<std::uint64_t> transactionGeneration;
        std::optional<std::uint64_t> holdGeneration;
    };
    struct Verdict {
        bool fullscreen = false;
        std::string source;
        std::optional<std::uint64_t> transactionGeneration;
        std::optional<platform::Pid> pid;
        std::optional<platform::Rect> screenCGFrame;
        std::optional<std::uint64_t> holdGeneration;
        bool holdFinal = false;
        bool spaceIntentFinal = false;
    };

    void hidePanelsForTransition();
    // The drawer, the pop-up and the tooltip go as the panels hide for a full-screen window.
    void closeAccessories();
    void clearIntentTransaction();
    void clearSpaceSwitchIntent();
    bool intentContextHolds(const IntentTransaction& transaction) const;
    bool frontmostWindowFillsPanelScreen() const;
    std::optional<std::string> dockScreenDisplayUUID() const;
    void handleActiveSpaceChange();
    void handleApplicationActivation(std::optional<platform::Pid> pid);
    void reconcile();
    void startProbe(std::string source, bool holdFinal, bool spaceIntentFinal,
                    std::optional<std::uint64_t> holdGeneration, std::optional<platform::Pid> pid = {});
    void completeProbe(const ProbeRequest& request, const FullscreenProbeOutcome& outcome);
    void applyVerdict(const Verdict& verdict);
    // The Space-intent rules of a verdict; true when they settled it.
    bool applySpaceIntentRules(const Verdict& verdict);
    void confirmSpaceSwitchIntent(std::uint64_t generation, const std::string& source);
    void logState(bool active, const std::string& source) const;
    std::optional<std::uint64_t> beginSpaceHold(std::optional<platform::Pid> pid,
                                                platform::TimeInterval delay);
    void armSpaceHoldTimer(std::uint64_t generation, platform::TimeInterval delay);
    void handleSpaceHoldTimer(std::uint64_t generation);
    void endSpaceHold(std::uint64_t generation);
    std::optional<std::uint64_t> currentHoldGeneration() const;
    void handleSpaceIntentVerdictTimer(std::uint64_t generation);
    void startOverlayWindowWatch(platform::WindowNumber window);
    void stopOverlayWindowWatch();
    void checkOverlayWindow();

    Services services_;
    platform::Logger logger_;
    platform::Logger intentLogger_;
    bool intentRoutingEnabled_ = false;
    platform::TimerHandle intentTimeoutTimer_;
    std::uint64_t intentGeneration_ = 0;
    std::optional<IntentTransaction> intentTransaction_;
    std::uint64_t probeGeneration_ = 0;
    // The probe generation of the last hold's final check started.
    std::uint64_t lastHoldFinalProbe_ = 0;
    std::optional<platform::Pid> lastActiveApplicationPID_;
    std::string diagnosticSource_ = "not recorded";
    std::optional<bool> diagnosticVerdict_;
    std::optional<std::uint64_t> spaceIntentGeneration_;
    platform::TimerHandle spaceIntentTimer_;
    platform::TimerHandle spaceIntentVerdictTimer_;
    platform::ui::Transition spaceIntentFade_;
    std::uint64_t spaceHoldGeneration_ = 0;
    std::optional<SpaceHold> spaceHold_;
    platform::TimerHandle spaceHoldTimer_;
    platform::TimerHandle reconcileTimer_;
    std::vector<platform::WorkspaceObservation> workspaceObservations_;
    platform::TimerHandle overlayWindowWatchTimer_;
    std::optional<platform::WindowNumber> overlayWindowWatchID_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
