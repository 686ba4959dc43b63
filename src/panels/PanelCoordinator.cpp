#include "panels/PanelCoordinator.h"

#include "appearance/VuzeLiquidGlassConfiguration.h"
#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"
#include "diagnostics/RandomUuid.h"
#include "model/EnvironmentSwitch.h"
#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/DrawerCapsuleView.h"
#include "panels/TaskbarPanel.h"
#include "platform/Environment.h"
#include "platform/Pointer.h"
#include "platform/Screens.h"
#include "platform/ui/ScreenCoordinates.h"
#include "stores/AppSettingsStore.h"

#include <QGuiApplication>
#include <QPalette>

#include <charconv>

namespace wrenfold {
namespace {

// A decimal integer with an optional sign, the whole value; anything else is no override.
std::optional<int> parsePanelLevel(const std::optional<std::string>& value) {
    if (!value || value->empty())
        return std::nullopt;
    std::string_view text = *value;
    if (text.front() == '+')
        text.remove_prefix(1);
    int level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return level;
}

} // namespace

PanelCoordinator::PanelCoordinator(PanelServices& services, TaskbarUnitPlacement placement)
    : services_(services), placement_(std::move(placement)), stripSurfaceID_("strip-" + randomUuidString()),
      logger_(services.log, "vuze-panel"), hoverLogger_(services.log, "HoverSwitch"),
      panelLevelOverride_(parsePanelLevel(stringValue(EnvironmentSwitch::panelLevel, services.environment))),
      switches_(PanelSwitches::fromEnvironment(services.environment)),
      frameTransition_(services.scheduler, services.clock), drawerFade_(services.scheduler, services.clock),
      fullscreenIntentLogger_(services.log, "FullscreenIntent"),
      fullscreenSpaceIntentFade_(services.scheduler, services.clock),
      fullscreenShowFade_(services.scheduler, services.clock) {}

PanelCoordinator::~PanelCoordinator() {
    teardown();
}

double PanelCoordinator::height() const {
    return services_.settings.vuzePanelHeight().points;
}

TaskbarLayoutMetrics PanelCoordinator::metrics() const {
    return TaskbarLayoutMetrics::forHeight(height());
}

double PanelCoordinator::edgeDelay() const {
    return services_.settings.edgeAutoHideDelay();
}

std::vector<platform::Screen> PanelCoordinator::screens() const {
    return services_.screens.screens();
}

double PanelCoordinator::primaryScreenMaxY() const {
    const auto all = screens();
    if (!all.empty())
        return all.front().frame.maxY();
    return 0;
}

std::optional<platform::Screen> PanelCoordinator::screen(const TaskbarPanel& panel) const {
    const auto all = screens();
    if (all.empty())
        return std::nullopt;
    const platform::Rect& frame = panel.frame();
    const platform::Point bandMiddle{frame.midX(), frame.minY() + 20 + height() * 0.5};
    for (const auto& candidate : all)
        if (candidate.frame.contains(bandMiddle))
            return candidate;
    for (const auto& candidate : all)
        if (candidate.frame.intersects(frame))
            return candidate;
    const auto main = services_.screens.mainScreenIndex();
    return main && *main < all.size() ? all[*main] : all.front();
}

std::optional<platform::Screen> PanelCoordinator::pinnedTargetScreen() const {
    std::optional<std::string> uuid = placement_.fixedDisplayUUID;
    const auto& placement = services_.settings.taskbarScreenPlacement();
    if (!uuid && placement.mode == TaskbarScreenPlacement::Mode::pinned)
        uuid = placement.pinnedSelection.uuid;
    if (!uuid)
        return std::nullopt;
    const auto all = screens();
    std::vector<std::optional<std::string>> uuids;
    for (const auto& s : all)
        uuids.push_back(s.uuid);
    const auto resolved = resolveScreenIndex(*uuid, uuids, services_.screens.mainScreenIndex());
    if (!resolved)
        return std::nullopt;
    return all[resolved->index];
}

bool PanelCoordinator::isFollowMouseUnit() const {
    return !placement_.isFixed() &&
           services_.settings.taskbarScreenPlacement().mode == TaskbarScreenPlacement::Mode::followMouse;
}

std::vector<TaskbarPanel*> PanelCoordinator::taskbarPanels() const {
    std::vector<TaskbarPanel*> panels;
    for (const auto* panel : {&glassPanel_, &dockPanel_, &capsulePanel_})
        if (*panel)
            panels.push_back(panel->get());
    return panels;
}

std::optional<WindowLiftAvoidanceContext> PanelCoordinator::windowLiftAvoidanceContext() const {
    if (edgeDelay() != -1 || !visibility_.hideReasons.empty() || !panelsAreVisible_ || !dockPanel_)
        return std::nullopt;
    const auto own = screen(*dockPanel_);
    if (!own)
        return std::nullopt;
    const platform::ui::ScreenCoordinates coordinates(primaryScreenMaxY());
    // During a height preview the strip keeps the height it had when the preview began.
    return WindowLiftAvoidanceHost::contextFor(
        coordinates.toWindowServer(own->frame), coordinates.toWindowServer(own->visibleFrame),
        coordinates.primaryScreenMaxY(), liftContextPanelHeightOverride_.value_or(height()));
}

// ---- Construction

std::unique_ptr<TaskbarPanel> PanelCoordinator::makePanel(const QString& name, bool plain) const {
    auto panel = std::make_unique<TaskbarPanel>(plain || !glassPanel_ ? TaskbarPanel::Kind::plain
                                                                      : TaskbarPanel::Kind::activeAppearance,
                                                name, TaskbarPanel::Role::dock, services_.windowRoles);
    panel->setLevel(panelLevelOverride_.value_or(TaskbarPanel::kStandardLevel));
    return panel;
}

void PanelCoordinator::construct() {
    if (suspended_ || dockPanel_)
        return;
    buildVuzePanel();
    buildCapsulePanel();
    if (!dockPanel_ || !capsulePanel_)
        return;
    relayout(false, false);
    // The glass band first, so the strip panel stacks right above it; the capsule last.
    for (auto* panel : taskbarPanels())
        panel->orderFront();
    subscribe();
    scheduleDrawerPrewarm();
}

void PanelCoordinator::buildVuzePanel() {
    auto target = pinnedTargetScreen();
    if (!target) {
        const auto all = screens();
        const auto main = services_.screens.mainScreenIndex();
        if (all.empty()) {
            // Nothing to place the taskbar on; the next screen change rebuilds the units.
            logger_.notice("no screen to place the taskbar on");
            return;
        }
        target = main && *main < all.size() ? all[*main] : all.front();
    }
    const TaskbarLayoutMetrics m = metrics();
    const platform::Rect frame = taskbarframes::initialDockPanel(target->frame, m);
    makeGlassBackgroundPanel(frame);

    dockPanel_ = makePanel(QStringLiteral("Wrenfold strip"), false);
    dockPanel_->setFrame(frame, primaryScreenMaxY());
    if (services_.stripViewFactory) {
        const QPointer<PanelCoordinator> weak(this);
        const auto followStrip = [weak] {
            if (weak)
                weak->followStripSize();
        };
        HostedStrip strip = services_.stripViewFactory(StripHostContext{
            .stripSurfaceID = stripSurfaceID_,
            .displayUUID = placement_.fixedDisplayUUID,
            .usesLiquidGlass = glassPanel_ != nullptr,
            .heightResize = &heightResizePresentation_,
            .onNaturalSizeChange = followStrip,
            .onLabelWidthChange =
                [weak](const std::map<std::string, double>& widths) {
                    if (weak)
                        weak->labelWidthsChanged(widths);
                },
            .onLabelBoxWidthTick =
                [weak](const std::string& chipID, double width) {
                    if (weak)
                        weak->labelBoxWidthTick(chipID, width);
                },
            .onWindowTitleTooltipEvent =
                [weak](const WindowTitleTooltipEvent& event) {
                    if (weak)
                        weak->handleWindowTitleTooltipEvent(event);
                },
            .onHeightResizeBegan =
                [weak](platform::Point pointer) {
                    if (weak)
                        weak->beginInteractiveHeightResize(pointer);
                },
            .onHeightResizeChanged =
                [weak](platform::Point pointer) {
                    if (weak)
                        weak->updateInteractiveHeightResize(pointer);
                },
            .onHeightResizeEnded =
                [weak] {
                    if (weak)
                        weak->endInteractiveHeightResize();
                },
            .onGripHover =
                [weak](std::optional<platform::Point> pointer) {
                    if (weak)
                        weak->gripHoverChanged(pointer);
                },
            .onPopupWillOpen =
                [weak] {
                    if (!weak)
                        return;
                    if (weak->onAccessoryWillOpen)
                        weak->onAccessoryWillOpen(*weak, AccessoryKind::popup);
                    weak->closeDrawer();
                    weak->dismissWindowTitleTooltip(true);
                },
            .onPopupOpenChanged =
                [weak](bool open) {
                    if (weak)
                        weak->setAutoHideInhibitor(EdgeAutoHideInhibitor::folderPopupOpen, open);
                },
            .onFolderPopupTooltip =
                [weak](const std::string& folderPath, bool suppressed) {
                    if (!weak)
                        return;
                    if (suppressed)
                        weak->dismissWindowTitleTooltip(folderPath);
                    else
                        weak->restoreSuppressedWindowTitleTooltip(folderPath);
                },
            .stripScreen = [weak]() -> std::optional<platform::Screen> {
                return weak && weak->dockPanel_ ? weak->screen(*weak->dockPanel_) : std::nullopt;
            },
            .stripPanelFrame =
                [weak] { return weak && weak->dockPanel_ ? weak->dockPanel_->frame() : platform::Rect{}; },
            .stripPanelLevel =
                [weak] {
                    return weak && weak->dockPanel_ ? weak->dockPanel_->level()
                                                    : TaskbarPanel::kStandardLevel;
                },
            .primaryScreenMaxY = [weak] { return weak ? weak->primaryScreenMaxY() : 0.0; },
            .drag = dragController,
        });
        dockPanel_->setContent(strip.view);
        dismissHostedPopup_ = std::move(strip.dismissPopup);
    }
}

void PanelCoordinator::makeGlassBackgroundPanel(const platform::Rect& dockFrame) {
    // This platform has no system glass and no window-server blur: the glass look is the composed background
    // view, in force whenever its configuration is enabled.
    const auto configuration = VuzeLiquidGlassConfiguration::fromEnvironment(services_.environment);
    if (!configuration.isEnabled)
        return;
    const TaskbarLayoutMetrics m = metrics();
    const platform::Rect band = taskbarframes::glassBand(dockFrame, m);
    if (!(band.width() > 0) || !(band.height() > 0))
        return;
    glassPanel_ = makePanel(QStringLiteral("Wrenfold glass"), true);
    glassPanel_->setIgnoresMouseEvents(true);
    glassPanel_->setFrame(band, primaryScreenMaxY());
    auto* view = new VuzeTaskbarLiquidGlassBackgroundView(QRect(0, 0, int(band.width()), int(band.height())),
                                                          configuration, m.scaled(16), colorScheme());
    glassPanel_->setContent(view);
    glassView_ = view;
}

void PanelCoordinator::buildCapsulePanel() {
    if (!dockPanel_)
        return;
    const double side = height() + 40;
    capsulePanel_ = makePanel(QStringLiteral("Wrenfold capsule"), false);
    capsulePanel_->setFrame(platform::Rect(0, 0, side, side), primaryScreenMaxY());
    const QPointer<PanelCoordinator> weak(this);
    const auto spring = [weak](ExternalDragSpringLoad::EventKind kind) {
        return [weak, kind](bool over) {
            if (weak)
                weak->handleExternalDragSpring({kind, over});
        };
    };
    const auto toggle = [weak] {
        if (weak)
            weak->toggleDrawer();
    };
    const auto dropped = [weak] {
        if (weak)
            weak->handleExternalDragSpring({ExternalDragSpringLoad::EventKind::dragEnded});
    };
    if (services_.drawerViewFactory) {
        const auto target = screen(*dockPanel_);
        hostedDrawer_ = services_.drawerViewFactory(DrawerHostContext{
            .usesLiquidGlass = glassPanel_ != nullptr,
            .scheme = colorScheme(),
            .heightResize = &heightResizePresentation_,
            .room = target ? target->visibleFrame.size : platform::Size{},
            .toggleDrawer = toggle,
            // Closed a moment later, unless it was opened again in between.
            .onPrimaryAction =
                [weak] {
                    if (!weak)
                        return;
                    weak->drawerActionCloseTimer_ =
                        weak->services_.scheduler.after(kDrawerActionCloseDelay, [weak] {
                            if (weak)
                                weak->closeDrawer();
                        });
                },
            .onCapsuleDragHover = spring(ExternalDragSpringLoad::EventKind::capsuleHover),
            .onDrawerDragHover = spring(ExternalDragSpringLoad::EventKind::drawerHover),
            .onDrop = dropped,
            .onDrawerSizeChange =
                [weak](platform::Size size) {
                    if (!weak)
                        return;
                    weak->lastDrawerSize_ = size;
                    if (weak->drawerWantsOpen_)
                        weak->relayout(false, false);
                },
            .drag = dragController,
        });
        capsulePanel_->setContent(hostedDrawer_.capsule);
        return;
    }
    capsulePanel_->setContent(new DrawerCapsuleView(
        glassPanel_ != nullptr, colorScheme(),
        DrawerCapsuleView::Callbacks{
            .action = toggle,
            .onExternalDragHover = spring(ExternalDragSpringLoad::EventKind::capsuleHover),
            .onDrop = dropped,
        }));
}

// The user's appearance choice; "system" follows the palette the desktop gives the application.
ColorScheme PanelCoordinator::colorScheme() const {
    const AppearanceMode mode = services_.settings.appearanceMode();
    if (mode == AppearanceMode::system)
        return QGuiApplication::palette().window().color().lightness() < 128 ? ColorScheme::dark
                                                                             : ColorScheme::light;
    return mode == AppearanceMode::dark ? ColorScheme::dark : ColorScheme::light;
}

// ---- Teardown

void PanelCoordinator::teardown() {
    services_.visibilityRecorder.forget(stripSurfaceID_);
    if (suspended_)
        return;
    teardownFullscreen();
    suspended_ = true;
    if (interactiveResize_)
        endInteractiveHeightResize();
    releaseResizeCursor();
    for (const auto& connection : subscriptions_)
        QObject::disconnect(connection);
    subscriptions_.clear();
    snapshotRelayout_.cancel();
    closeDrawer();
    dismissPopup(true);
    dismissHostedPopup_ = {};
    dismissWindowTitleTooltip(false);
    cancelHoverSwitch();
    cancelEdgeWake();
    edgeIdleHideTimer_.cancel();
    frameTransition_.cancel();
    drawerFade_.cancel();
    springOpenTimer_.cancel();
    springCloseTimer_.cancel();
    // A drag still hovering here no longer does, for the orchestrator's pointer poll.
    const auto spring = std::exchange(externalDragSpring_, {});
    if ((spring.overCapsule || spring.overDrawer) && onExternalDragHoverChanged)
        onExternalDragHoverChanged(false);
    glassView_ = nullptr;
    drawerView_ = nullptr;
    hostedDrawer_ = {};
    drawerActionCloseTimer_.cancel();
    tooltipView_ = nullptr;
    for (auto* panel : {&glassPanel_, &dockPanel_, &capsulePanel_, &drawerPanel_, &tooltipPanel_}) {
        if (!*panel)
            continue;
        (*panel)->setContent(nullptr);
        (*panel)->orderOut();
        panel->reset();
    }
    lastCommittedFrames_.clear();
}

void PanelCoordinator::dismissPopup(bool immediately) {
    if (dismissHostedPopup_)
        dismissHostedPopup_(immediately);
}

} // namespace wrenfold
