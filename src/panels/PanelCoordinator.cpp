#include "panels/PanelCoordinator.h"

#include "appearance/VuzeLiquidGlassConfiguration.h"
#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"
#include "diagnostics/RandomUuid.h"
#include "dragdrop/DragController.h"
#include "model/EnvironmentSwitch.h"
#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/TaskbarPanel.h"
#include "platform/Environment.h"
#include "platform/ui/ScreenCoordinates.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"

#include <QPointer>

#include <charconv>
#include <cmath>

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

// The parts, built in this order, each from the unit's panels and the parts before it:
//
//   space membership -> tooltip -> drawer -> visibility -> layout -> full-screen routing
//
// The few calls towards a part built later go through a hook here: the tooltip asks the drawer's level, the
// drawer relayouts and reads the capsule's target frame, visibility moves the panels to another screen and
// reads the full-screen source, layout ends a full-screen prediction for a screen it leaves. The
// orchestrator's callbacks in `owner` are reached the same way.
PanelCoordinator::PanelCoordinator(PanelServices& services, TaskbarUnitPlacement placement)
    : services_(services), stripSurfaceID_("strip-" + randomUuidString()),
      logger_(services.log, "vuze-panel"),
      panelLevelOverride_(parsePanelLevel(stringValue(EnvironmentSwitch::panelLevel, services.environment))),
      switches_(PanelSwitches::fromEnvironment(services.environment)),
      unit_(services.screens, services.settings, std::move(placement)),
      spaceMembership_({
          .scheduler = services.scheduler,
          .log = services.log,
          .environment = services.environment,
          .fullscreen = services.fullscreen,
          .unit = unit_,
      }),
      tooltip_({
          .scheduler = services.scheduler,
          .pointer = services.pointer,
          .windowRoles = services.windowRoles,
          .unit = unit_,
          .spaceMembership = spaceMembership_,
          .willOpen = [this] { willOpenAccessory(AccessoryKind::tooltip); },
          .isPointerOverTaskbarSurfaces =
              [this](platform::Point p) { return isPointerOverTaskbarSurfaces(p); },
          .openDrawerLevel = [this] { return drawer_.openLevel(); },
      }),
      drawer_({
          .clock = services.clock,
          .scheduler = services.scheduler,
          .pointer = services.pointer,
          .windowRoles = services.windowRoles,
          .unit = unit_,
          .spaceMembership = spaceMembership_,
          .viewFactory = services.drawerViewFactory,
          .heightResize = heightResizePresentation_,
          .dragController = [this] { return owner.dragController; },
          .willOpen = [this] { willOpenAccessory(AccessoryKind::drawer); },
          .dismissPopup = [this] { dismissPopup(); },
          .drawerOpenChanged =
              [this](bool open) {
                  visibility_.setAutoHideInhibitor(EdgeAutoHideInhibitor::drawerOpen, open);
              },
          .relayout = [this] { layout_.relayout(false, false); },
          .capsuleTargetFrame = [this] { return layout_.capsuleTargetFrame(); },
          .externalDragHoverChanged =
              [this](bool hovering) {
                  if (owner.onExternalDragHoverChanged)
                      owner.onExternalDragHoverChanged(hovering);
              },
      }),
      visibility_({
          .clock = services.clock,
          .scheduler = services.scheduler,
          .pointer = services.pointer,
          .log = services.log,
          .recorder = services.visibilityRecorder,
          .printLine = services.printLine,
          .switches = switches_,
          .unit = unit_,
          .stripSurfaceID = stripSurfaceID_,
          .spaceMembership = spaceMembership_,
          .visibleChanged =
              [this](bool visible) {
                  if (owner.onLogicalVisibilityChanged)
                      owner.onLogicalVisibilityChanged(visible);
              },
          .dismissAccessories =
              [this] {
                  dismissPopup();
                  tooltip_.dismiss(true);
              },
          .moveTo =
              [this](const platform::Screen& target) {
                  layout_.layoutPanels(target, false, false, layout_.lastDesiredWidth());
              },
          .desiredWidth = [this] { return layout_.lastDesiredWidth(); },
          .fullscreenSource = [this] { return fullscreen_.diagnosticSource(); },
      }),
      layout_({
          .clock = services.clock,
          .scheduler = services.scheduler,
          .environment = services.environment,
          .settings = services.settings,
          .runtime = services.runtime,
          .resizeCursor = services.resizeCursor,
          .hoverTrace = services.hoverTrace,
          .switches = switches_,
          .unit = unit_,
          .stripSurfaceID = stripSurfaceID_,
          .presentation = heightResizePresentation_,
          .drawer = drawer_,
          .visibility = visibility_,
          .tooltip = tooltip_,
          .dismissPopup = [this](bool immediately) { dismissPopup(immediately); },
          .willPlaceOn =
              [this](const platform::Screen& target) {
                  fullscreen_.cancelIntentIfPanelMoves(target);
                  if (owner.onPanelScreenChanged)
                      owner.onPanelScreenChanged();
              },
          .resizeSessionChanged =
              [this](bool active) {
                  if (owner.onInteractiveHeightResizeSession)
                      owner.onInteractiveHeightResizeSession(active);
              },
          .heightResizeUpdated =
              [this] {
                  if (!owner.onInteractiveHeightResizeUpdate)
                      return false;
                  owner.onInteractiveHeightResizeUpdate();
                  return true;
              },
          .windowRoles = services.windowRoles,
      }),
      fullscreen_({
          .clock = services.clock,
          .scheduler = services.scheduler,
          .log = services.log,
          .environment = services.environment,
          .fullscreen = services.fullscreen,
          .unit = unit_,
          .visibility = visibility_,
          .drawer = drawer_,
          .tooltip = tooltip_,
          .spaceMembership = spaceMembership_,
          .dismissPopup = [this] { dismissPopup(); },
          .revertDragConversion =
              [this] {
                  if (owner.dragController)
                      owner.dragController->revertConversion();
              },
      }) {}

