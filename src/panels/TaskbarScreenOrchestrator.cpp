#include "panels/TaskbarScreenOrchestrator.h"

#include "dragdrop/DragController.h"
#include "panels/CarrierPanels.h"
#include "panels/MenuTrackingObserver.h"
#include "panels/TaskbarPanel.h"
#include "platform/Clock.h"
#include "platform/Pointer.h"
#include "platform/Screens.h"
#include "stores/AppMembershipController.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/TaskbarPerDisplaySeedController.h"

#include <algorithm>

namespace wrenfold {

using Mode = TaskbarScreenPlacement::Mode;

TaskbarScreenOrchestrator::TaskbarScreenOrchestrator(
    PanelServices& services, std::function<ScreenTopologySnapshot()> topologySnapshotProvider,
    TopologyObserver observeTopology)
    : services_(services), topologySnapshotProvider_(std::move(topologySnapshotProvider)),
      observeTopology_(std::move(observeTopology)), logger_(services.log, "taskbar-screens"),
      switches_(PanelSwitches::fromEnvironment(services.environment)) {
    makeDragController();
}

TaskbarScreenOrchestrator::~TaskbarScreenOrchestrator() {
    stop();
}

// ---- Start and stop

void TaskbarScreenOrchestrator::start() {
    if (started_ || suspended_)
        return;
    started_ = true;
    takeDisplayFrames();
    seedController_ = makeSeedController();
    const ScreenTopologySnapshot snapshot = evaluateTopology();
    rebuildUnits("start", snapshot.identifiedDisplayUUIDs);
    applyFullscreenIntentSetting();
    subscriptions_.push_back(QObject::connect(&services_.settings,
                                              &AppSettingsStore::fullscreenIntentEnabledChanged, this,
                                              [this] { applyFullscreenIntentSetting(); }));
    menuObserver_ = std::make_unique<MenuTrackingObserver>([this] { menuTrackingDidBegin(); },
                                                           [this] { menuTrackingDidEnd(); });
    updateHoverMonitors();
    const QPointer<TaskbarScreenOrchestrator> weak(this);
    // A placement written by the seed or the status menu is applied on a later turn than the write.
    subscriptions_.push_back(QObject::connect(
        &services_.settings, &AppSettingsStore::taskbarScreenPlacementChanged, this, [this, weak] {
            services_.scheduler.post([weak] {
                if (!weak)
                    return;
                weak->rebuildUnits(
                    "placement",
                    weak->services_.displayTopologyStore.latestSnapshot().identifiedDisplayUUIDs);
                weak->updateHoverMonitors();
            });
        }));
    screensObservation_ = services_.screens.observeChanges([weak] {
        if (weak)
            weak->handleScreenParametersChanged();
    });
    if (observeTopology_)
        topologyObservation_ = observeTopology_([weak] {
            if (weak)
                weak->handleTopologyMayHaveChanged();
        });
}

void TaskbarScreenOrchestrator::stop() {
    if (suspended_)
        return;
    suspended_ = true;
    endInteractiveHeightResize();
    setSettingsHeightSessionActive(false);
    stopHoverTracking();
    menuTrackingPollTimer_.cancel();
    dragPollTimer_.cancel();
    dragController_->stop();
    if (fullscreenIntentMonitor_)
        fullscreenIntentMonitor_->stop();
    fullscreenIntentMonitor_.reset();
    for (auto& unit : units_) {
        withdrawFullscreenRouting(*unit.coordinator);
        unit.coordinator->teardown();
    }
    units_.clear();
    if (seedController_)
        seedController_->cancelRetries(true);
    seedController_.reset();
    for (const auto& connection : subscriptions_)
        QObject::disconnect(connection);
    subscriptions_.clear();
    screensObservation_.reset();
    topologyObservation_.reset();
    menuObserver_.reset();
}

// ---- Units

ScreenTopologySnapshot TaskbarScreenOrchestrator::evaluateTopology() {
    seedController_->topologyDidChange();
    return services_.displayTopologyStore.latestSnapshot();
}

std::unique_ptr<TaskbarPerDisplaySeedController> TaskbarScreenOrchestrator::makeSeedController() {
    const QPointer<TaskbarScreenOrchestrator> weak(this);
    auto& settings = services_.settings;
    auto& topology = services_.displayTopologyStore;
    return std::make_unique<TaskbarPerDisplaySeedController>(TaskbarPerDisplaySeedController::Hooks{
        .snapshotProvider = topologySnapshotProvider_,
        .isSeedPending = [&settings] { return settings.isPerDisplaySeedPending(); },
        .hasStoredPlacementChoice = [&settings] { return settings.hasStoredPlacementChoice(); },
        .applySnapshot = [&topology](const ScreenTopologySnapshot& snapshot) { topology.apply(snapshot); },
        .applySeed =
            [&settings, weak] {
                settings.setTaskbarScreenPlacement(TaskbarScreenPlacement::allScreensPerDisplay());
                if (weak)
                    weak->logger_.info("seeded allScreensPerDisplay for first multi-display topology");
            },
        .consumeWithoutSeeding = [&settings] { settings.consumePerDisplaySeedPending(); },
        .onRetrySeeded =
            [weak](const ScreenTopologySnapshot& snapshot) {
                if (weak)
                    weak->rebuildUnits("seed-retry", snapshot.identifiedDisplayUUIDs);
            },
        .scheduleAfter =
            [&scheduler = services_.scheduler](platform::TimeInterval delay, std::function<void()> work) {
                return scheduler.after(delay, std::move(work));
            },
    });
}

void TaskbarScreenOrchestrator::rebuildUnits(const std::string& reason,
                                             const std::vector<std::string>& displayUUIDs) {
    if (!started_ || suspended_)
        return;
    const Mode mode = services_.settings.taskbarScreenPlacement().mode;
    std::vector<std::optional<std::string>> keys;
    if ((mode == Mode::allScreens || mode == Mode::allScreensPerDisplay) && !displayUUIDs.empty())
        keys.assign(displayUUIDs.begin(), displayUUIDs.end());
    else
        keys.push_back(std::nullopt);

    const bool same =
        std::ranges::equal(keys, units_, [](const auto& key, const Unit& unit) { return key == unit.key; });
    if (same)
        return;
    // Units that stay keep their place, but a height drag does not outlive a change of the units.
    endInteractiveHeightResize();

    std::vector<Unit> kept;
    for (auto& unit : units_) {
        if (std::ranges::find(keys, unit.key) != keys.end()) {
            kept.push_back(std::move(unit));
        } else {
            withdrawFullscreenRouting(*unit.coordinator);
            unit.coordinator->teardown();
        }
    }
    units_.clear();
    std::vector<Unit> next;
    for (const auto& key : keys) {
        const auto found = std::ranges::find(kept, key, &Unit::key);
        next.push_back(found != kept.end() ? std::move(*found) : makeUnit(key));
    }
    units_ = std::move(next);
    logger_.info("units rebuilt reason={} count={}",
                 {platform::pub(reason), platform::pub(std::to_string(units_.size()))});
    if (fullscreenIntentMonitor_)
        fullscreenIntentMonitor_->updatePanelScreenFrames(panelScreenCGFrames());
    syncBadgeTaskbarVisibility();
}

TaskbarScreenOrchestrator::Unit TaskbarScreenOrchestrator::makeUnit(std::optional<std::string> key) {
    auto coordinator = std::make_unique<PanelCoordinator>(
        services_, key ? TaskbarUnitPlacement::fixed(*key) : TaskbarUnitPlacement::followSettings());
    PanelCoordinator* unit = coordinator.get();
    unit->owner.dragController = dragController_.get();
    if (dragInhibitsAutoHide_)
        unit->setAutoHideInhibitor(EdgeAutoHideInhibitor::dragging, true);
    const QPointer<TaskbarScreenOrchestrator> weak(this);
    // A unit is torn down before it is released and never calls up afterwards; the guard covers a unit
    // outliving this orchestrator.
    unit->owner.onHoverMonitorsNeedReconcile = [weak] {
        if (weak)
            weak->updateHoverMonitors();
    };
    unit->owner.onLogicalVisibilityChanged = [weak](bool) {
        if (weak)
            weak->syncBadgeTaskbarVisibility();
    };
    unit->owner.onAccessoryWillOpen = [weak](PanelCoordinator& opening,
                                             PanelCoordinator::AccessoryKind kind) {
        if (weak)
            weak->accessoryWillOpen(opening, kind);
    };
    unit->owner.onExternalDragHoverChanged = [weak](bool hovering) {
        if (weak)
            weak->externalDragHoverChanged(hovering);
    };
    unit->owner.onInteractiveHeightResizeSession = [weak, unit](bool active) {
        if (weak)
            weak->interactiveHeightResizeSessionChanged(active, unit);
    };
    // Layout tells before it moves the panels; the monitor reads their screens once they have moved.
    unit->owner.onPanelScreenChanged = [weak] {
        if (weak && weak->fullscreenIntentMonitor_)
            weak->services_.scheduler.post([weak] {
                if (weak && weak->fullscreenIntentMonitor_)
                    weak->fullscreenIntentMonitor_->updatePanelScreenFrames(weak->panelScreenCGFrames());
            });
    };
    unit->construct();
    unit->startFullscreenObservation();
    applyFullscreenRouting(*unit);
    if (heightResizeOrigin_ || settingsHeightSessionActive_)
        unit->setInteractiveHeightResizeActive(true);
    unit->owner.onInteractiveHeightResizeUpdate = [weak] {
        if (weak)
            weak->interactiveHeightResizeUpdated();
    };
    return Unit{std::move(key), std::move(coordinator)};
}

void TaskbarScreenOrchestrator::applyFullscreenRouting(PanelCoordinator& unit) {
    if (!unit.isSuspendedForPermissionLoss() && fullscreenIntentMonitorRunning())
        unit.setFullscreenIntentRoutingEnabled(true);
    else
        withdrawFullscreenRouting(unit);
}

void TaskbarScreenOrchestrator::withdrawFullscreenRouting(PanelCoordinator& unit) {
    unit.setFullscreenIntentRoutingEnabled(false);
    if (const auto& transaction = unit.fullscreenIntentTransaction())
        unit.cancelFullscreenIntent(transaction->generation, "disabled");
    if (const auto generation = unit.fullscreenSpaceIntentGeneration())
        unit.cancelSpaceSwitchIntent(*generation, "disabled");
}

void TaskbarScreenOrchestrator::applyFullscreenIntentSetting() {
    const auto* fullscreen = services_.fullscreen;
    const bool wanted = services_.settings.fullscreenIntentEnabled() && switches_.fullscreenIntent &&
                        !suspended_ && fullscreen;
    if (wanted && !fullscreenIntentMonitor_) {
        if (!fullscreen->monitor) {
            if (!std::exchange(hasLoggedNoEventTaps_, true))
                logger_.notice("no event taps on this desktop: full-screen prediction is off");
        } else {
            const QPointer<TaskbarScreenOrchestrator> weak(this);
            fullscreenIntentMonitor_ = std::make_unique<FullscreenIntentMonitor>(
                *fullscreen->monitor, switches_.spaceIntent,
                [weak](const FullscreenIntentRequest& request) {
                    if (weak)
                        for (auto& unit : weak->units_)
                            unit.coordinator->beginFullscreenIntent(request);
                },
                [weak](SpaceSwitchDirection direction, const std::string& uuid) {
                    if (weak)
                        weak->routeSpaceSwitchIntent(direction, uuid);
                },
                [weak](const FullscreenIntentMonitor::ContextChange& change) {
                    if (weak)
                        weak->routeContextChange(change);
                });
            fullscreenIntentMonitor_->updatePanelScreenFrames(panelScreenCGFrames());
            fullscreenIntentMonitor_->start();
        }
    } else if (!wanted && fullscreenIntentMonitor_) {
        fullscreenIntentMonitor_->stop();
        fullscreenIntentMonitor_.reset();
    }
    for (auto& unit : units_)
        applyFullscreenRouting(*unit.coordinator);
}

std::vector<platform::Rect> TaskbarScreenOrchestrator::panelScreenCGFrames() const {
    std::vector<platform::Rect> frames;
    for (const auto& unit : units_)
        if (const auto frame = unit.coordinator->panelScreenCGFrame())
            frames.push_back(*frame);
    return frames;
}

void TaskbarScreenOrchestrator::routeSpaceSwitchIntent(SpaceSwitchDirection direction,
                                                       const std::string& displayUUID) {
    if (units_.empty())
        return;
    PanelCoordinator* target = nullptr;
    for (auto& unit : units_)
        if (unit.key == displayUUID) {
            target = unit.coordinator.get();
            break;
        }
    for (auto& unit : units_) {
        if (target)
            break;
        if (const auto* dock = unit.coordinator->dockPanel())
            if (const auto screen = unit.coordinator->screen(*dock); screen && screen->uuid == displayUUID)
                target = unit.coordinator.get();
    }
    if (!target)
        target = unitUnderPointer();
    target->beginSpaceSwitchIntent(direction);
}

void TaskbarScreenOrchestrator::routeContextChange(const FullscreenIntentMonitor::ContextChange& change) {
    for (auto& unit : units_) {
        PanelCoordinator& c = *unit.coordinator;
        if (const auto* active = std::get_if<FullscreenIntentMonitor::ActiveApplication>(&change))
            c.setLastActiveApplicationPID(active->pid);
        const auto& transaction = c.fullscreenIntentTransaction();
        if (!transaction)
            continue;
        if (const auto* active = std::get_if<FullscreenIntentMonitor::ActiveApplication>(&change)) {
            if (!active->pid || *active->pid != transaction->pid)
                c.cancelFullscreenIntent(transaction->generation, "app-changed");
        } else if (const auto* destroyed = std::get_if<FullscreenIntentMonitor::WindowDestroyed>(&change)) {
            if (!destroyed->window || *destroyed->window == transaction->focusedWindowID)
                c.cancelFullscreenIntent(transaction->generation, "window-destroyed");
        } else {
            c.cancelFullscreenIntent(transaction->generation, "focus-changed");
        }
    }
}

void TaskbarScreenOrchestrator::handleScreenParametersChanged() {
    if (!started_ || suspended_)
        return;
    // The strip's own band moves the work area while its height is dragged: only displays that changed end
    // the drag.
    if (takeDisplayFrames())
        endInteractiveHeightResize();
    // A drag that changed panels cannot outlive the panels it is over.
    dragController_->revertConversion();
    const ScreenTopologySnapshot snapshot = evaluateTopology();
    rebuildUnits("screens", snapshot.identifiedDisplayUUIDs);
    for (auto& unit : units_) {
        PanelCoordinator& c = *unit.coordinator;
        c.cancelHoverSwitch();
        c.dismissPopup();
        c.dismissWindowTitleTooltip(true);
        if (TaskbarPanel* dock = c.dockPanel()) {
            const auto target = c.pinnedTargetScreen();
            if (target && target != c.screen(*dock))
                c.layoutPanels(*target, false, false, c.lastDesiredWidth());
            c.relayout(false, false);
            c.refreshVisibility();
        }
        if (const auto& transaction = c.fullscreenIntentTransaction();
            transaction && (c.panelScreenCGFrame() != transaction->screenCGFrame))
            c.cancelFullscreenIntent(transaction->generation, "context-changed");
    }
    if (fullscreenIntentMonitor_)
        fullscreenIntentMonitor_->updatePanelScreenFrames(panelScreenCGFrames());
    updateHoverMonitors();
}

void TaskbarScreenOrchestrator::handleTopologyMayHaveChanged() {
    if (!started_ || suspended_)
        return;
    const ScreenTopologySnapshot now = topologySnapshotProvider_();
    const ScreenTopologySnapshot& last = services_.displayTopologyStore.latestSnapshot();
    // The displays and their frames; the visible frames move with every dock's band.
    const auto sameDisplays = [](const WindowDisplayAttribution::Display& a,
                                 const WindowDisplayAttribution::Display& b) {
        return a.uuid == b.uuid && a.cgFrame == b.cgFrame;
    };
    if (now.physicalDisplayCount == last.physicalDisplayCount &&
        now.identifiedDisplayUUIDs == last.identifiedDisplayUUIDs &&
        std::ranges::equal(now.attributionTable.displays, last.attributionTable.displays, sameDisplays))
        return;
    handleScreenParametersChanged();
}

bool TaskbarScreenOrchestrator::takeDisplayFrames() {
    std::vector<std::pair<std::optional<std::string>, platform::Rect>> frames;
    for (const auto& screen : services_.screens.screens())
        frames.emplace_back(screen.uuid, screen.frame);
    const bool changed = frames != displayFrames_;
    displayFrames_ = std::move(frames);
    return changed;
}

std::vector<WindowLiftAvoidanceContext> TaskbarScreenOrchestrator::windowLiftAvoidanceContexts() const {
    std::vector<WindowLiftAvoidanceContext> contexts;
    for (const auto& unit : units_)
        if (auto context = unit.coordinator->windowLiftAvoidanceContext())
            contexts.push_back(*context);
    return contexts;
}

void TaskbarScreenOrchestrator::syncBadgeTaskbarVisibility() {
    const bool visible =
        std::ranges::any_of(units_, [](const Unit& unit) { return unit.coordinator->panelsAreVisible(); });
    if (visible == services_.badgeStore.taskbarVisible())
        return;
    services_.badgeStore.setTaskbarVisible(visible);
    services_.badgeStore.updatePolling();
}

void TaskbarScreenOrchestrator::accessoryWillOpen(PanelCoordinator& opening,
                                                  PanelCoordinator::AccessoryKind kind) {
    for (auto& unit : units_) {
        PanelCoordinator& other = *unit.coordinator;
        if (&other == &opening)
            continue;
        if (kind != PanelCoordinator::AccessoryKind::tooltip) {
            other.closeDrawer();
            other.dismissPopup();
        }
        other.dismissWindowTitleTooltip(true);
    }
}

// ---- Height sessions

void TaskbarScreenOrchestrator::endInteractiveHeightResize() {
    if (heightResizeOrigin_ && heightResizeOrigin_->hasInteractiveResize())
        heightResizeOrigin_->endInteractiveHeightResize();
    heightResizeOrigin_ = nullptr;
}

void TaskbarScreenOrchestrator::interactiveHeightResizeSessionChanged(bool active, PanelCoordinator* origin) {
    heightResizeOrigin_ = active ? origin : nullptr;
    for (auto& unit : units_)
        if (unit.coordinator->interactiveHeightResizeActive() != active)
            unit.coordinator->setInteractiveHeightResizeActive(active);
}

void TaskbarScreenOrchestrator::relayoutUnitsInHeightResize() {
    for (auto& unit : units_) {
        if (!unit.coordinator->interactiveHeightResizeActive())
            continue;
        unit.coordinator->bumpPanelHeightChangeGeneration();
        unit.coordinator->relayout(false, true);
    }
}

void TaskbarScreenOrchestrator::interactiveHeightResizeUpdated() {
    relayoutUnitsInHeightResize();
}

void TaskbarScreenOrchestrator::settingsHeightPreviewChanged() {
    if (settingsHeightSessionActive_ && !heightResizeOrigin_)
        relayoutUnitsInHeightResize();
}

PanelCoordinator* TaskbarScreenOrchestrator::unitUnderPointer() const {
    const platform::Point pointer = services_.pointer.location();
    for (const auto& unit : units_) {
        const TaskbarPanel* dock = unit.coordinator->dockPanel();
        if (!dock)
            continue;
        const auto s = unit.coordinator->screen(*dock);
        if (s && s->frame.contains(pointer))
            return unit.coordinator.get();
    }
    return units_.empty() ? nullptr : units_.front().coordinator.get();
}

void TaskbarScreenOrchestrator::setSettingsHeightSessionActive(bool active) {
    if (active == settingsHeightSessionActive_)
        return;
    if (active) {
        settingsHeightSessionActive_ = true;
        endInteractiveHeightResize();
        dragController_->revertConversion();
        settingsHeightSessionWakeUnit_ = unitUnderPointer();
        for (auto& unit : units_)
            if (!unit.coordinator->interactiveHeightResizeActive())
                unit.coordinator->setInteractiveHeightResizeActive(true);
        if (settingsHeightSessionWakeUnit_)
            settingsHeightSessionWakeUnit_->setAutoHideInhibitor(EdgeAutoHideInhibitor::interactiveResize,
                                                                 true);
        return;
    }
    if (!heightResizeOrigin_)
        relayoutUnitsInHeightResize();
    settingsHeightSessionActive_ = false;
    if (settingsHeightSessionWakeUnit_)
        settingsHeightSessionWakeUnit_->setAutoHideInhibitor(EdgeAutoHideInhibitor::interactiveResize, false);
    settingsHeightSessionWakeUnit_ = nullptr;
    for (auto& unit : units_)
        if (unit.coordinator->interactiveHeightResizeActive())
            unit.coordinator->setInteractiveHeightResizeActive(false);
}

// ---- Pointer feed

bool TaskbarScreenOrchestrator::hoverMonitorsWanted() const {
    if (!switches_.hoverMonitorLean)
        return true;
    if (services_.screens.screens().size() >= 2 &&
        services_.settings.taskbarScreenPlacement().mode == Mode::followMouse)
        return true;
    if (services_.settings.edgeAutoHideDelay() != -1)
        return true;
    return switches_.edgeHoverTrace;
}

void TaskbarScreenOrchestrator::updateHoverMonitors() {
    if (!started_ || suspended_ || menuTrackingDepth_ != 0)
        return;
    if (!hoverMonitorsWanted()) {
        stopHoverTracking();
        return;
    }
    installHoverMonitors();
    for (auto& unit : units_)
        unit.coordinator->handlePointerMoved();
}

void TaskbarScreenOrchestrator::installHoverMonitors() {
    const QPointer<TaskbarScreenOrchestrator> weak(this);
    const auto handler = [weak](const platform::PointerEvent& event) {
        if (weak && (event.kind == platform::PointerEventKind::moved ||
                     event.kind == platform::PointerEventKind::dragged))
            weak->pointerDidMove();
    };
    if (!localMonitor_.isActive())
        localMonitor_ = services_.pointer.addMonitor(platform::PointerMonitorScope::local, handler);
    if (!globalMonitor_.isActive())
        globalMonitor_ = services_.pointer.addMonitor(platform::PointerMonitorScope::global, handler);
}

void TaskbarScreenOrchestrator::removeHoverMonitors() {
    localMonitor_.reset();
    globalMonitor_.reset();
}

void TaskbarScreenOrchestrator::stopHoverTracking() {
    removeHoverMonitors();
    hoverPollThrottle_.reset();
    trailingDelivery_.cancel();
    for (auto& unit : units_) {
        unit.coordinator->cancelHoverSwitch();
        unit.coordinator->cancelEdgeWake();
    }
}

void TaskbarScreenOrchestrator::deliverPointerMoved() {
    for (auto& unit : units_)
        unit.coordinator->handlePointerMoved();
}

void TaskbarScreenOrchestrator::pointerDidMove() {
    if (!switches_.hoverMonitorLean) {
        deliverPointerMoved();
        return;
    }
    const auto answer = hoverPollThrottle_.request(services_.clock.mediaTime());
    using Kind = HoverPollThrottle::Answer::Kind;
    if (answer.kind == Kind::runNow) {
        deliverPointerMoved();
    } else if (answer.kind == Kind::scheduleTrailing) {
        trailingDelivery_ = services_.scheduler.after(answer.delay, [this] {
            hoverPollThrottle_.trailingRunFired(services_.clock.mediaTime());
            deliverPointerMoved();
        });
    }
}

// ---- Menus

void TaskbarScreenOrchestrator::setInhibitorOnEveryUnit(bool active) {
    for (auto& unit : units_)
        unit.coordinator->setAutoHideInhibitor(EdgeAutoHideInhibitor::taskbarMenuOpen, active);
}

void TaskbarScreenOrchestrator::menuTrackingDidBegin() {
    if (++menuTrackingDepth_ != 1)
        return;
    setInhibitorOnEveryUnit(true);
    if (switches_.menuHoverSuspend) {
        removeHoverMonitors();
        startMenuTrackingPoll();
    }
}

void TaskbarScreenOrchestrator::startMenuTrackingPoll() {
    if (menuTrackingPollTimer_.isActive() || !started_ || suspended_ || !hoverMonitorsWanted())
        return;
    menuTrackingPollTimer_ =
        services_.scheduler.every(kMenuTrackingPollInterval, [this] { deliverPointerMoved(); });
}

void TaskbarScreenOrchestrator::menuTrackingDidEnd() {
    if (menuTrackingDepth_ >= 2) {
        --menuTrackingDepth_;
        return;
    }
    menuTrackingDepth_ = 0;
    setInhibitorOnEveryUnit(false);
    menuTrackingPollTimer_.cancel();
    updateHoverMonitors();
}

void TaskbarScreenOrchestrator::externalDragHoverChanged(bool hovering) {
    externalDragHovers_ = std::max(0, externalDragHovers_ + (hovering ? 1 : -1));
    if (externalDragHovers_ == 0)
        dragPollTimer_.cancel();
    else if (!dragPollTimer_.isActive() && !suspended_)
        dragPollTimer_ = services_.scheduler.every(kDragPollInterval, [this] { deliverPointerMoved(); });
}

void TaskbarScreenOrchestrator::setTaskbarMenuOpen(bool open) {
    setInhibitorOnEveryUnit(open);
}

std::vector<platform::Rect> TaskbarScreenOrchestrator::dropZones(DragSource source) const {
    std::vector<platform::Rect> zones;
    for (const Unit& unit : units_) {
        const auto own = unit.coordinator->dropZones(source);
        zones.insert(zones.end(), own.begin(), own.end());
    }
    return zones;
}

} // namespace wrenfold
