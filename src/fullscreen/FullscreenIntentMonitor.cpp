#include "fullscreen/FullscreenIntentMonitor.h"

#include "accessibility/AXWindowReader.h"
#include "fullscreen/FullscreenIntentRecognition.h"
#include "fullscreen/FullscreenVerdictProbes.h"
#include "fullscreen/SpaceLayouts.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Pointer.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"

#include <algorithm>

namespace wrenfold {

using platform::AXElement;
using platform::Pid;
using platform::pub;
using platform::Rect;

namespace {

constexpr std::string_view kSwipeScrollDirection = "com.apple.swipescrolldirection";
// A minimized window is no candidate until it comes back, which its own notification says.
constexpr std::array<std::string_view, 5> kWindowNotifications{
    platform::ax::kWindowMoved, platform::ax::kWindowResized, platform::ax::kUIElementDestroyed,
    platform::ax::kWindowMiniaturized, platform::ax::kWindowDeminiaturized};

bool isGesture(platform::InputEventType type) {
    using T = platform::InputEventType;
    return type == T::rotate || type == T::beginGesture || type == T::endGesture || type == T::gesture ||
           type == T::magnify || type == T::swipe || type == T::smartMagnify;
}

std::string summary(const std::map<std::string, int>& counts) {
    std::string line;
    for (const auto& [key, count] : counts)
        line += (line.empty() ? "" : " ") + key + "=" + std::to_string(count);
    return line;
}

double area(const Rect& r) {
    return r.width() * r.height();
}

} // namespace

// ---- Shared state

std::optional<FullscreenIntentSnapshot> FullscreenIntentAtomicState::currentSnapshot() const {
    const std::lock_guard lock(mutex_);
    return tapEnabled_ ? snapshot_ : std::nullopt;
}

std::optional<std::pair<SpaceLayoutDirectory, bool>> FullscreenIntentAtomicState::spaceContext() const {
    const std::lock_guard lock(mutex_);
    if (!tapEnabled_ || !spaceLayouts_ || !spaceLayouts_->canEnterFullscreenSpace())
        return std::nullopt;
    return std::pair{*spaceLayouts_, naturalScrolling_};
}

void FullscreenIntentAtomicState::setSnapshot(std::optional<FullscreenIntentSnapshot> snapshot) {
    const std::lock_guard lock(mutex_);
    snapshot_ = std::move(snapshot);
}

void FullscreenIntentAtomicState::setPanelScreenFrames(const std::vector<Rect>& frames) {
    const std::lock_guard lock(mutex_);
    if (snapshot_)
        snapshot_->panelScreenCGFrames = frames;
}

void FullscreenIntentAtomicState::setSpaceLayouts(std::optional<SpaceLayoutDirectory> layouts,
                                                  bool naturalScrolling) {
    const std::lock_guard lock(mutex_);
    spaceLayouts_ = std::move(layouts);
    naturalScrolling_ = naturalScrolling;
}

void FullscreenIntentAtomicState::setTapEnabled(bool enabled) {
    const std::lock_guard lock(mutex_);
    tapEnabled_ = enabled;
}

bool FullscreenIntentAtomicState::tapEnabled() const {
    const std::lock_guard lock(mutex_);
    return tapEnabled_;
}

// ---- Lifecycle

struct FullscreenIntentMonitor::ReadResult {
    AXElement element;
    Pid pid = 0;
    platform::WindowNumber windowID = 0;
    // The rest only when the window is a candidate now: none while it is minimized, off every screen or
    // without its full-screen button, as it is for a moment while it comes back from the Dock.
    struct Candidate {
        Rect buttonFrame;
        Rect windowFrame;
        Rect screenCGFrame;
        bool isFullscreen = false;
        bool buttonEnabled = false;
    };
    std::optional<Candidate> candidate;
};

FullscreenIntentMonitor::FullscreenIntentMonitor(
    Services services, bool spaceSwitchEnabled, std::function<void(const FullscreenIntentRequest&)> onIntent,
    std::function<void(SpaceSwitchDirection, const std::string&)> onSpaceSwitchIntent,
    std::function<void(const ContextChange&)> onContextChange)
    : services_(services), logger_(services.log, "FullscreenIntent"),
      state_(std::make_shared<FullscreenIntentAtomicState>()), onIntent_(std::move(onIntent)),
      onSpaceSwitchIntent_(std::move(onSpaceSwitchIntent)), onContextChange_(std::move(onContextChange)),
      spaceSwitchEnabled_(spaceSwitchEnabled), fullScreenKeys_(services.taps.fullScreenKeys()) {}

FullscreenIntentMonitor::~FullscreenIntentMonitor() {
    stop();
    lifetime_.end();
}

void FullscreenIntentMonitor::start() {
    if (started_)
        return;
    started_ = true;
    auto& workspace = services_.workspace;
    observations_.push_back(
        workspace.observe(platform::WorkspaceEvent::didActivateApplication, [this](const auto& n) {
            observeFrontmostApplication(n.application ? std::optional(n.application->pid) : std::nullopt);
        }));
    observations_.push_back(
        workspace.observe(platform::WorkspaceEvent::activeSpaceDidChange, [this](const auto&) {
            swipeTracker_ = {};
            refreshSpaceLayouts();
            std::erase_if(layoutRefreshes_, [](const auto& timer) { return !timer.isActive(); });
            layoutRefreshes_.push_back(
                services_.scheduler.after(kSpaceLayoutRefreshDelay, [this] { refreshSpaceLayouts(); }));
        }));
    observations_.push_back(services_.screens.observeChanges([this] { refreshSpaceLayouts(); }));
    {
        const std::lock_guard lock(lifecycleMutex_);
        tap_ =
            services_.taps.tapInput([this](const platform::InputEvent& event,
                                           platform::TapHandOff& handOff) { handleEvent(event, handOff); },
                                    [this](platform::TapDisableReason reason) { handleTapDisabled(reason); });
    }
    if (tap_)
        state_->setTapEnabled(true);
    else
        logger_.error("event-tap-create-failed");
    std::optional<Pid> active;
    for (const auto& application : workspace.runningApplications())
        if (application.isActive) {
            active = application.pid;
            break;
        }
    observeFrontmostApplication(active);
    refreshSpaceLayouts();
}

void FullscreenIntentMonitor::stop() {
    if (!started_)
        return;
    started_ = false;
    ++observationGeneration_;
    ++cacheGeneration_;
    refreshCoalescer_.reset();
    spacedSnapshotRead_.cancel();
    candidateRecheck_.cancel();
    state_->setSnapshot(std::nullopt);
    state_->setSpaceLayouts(std::nullopt, true);
    observations_.clear();
    layoutRefreshes_.clear();
    tearDownAccessibilityObservation();
    state_->setTapEnabled(false);
    // Destroying the tap stops its thread and joins it: no callback runs after this.
    std::unique_ptr<platform::InputTap> tap;
    {
        const std::lock_guard lock(lifecycleMutex_);
        tap = std::move(tap_);
    }
    tap.reset();
}

void FullscreenIntentMonitor::updatePanelScreenFrames(const std::vector<Rect>& frames) {
    if (frames == panelScreenCGFrames_)
        return;
    panelScreenCGFrames_ = frames;
    state_->setPanelScreenFrames(frames);
}

// ---- The tap thread

void FullscreenIntentMonitor::handleEvent(const platform::InputEvent& event,
                                          platform::TapHandOff& tapHandOff) {
    using T = platform::InputEventType;
    if (event.type == T::keyDown) {
        if (spaceSwitchEnabled_)
            if (const auto direction = fullscreenrecognition::spaceSwitchKey(event)) {
                const auto context = state_->spaceContext();
                if (!context || context->first.entriesEnteringFullscreenSpace(*direction).empty())
                    return;
                handOff(tapHandOff, "arrow", std::nullopt,
                        [this, d = *direction] { deliverSpaceSwitchOnMain(d); });
                return;
            }
        if (const auto request = fullscreenrecognition::keyboardShortcutRequest(state_->currentSnapshot(),
                                                                                event, fullScreenKeys_))
            handOff(tapHandOff, rawValue(request->source), request->pid,
                    [this, r = *request] { deliverIntent(r); });
        return;
    }
    if (event.type == T::leftMouseDown) {
        if (const auto request = fullscreenrecognition::greenButtonRequest(state_->currentSnapshot(),
                                                                           event.flags, event.location))
            handOff(tapHandOff, rawValue(request->source), request->pid,
                    [this, r = *request] { deliverIntent(r); });
        return;
    }
    if (spaceSwitchEnabled_ && isGesture(event.type))
        hopGesture(event);
}

void FullscreenIntentMonitor::handOff(platform::TapHandOff& tapHandOff, std::string_view source,
                                      std::optional<Pid> pid, std::function<void()> work) {
    auto gate = std::make_shared<FullscreenIntentHandoffGate>();
    const bool ran = tapHandOff.runOnMain(
        [gate, work = std::move(work)] {
            if (gate->beginExecution()) {
                work();
                gate->finishExecution();
            }
        },
        kHandOffTimeout);
    if (ran)
        return;
    const bool cancelled = gate->cancelIfPending();
    logger_.error(
        "handoff-timeout source={} pid={} cancelled={}",
        {pub(std::string(source)), pub(std::to_string(pid.value_or(-1))), pub(cancelled ? "1" : "0")});
}

void FullscreenIntentMonitor::handleTapDisabled(platform::TapDisableReason reason) {
    const auto type = std::to_string(static_cast<std::uint32_t>(reason));
    bool reenable = false;
    {
        const std::lock_guard lock(recoveryMutex_);
        reenable = recoveryPolicy_.shouldReenable(services_.clock.uptime());
    }
    if (reenable) {
        const std::lock_guard lock(lifecycleMutex_);
        if (tap_) {
            tap_->setEnabled(true);
            logger_.error("event-tap-reenabled type={}", {pub(type)});
            return;
        }
    }
    logger_.fault("event-tap-fused type={}", {pub(type)});
}

void FullscreenIntentMonitor::hopGesture(const platform::InputEvent& event) {
    ++gestureSeen_;
    if (!state_->spaceContext())
        return tapTrace("no-space-context");
    if (gestureHopInFlight_.exchange(true))
        return tapTrace("coalesced");
    tapTrace("hop");
    services_.scheduler.post(lifetime_.token(), [this, event] { processGestureSample(event); });
}

void FullscreenIntentMonitor::tapTrace(const std::string& key) {
    if (!services_.traces)
        return;
    ++traceCounts_[key];
    if (gestureSeen_ % 60 == 0)
        logger_.notice("[space-trace] seen={} {}",
                       {pub(std::to_string(gestureSeen_)), pub(summary(traceCounts_))});
}

// ---- Delivery on the main thread

void FullscreenIntentMonitor::deliverIntent(const FullscreenIntentRequest& request) {
    const auto snapshot = state_->currentSnapshot();
    // A request never outlives a change of application, window, display or cache generation.
    if (!started_ || !activePID_ || *activePID_ != request.pid || !snapshot ||
        snapshot->generation != request.cacheGeneration || snapshot->pid != *activePID_ ||
        snapshot->focusedWindowID != request.focusedWindowID ||
        snapshot->screenCGFrame != request.screenCGFrame)
        return;
    onIntent_(request);
}

platform::Point FullscreenIntentMonitor::pointerLocation() const {
    return services_.pointer.location();
}

void FullscreenIntentMonitor::deliverSpaceSwitchOnMain(SpaceSwitchDirection direction) {
    const auto context = state_->spaceContext();
    if (!context)
        return;
    const auto target = context->first.target(direction, pointerLocation());
    if (target && started_)
        onSpaceSwitchIntent_(direction, target->displayUUID);
}

void FullscreenIntentMonitor::processGestureSample(const platform::InputEvent& event) {
    const auto finish = [this] { gestureHopInFlight_ = false; };
    if (!started_ || !spaceSwitchEnabled_) {
        mainTrace("not-started");
        return finish();
    }
    const auto context = state_->spaceContext();
    if (!context) {
        mainTrace("no-context");
        return finish();
    }
    mainTrace("all=" + std::to_string(event.touches.size()) +
              " touching=" + std::to_string(fullscreenrecognition::touchingCount(event.touches)));
    const auto step = fullscreenrecognition::advanceSwipe(swipeTracker_, event.touches,
                                                          services_.clock.uptime(), context->second);
    if (step.result != fullscreenrecognition::SwipeStep::Result::fired || !step.direction)
        return finish();
    const auto direction = *step.direction;
    const auto display = context->first.entry(pointerLocation());
    if (!display) {
        mainTrace("no-display-under-mouse");
        return finish();
    }
    if (!display->layout.switchEntersFullscreenSpace(direction)) {
        // The cached layout may be out of date: read it again once for this burst.
        refreshSpaceLayouts();
        const auto fresh = state_->spaceContext();
        const auto again = fresh ? fresh->first.entry(std::string_view(display->displayUUID)) : std::nullopt;
        if (!again || !again->layout.switchEntersFullscreenSpace(direction)) {
            mainTrace("gate-closed-" + std::string(rawValue(direction)));
            return finish();
        }
    }
    logger_.notice("space-swipe direction={}", {pub(std::string(rawValue(direction)))});
    onSpaceSwitchIntent_(direction, display->displayUUID);
    finish();
}

void FullscreenIntentMonitor::mainTrace(const std::string& key) {
    if (!services_.traces)
        return;
    ++mainTraceSeen_;
    ++mainTraceCounts_[key];
    if (mainTraceSeen_ % 60 == 0)
        logger_.notice("[space-main] seen={} {}",
                       {pub(std::to_string(mainTraceSeen_)), pub(summary(mainTraceCounts_))});
}

// ---- Space layouts

void FullscreenIntentMonitor::refreshSpaceLayouts() {
    if (!started_ || !spaceSwitchEnabled_)
        return;
    bool natural = true;
    if (const auto value = services_.defaults.object(kSwipeScrollDirection))
        if (const auto* flag = value->getIf<bool>())
            natural = *flag;
    SpaceLayoutDirectory directory;
    for (const auto& screen : services_.screens.screens()) {
        if (!screen.uuid)
            continue;
        if (auto layout = spacelayouts::spaceLayout(services_.displays, *screen.uuid))
            directory.entries.push_back({*screen.uuid, screen.frame, std::move(*layout)});
    }
    state_->setSpaceLayouts(directory.entries.empty() ? std::nullopt : std::optional(directory), natural);
}

// ---- The frontmost application's focused window

void FullscreenIntentMonitor::observeFrontmostApplication(std::optional<Pid> pid) {
    if (pid == activePID_ && axObserver_)
        return;
    activePID_ = pid;
    ++observationGeneration_;
    ++cacheGeneration_;
    state_->setSnapshot(std::nullopt);
    tearDownAccessibilityObservation();
    onContextChange_(ActiveApplication{pid});
    if (!pid)
        return;
    auto observer = services_.reader.accessibility().createObserver(
        *pid, lifetime_.token().guard([this](const AXElement&, const std::string& notification) {
            handleAccessibilityNotification(notification);
        }));
    if (!observer || !*observer)
        return;
    axObserver_ = std::shared_ptr<platform::AXObserver>(std::move(*observer));
    appElement_ =
        withMessagingTimeout(services_.reader.accessibility().createApplication(*pid), kMessagingTimeout);
    services_.registrationQueue.async([registered = axObserver_, app = appElement_] {
        registered->addNotification(app, platform::ax::kFocusedWindowChanged);
        registered->addNotification(app, platform::ax::kWindowCreated);
    });
    scheduleSnapshotRefresh();
}

void FullscreenIntentMonitor::tearDownAccessibilityObservation() {
    axObserver_.reset();
    appElement_ = {};
    focusedElement_ = {};
    focusedWindowID_.reset();
}

void FullscreenIntentMonitor::handleAccessibilityNotification(const std::string& notification) {
    namespace ax = platform::ax;
    if (notification == ax::kFocusedWindowChanged) {
        invalidateSnapshot();
        onContextChange_(FocusedWindow{});
        scheduleSnapshotRefresh();
    } else if (notification == ax::kWindowCreated || notification == ax::kWindowMoved ||
               notification == ax::kWindowResized || notification == ax::kWindowMiniaturized ||
               notification == ax::kWindowDeminiaturized) {
        invalidateSnapshot();
        scheduleSnapshotRefresh();
    } else if (notification == ax::kUIElementDestroyed) {
        const auto window = focusedWindowID_;
        invalidateSnapshot();
        onContextChange_(WindowDestroyed{window});
        stopObservingFocusedWindow();
        scheduleSnapshotRefresh();
    }
}

void FullscreenIntentMonitor::invalidateSnapshot() {
    ++cacheGeneration_;
    state_->setSnapshot(std::nullopt);
}

void FullscreenIntentMonitor::scheduleSnapshotRefresh() {
    if (!activePID_)
        return;
    if (const auto token = refreshCoalescer_.begin())
        startSpacedSnapshotRead(*token);
}

std::vector<Rect> FullscreenIntentMonitor::screenCGFrames() const {
    const auto screens = services_.screens.screens();
    std::vector<Rect> frames;
    if (screens.empty())
        return frames;
    const double reference = screens.front().frame.maxY();
    for (const auto& screen : screens)
        frames.emplace_back(screen.frame.minX(), reference - screen.frame.maxY(), screen.frame.width(),
                            screen.frame.height());
    return frames;
}

void FullscreenIntentMonitor::startSnapshotRead(std::uint64_t token, Pid pid) {
    lastSnapshotReadStart_ = services_.clock.uptime();
    const auto screens = screenCGFrames();
    const auto cacheGeneration = cacheGeneration_;
    const auto observationGeneration = observationGeneration_;
    const AXWindowReader& reader = services_.reader;
    platform::asyncThenMain(
        services_.readQueue, services_.scheduler, lifetime_.token(),
        [&reader, pid, screens]() -> std::optional<ReadResult> {
            namespace ax = platform::ax;
            const auto app =
                withMessagingTimeout(reader.accessibility().createApplication(pid), kMessagingTimeout);
            const auto focused = reader.copyAttribute(ax::kFocusedWindow, app, 1);
            const auto* element = focused ? focused->element() : nullptr;
            if (!element || element->isNull())
                return std::nullopt;
            const auto window = withMessagingTimeout(*element, kMessagingTimeout);
            if (reader.copyTrimmedString(ax::kRole, window, 1) != std::string(ax::kRoleWindow))
                return std::nullopt;
            const auto number = reader.windowID(window, 1);
            if (!number)
                return std::nullopt;
            ReadResult focusedWindow{*element, pid, *number, std::nullopt};
            const auto frame = reader.frame(window, 1);
            const auto minimized = reader.copyAttribute(ax::kMinimized, window, 1);
            if (!frame || screens.empty() || (minimized && minimized->boolValue().value_or(false)))
                return focusedWindow;
            // Ties go to the earlier screen.
            const Rect* chosen = &screens.front();
            for (const auto& screen : screens)
                if (area(frame->intersection(screen)) > area(frame->intersection(*chosen)))
                    chosen = &screen;
            if (!frame->intersects(*chosen))
                return focusedWindow;
            const auto button = reader.copyAttribute(ax::kFullScreenButton, window, 1);
            const auto* buttonElement = button ? button->element() : nullptr;
            if (!buttonElement || buttonElement->isNull())
                return focusedWindow;
            const auto buttonWithTimeout = withMessagingTimeout(*buttonElement, kMessagingTimeout);
            const auto buttonFrame = reader.frame(buttonWithTimeout, 1);
            if (!buttonFrame)
                return focusedWindow;
            const auto fullScreen = reader.copyAttribute(ax::kFullScreen, window, 1);
            // Native full screen counts when the window is mostly on its screen; otherwise a window that
            // fills its screen counts as well.
            const bool isFullscreen = fullScreen && fullScreen->boolValue().value_or(false)
                                          ? fullscreenprobes::mostlyOn(*frame, *chosen)
                                          : fullscreenprobes::fills(*frame, *chosen);
            const auto enabled = reader.copyAttribute(ax::kEnabled, buttonWithTimeout, 1);
            focusedWindow.candidate = ReadResult::Candidate{*buttonFrame, *frame, *chosen, isFullscreen,
                                                            enabled && enabled->boolValue().value_or(false)};
            return focusedWindow;
        },
        [this, token, pid, cacheGeneration, observationGeneration](std::optional<ReadResult> result) {
            completeSnapshotRead(token, pid, cacheGeneration, observationGeneration, result);
        });
}

void FullscreenIntentMonitor::completeSnapshotRead(std::uint64_t token, Pid pid,
                                                   std::uint64_t cacheGeneration,
                                                   std::uint64_t observationGeneration,
                                                   const std::optional<ReadResult>& result) {
    if (refreshCoalescer_.activeToken != token)
        return;
    const auto trailing = refreshCoalescer_.finish(token);
    if (started_ && observationGeneration == observationGeneration_ && cacheGeneration == cacheGeneration_ &&
        activePID_ == pid) {
        if (result) {
            // A focused window that is no candidate now is still followed: its return (restored, moved back
            // on screen) reads it again.
            const bool newlyFollowed = focusedWindowID_ != result->windowID;
            observeFocusedWindow(result->element, result->windowID);
            const auto& candidate = result->candidate;
            // Its notifications are registered on another queue and may come after its return: a window
            // newly followed that is no candidate is read once more a moment later.
            if (candidate)
                candidateRecheck_.cancel();
            else if (newlyFollowed)
                candidateRecheck_ =
                    services_.scheduler.after(kCandidateRecheck, lifetime_.token().guard([this] {
                        invalidateSnapshot();
                        scheduleSnapshotRefresh();
                    }));
            state_->setSnapshot(
                candidate ? std::optional(FullscreenIntentSnapshot{
                                cacheGeneration, result->pid, result->windowID, candidate->buttonFrame,
                                candidate->windowFrame, candidate->screenCGFrame, panelScreenCGFrames_,
                                candidate->isFullscreen, candidate->buttonEnabled})
                          : std::nullopt);
        } else {
            state_->setSnapshot(std::nullopt);
            stopObservingFocusedWindow();
        }
    }
    if (trailing)
        startSpacedSnapshotRead(*trailing);
}

void FullscreenIntentMonitor::startSpacedSnapshotRead(std::uint64_t token) {
    const auto start = [this, token] {
        if (refreshCoalescer_.activeToken != token)
            return;
        if (started_ && activePID_)
            startSnapshotRead(token, *activePID_);
        else
            refreshCoalescer_.reset();
    };
    // A read a spacing after the last one began at the soonest; the changes that come meanwhile join it.
    const auto wait = lastSnapshotReadStart_ + kSnapshotReadSpacing - services_.clock.uptime();
    if (wait <= 0)
        return start();
    spacedSnapshotRead_ = services_.scheduler.after(wait, lifetime_.token().guard(start));
}

void FullscreenIntentMonitor::observeFocusedWindow(const AXElement& element, platform::WindowNumber window) {
    if (!axObserver_ || focusedWindowID_ == window)
        return;
    stopObservingFocusedWindow();
    services_.registrationQueue.async([observer = axObserver_, element] {
        for (const auto notification : kWindowNotifications)
            observer->addNotification(element, notification);
    });
    focusedElement_ = element;
    focusedWindowID_ = window;
}

void FullscreenIntentMonitor::stopObservingFocusedWindow() {
    if (axObserver_ && !focusedElement_.isNull()) {
        services_.registrationQueue.async([observer = axObserver_, element = focusedElement_] {
            for (const auto notification : kWindowNotifications)
                observer->removeNotification(element, notification);
        });
    }
    focusedElement_ = {};
    focusedWindowID_.reset();
}

} // namespace wrenfold