PanelCoordinator::~PanelCoordinator() {
    teardown();
}

std::optional<WindowLiftAvoidanceContext> PanelCoordinator::windowLiftAvoidanceContext() const {
    if (unit_.edgeDelay() != -1 || !visibility_.state().hideReasons.empty() ||
        !visibility_.panelsAreVisible() || !unit_.dock)
        return std::nullopt;
    // One list of the screens for both answers: window lift asks twice a scan.
    const auto all = unit_.screens();
    const auto own = unit_.screen(*unit_.dock, all);
    if (!own)
        return std::nullopt;
    const platform::ui::ScreenCoordinates coordinates(TaskbarUnitPanels::primaryScreenMaxY(all));
    const platform::Rect screenFrame = coordinates.toWindowServer(own->frame);
    platform::Rect visibleFrame = coordinates.toWindowServer(own->visibleFrame);
    // The window manager's work area ends above the band the strip reserves. Window lift measures a window
    // against the screen without that band, so a window stretched over the strip down to the screen's
    // bottom counts as filling the screen (or as a tile against its bottom) and is lifted.
    if (const auto band = unit_.dock->effectiveReservedBand();
        band && std::abs(visibleFrame.maxY() - band->minY()) <= 1 && band->maxY() >= screenFrame.maxY())
        visibleFrame = platform::Rect(visibleFrame.minX(), visibleFrame.minY(), visibleFrame.width(),
                                      screenFrame.maxY() - visibleFrame.minY());
    // During a height preview the strip keeps the height it had when the preview began.
    return WindowLiftAvoidanceHost::contextFor(screenFrame, visibleFrame, coordinates.primaryScreenMaxY(),
                                               layout_.liftPanelHeight());
}

std::vector<platform::Rect> PanelCoordinator::dropZones(DragSource source) const {
    std::vector<platform::Rect> zones;
    switch (source) {
    case DragSource::folder:
        break;
    case DragSource::drawer:
        if (const auto bar = layout_.dockTargetFrame(); !bar.isEmpty() || unit_.dock)
            zones.push_back(bar.insetBy(20, 20));
        break;
    case DragSource::strip:
    case DragSource::messaging:
        // 8 points beyond the visible capsule.
        if (const auto capsule = layout_.capsuleTargetFrame(); !capsule.isEmpty() || unit_.capsule)
            zones.push_back(capsule.insetBy(12, 12));
        if (const auto plate = drawer_.plateDropZone())
            zones.push_back(*plate);
        break;
    }
    return zones;
}

bool PanelCoordinator::isPointerOverTaskbarSurfaces(platform::Point pointer) const {
    if (unit_.dock && unit_.dock->frame().contains(pointer))
        return true;
    if (unit_.capsule && unit_.capsule->frame().contains(pointer))
        return true;
    return drawer_.plateContains(pointer);
}

void PanelCoordinator::willOpenAccessory(AccessoryKind kind) {
    if (owner.onAccessoryWillOpen)
        owner.onAccessoryWillOpen(*this, kind);
}

// ---- Construction

std::unique_ptr<TaskbarPanel> PanelCoordinator::makePanel(const QString& name, bool plain) const {
    auto panel = std::make_unique<TaskbarPanel>(plain || !unit_.glass ? TaskbarPanel::Kind::plain
                                                                      : TaskbarPanel::Kind::activeAppearance,
                                                name, TaskbarPanel::Role::dock, services_.windowRoles);
    panel->setLevel(panelLevelOverride_.value_or(TaskbarPanel::kStandardLevel));
    return panel;
}

void PanelCoordinator::construct() {
    if (unit_.suspended || unit_.dock)
        return;
    buildVuzePanel();
    buildCapsulePanel();
    if (!unit_.dock || !unit_.capsule)
        return;
    layout_.relayout(false, false);
    // The glass band first, so the strip panel stacks right above it; the capsule last.
    for (auto* panel : taskbarPanels())
        panel->orderFront();
    subscribe();
    drawer_.schedulePrewarm();
}

void PanelCoordinator::buildVuzePanel() {
    auto target = pinnedTargetScreen();
    if (!target) {
        const auto all = unit_.screens();
        const auto main = services_.screens.mainScreenIndex();
        if (all.empty()) {
            // Nothing to place the taskbar on; the next screen change rebuilds the units.
            logger_.notice("no screen to place the taskbar on");
            return;
        }
        target = main && *main < all.size() ? all[*main] : all.front();
    }
    const TaskbarLayoutMetrics m = unit_.metrics();
    const platform::Rect frame = taskbarframes::initialDockPanel(target->frame, m);
    makeGlassBackgroundPanel(frame);

    unit_.dock = makePanel(QStringLiteral("Wrenfold strip"), false);
    unit_.dock->setFrame(frame, primaryScreenMaxY());
    if (services_.stripViewFactory) {
        const QPointer<PanelCoordinator> weak(this);
        const auto followStrip = [weak] {
            if (weak)
                weak->layout_.followStripSize();
        };
        HostedStrip strip = services_.stripViewFactory(StripHostContext{
            .stripSurfaceID = stripSurfaceID_,
            .displayUUID = unit_.placement.fixedDisplayUUID,
            .usesLiquidGlass = unit_.glass != nullptr,
            .heightResize = &heightResizePresentation_,
            .onNaturalSizeChange = followStrip,
            .onLabelWidthChange =
                [weak](const std::map<std::string, double>& widths) {
                    if (weak)
                        weak->layout_.labelWidthsChanged(widths);
                },
            .onLabelBoxWidthTick =
                [weak](const std::string& chipID, double width) {
                    if (weak)
                        weak->layout_.labelBoxWidthTick(chipID, width);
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
                    weak->willOpenAccessory(AccessoryKind::popup);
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
                        weak->tooltip_.dismissForFolder(folderPath);
                    else
                        weak->tooltip_.restoreSuppressedForFolder(folderPath);
                },
            .stripScreen = [weak]() -> std::optional<platform::Screen> {
                return weak ? weak->unit_.dockScreen() : std::nullopt;
            },
            .stripPanelFrame =
                [weak] { return weak && weak->unit_.dock ? weak->unit_.dock->frame() : platform::Rect{}; },
            .stripPanelLevel =
                [weak] {
                    return weak && weak->unit_.dock ? weak->unit_.dock->level()
                                                    : TaskbarPanel::kStandardLevel;
                },
            .primaryScreenMaxY = [weak] { return weak ? weak->primaryScreenMaxY() : 0.0; },
            .drag = owner.dragController,
        });
        unit_.dock->setContent(strip.view);
        unit_.dock->setContentRevision(std::move(strip.drawRevision));
        dismissHostedPopup_ = std::move(strip.dismissPopup);
    }
}

void PanelCoordinator::makeGlassBackgroundPanel(const platform::Rect& dockFrame) {
    // This platform has no system glass and no window-server blur: the glass look is the composed background
    // view, in force whenever its configuration is enabled.
    const auto configuration = VuzeLiquidGlassConfiguration::fromEnvironment(services_.environment);
    if (!configuration.isEnabled)
        return;
    const TaskbarLayoutMetrics m = unit_.metrics();
    const platform::Rect band = taskbarframes::glassBand(dockFrame, m);
    if (!(band.width() > 0) || !(band.height() > 0))
        return;
    unit_.glass = makePanel(QStringLiteral("Wrenfold glass"), true);
    unit_.glass->setIgnoresMouseEvents(true);
    unit_.glass->setFrame(band, primaryScreenMaxY());
    auto* view = new VuzeTaskbarLiquidGlassBackgroundView(QRect(0, 0, int(band.width()), int(band.height())),
                                                          configuration, m.scaled(16), unit_.colorScheme());
    unit_.glass->setContent(view);
    unit_.glassView = view;
    // Where the compositor blurs behind windows, the band's glass is the blurred desktop under its layers;
    // elsewhere the layers alone make the material.
    if (configuration.clampedWindowBlurRadius())
        unit_.glass->setBlursBehind(true);
}

void PanelCoordinator::buildCapsulePanel() {
    if (!unit_.dock)
        return;
    const double side = unit_.height() + 40;
    unit_.capsule = makePanel(QStringLiteral("Wrenfold capsule"), false);
    unit_.capsule->setFrame(platform::Rect(0, 0, side, side), primaryScreenMaxY());
    // Its window's margin reaches over the strip's end: clicks there are the strip's.
    unit_.capsule->setInputInset(unit_.metrics().panelPadding);
    unit_.capsule->setContent(drawer_.makeCapsuleContent());
}

// ---- Subscriptions

template <typename Sender, typename Signal>
void PanelCoordinator::onChange(Sender* sender, Signal signal, std::function<void()> effect) {
    subscriptions_.push_back(QObject::connect(sender, signal, this, std::move(effect)));
}

void PanelCoordinator::subscribe() {
    // The strip renders a new snapshot on the next turn, and the panels are laid out for it on that turn,
    // after it: the strip, built before this subscription, scheduled its render first.
    onChange(&services_.runtime, &AppRuntime::snapshotChanged, [this] { layout_.snapshotChanged(); });
    onChange(&services_.drawerStore, &DrawerStore::bundleIDsChanged, [this] {
        services_.drawerOrderStore.sync(services_.drawerStore.bundleIDs());
        layout_.relayoutSoon();
    });
    const auto relayoutSoon = [this] { layout_.relayoutSoon(); };
    onChange(&services_.messagingStore, &MessagingAppStore::bundleIDsChanged, relayoutSoon);
    onChange(&services_.keptAppStore, &KeptAppStore::bundleIDsChanged, relayoutSoon);
    onChange(&services_.runningApplicationStore, &RunningApplicationStore::runningBundleIDsChanged,
             relayoutSoon);
    onChange(&services_.settings, &AppSettingsStore::edgeAutoHideDelayChanged, [this] {
        visibility_.refresh();
        if (owner.onHoverMonitorsNeedReconcile)
            owner.onHoverMonitorsNeedReconcile();
    });
    // The glass background's dimming, the capsule and the title bubble follow the appearance; the strip
    // follows it itself.
    onChange(&services_.settings, &AppSettingsStore::effectiveAppearanceChanged, [this] {
        if (unit_.glassView)
            unit_.glassView->setColorScheme(unit_.colorScheme());
        drawer_.colorSchemeChanged();
        tooltip_.colorSchemeChanged();
    });
    onChange(&services_.settings, &AppSettingsStore::taskbarScreenPlacementChanged,
             [this] { placementChanged(); });
    onChange(&services_.displayTopologyStore, &DisplayTopologyStore::tableChanged, relayoutSoon);
    onChange(&services_.settings, &AppSettingsStore::showShelfChanged, relayoutSoon);
    onChange(&services_.settings, &AppSettingsStore::showTrashChanged, relayoutSoon);
    // Height changes made by this unit's own drag (or the settings preview) are laid out as they happen; only
    // committed changes arrive here.
    onChange(&services_.settings, &AppSettingsStore::vuzePanelHeightChanged, [this] {
        if (!heightResizePresentation_.isActive())
            layout_.heightChanged();
    });
    // The subscriptions deliver the current values once: the new unit relayouts and re-evaluates visibility.
    visibility_.refresh();
    services_.drawerOrderStore.sync(services_.drawerStore.bundleIDs());
    layout_.relayoutSoon();
}

void PanelCoordinator::placementChanged() {
    visibility_.cancelHoverSwitch();
    if (unit_.dock) {
        const auto target = pinnedTargetScreen();
        if (target && target != screen(*unit_.dock))
            layout_.layoutPanels(*target, false, false, layout_.lastDesiredWidth());
    }
    if (owner.onHoverMonitorsNeedReconcile)
        owner.onHoverMonitorsNeedReconcile();
    visibility_.refresh();
    layout_.relayoutSoon();
}

// ---- Teardown

void PanelCoordinator::teardown() {
    services_.visibilityRecorder.forget(stripSurfaceID_);
    if (unit_.suspended)
        return;
    fullscreen_.teardown();
    visibility_.cancelShowFade();
    spaceMembership_.teardown();
    unit_.suspended = true;
    layout_.endResizeSession();
    for (const auto& connection : subscriptions_)
        QObject::disconnect(connection);
    subscriptions_.clear();
    drawer_.close();
    dismissPopup(true);
    dismissHostedPopup_ = {};
    tooltip_.dismiss(false);
    visibility_.teardown();
    layout_.teardown();
    drawer_.teardown();
    unit_.glassView = nullptr;
    for (auto* panel : {&unit_.glass, &unit_.dock, &unit_.capsule})
        releaseTaskbarPanel(*panel);
    drawer_.releasePanel();
    tooltip_.releasePanel();
}

void PanelCoordinator::dismissPopup(bool immediately) {
    if (dismissHostedPopup_)
        dismissHostedPopup_(immediately);
}

} // namespace wrenfold
