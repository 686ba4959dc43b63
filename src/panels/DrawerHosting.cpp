#include "panels/DrawerHosting.h"

#include "dragdrop/DragController.h"
#include "panels/DrawerCapsuleView.h"
#include "panels/DrawerPlateView.h"
#include "panels/PanelSpaceMembership.h"
#include "panels/TaskbarLayoutMetrics.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarUnitPanels.h"
#include "platform/Pointer.h"

#include <cmath>

namespace wrenfold {

using platform::Point;
using platform::Rect;

namespace {

// The drawer's close fade.
constexpr platform::ui::TimingCurve kFadeCurve{0.2, 0.9, 0.3, 1.0};
// A press and release closer than this on the strip is a click on the bar.
constexpr double kClickSlop = 8;
constexpr double kDrawerMargin = 40;
constexpr platform::TimeInterval kDrawerPrewarmDelay = 1.0;

} // namespace

DrawerHosting::DrawerHosting(Services services)
    : services_(std::move(services)), fade_(services_.scheduler, services_.clock) {}

DrawerHosting::~DrawerHosting() = default;

QWidget* DrawerHosting::makeCapsuleContent() {
    const TaskbarUnitPanels& unit = services_.unit;
    const auto spring = [this](ExternalDragSpringLoad::EventKind kind) {
        return lifetime_.token().guard([this, kind](bool over) { handleExternalDragSpring({kind, over}); });
    };
    const auto toggleDrawer = lifetime_.token().guard([this] { toggle(); });
    const auto dropped = lifetime_.token().guard(
        [this] { handleExternalDragSpring({ExternalDragSpringLoad::EventKind::dragEnded}); });
    if (services_.viewFactory) {
        const auto target = unit.dockScreen();
        hosted_ = services_.viewFactory(DrawerHostContext{
            .usesLiquidGlass = unit.glass != nullptr,
            .scheme = unit.colorScheme(),
            .heightResize = &services_.heightResize,
            .room = target ? target->visibleFrame.size : platform::Size{},
            .toggleDrawer = toggleDrawer,
            // Closed a moment later, unless it was opened again in between.
            .onPrimaryAction = lifetime_.token().guard([this] { closeSoon(false); }),
            .onCapsuleDragHover = spring(ExternalDragSpringLoad::EventKind::capsuleHover),
            .onDrawerDragHover = spring(ExternalDragSpringLoad::EventKind::drawerHover),
            .onDrop = dropped,
            .onDrawerSizeChange = lifetime_.token().guard([this](platform::Size size) {
                lastSize_ = size;
                if (wantsOpen_)
                    services_.relayout();
            }),
            .drag = services_.dragController(),
        });
        return hosted_.capsule;
    }
    return new DrawerCapsuleView(
        unit.glass != nullptr, unit.colorScheme(),
        DrawerCapsuleView::Callbacks{
            .action = toggleDrawer,
            .onExternalDragHover = spring(ExternalDragSpringLoad::EventKind::capsuleHover),
            .onDrop = dropped,
        });
}

void DrawerHosting::colorSchemeChanged() {
    if (hosted_.setColorScheme)
        hosted_.setColorScheme(services_.unit.colorScheme());
}

void DrawerHosting::toggle() {
    if (wantsOpen_)
        close();
    else
        open();
}

void DrawerHosting::ensurePanel() {
    if (panel_)
        return;
    panel_ = std::make_unique<TaskbarPanel>(
        services_.unit.glass ? TaskbarPanel::Kind::activeAppearance : TaskbarPanel::Kind::plain,
        QStringLiteral("Wrenfold drawer"), TaskbarPanel::Role::drawer, services_.windowRoles);
    // The window reaches past the plate for its shadow and over the capsule and the strip below it; clicks
    // there reach them, so the capsule closes the drawer again and the chips beside it stay in reach.
    panel_->setInputInset(kDrawerMargin);
    if (hosted_.makeDrawerContent) {
        panel_->setContent(hosted_.makeDrawerContent());
        return;
    }
    auto* view = new DrawerPlateView(services_.unit.colorScheme());
    panel_->setContent(view);
    plateView_ = view;
}

void DrawerHosting::schedulePrewarm() {
    prewarmTimer_ = services_.scheduler.after(kDrawerPrewarmDelay, [this] {
        const TaskbarUnitPanels& unit = services_.unit;
        if (unit.suspended || panel_ || !unit.dock || !unit.capsule)
            return;
        ensurePanel();
        if (QWidget* content = panel_->content()) {
            content->ensurePolished();
            (void)content->sizeHint(); // measured once, for its layout; the open measures again
        }
    });
}

std::optional<Rect> DrawerHosting::plateDropZone() const {
    if (!panel_ || !panel_->isOrderedIn())
        return std::nullopt;
    Rect plate = panel_->frame().insetBy(kDrawerMargin, kDrawerMargin);
    // The plate's zone reaches up to the usable top of its screen, so a drag above a short plate counts.
    if (const auto screenOfPlate = services_.unit.screen(*panel_)) {
        const double usableTop = std::min(screenOfPlate->frame.maxY() - screenOfPlate->safeAreaTopInset,
                                          screenOfPlate->visibleFrame.maxY());
        plate.size.height = std::max(plate.size.height, usableTop - plate.minY());
    }
    return plate;
}

Rect DrawerHosting::frameOn(const platform::Screen& target) const {
    return taskbarframes::drawerPanel(target.frame, target.visibleFrame, target.safeAreaTopInset,
                                      services_.capsuleTargetFrame(), lastSize_);
}

bool DrawerHosting::plateContains(Point point) const {
    return wantsOpen_ && panel_ && panel_->frame().insetBy(kDrawerMargin, kDrawerMargin).contains(point);
}

std::optional<int> DrawerHosting::openLevel() const {
    if (wantsOpen_ && panel_)
        return panel_->level();
    return std::nullopt;
}

void DrawerHosting::open() {
    const TaskbarUnitPanels& unit = services_.unit;
    if (unit.suspended || !unit.dock || !unit.capsule)
        return;
    if (services_.willOpen)
        services_.willOpen();
    services_.dismissPopup();
    actionCloseTimer_.cancel();
    const bool panelVisible = panel_ && panel_->isOrderedIn() && panel_->alpha() > 0;
    wantsOpen_ = true;
    services_.drawerOpenChanged(true);
    ensurePanel();
    fade_.cancel();
    if (hosted_.beginShowing)
        hosted_.beginShowing(panelVisible);
    panel_->setLevel(TaskbarPanel::kStandardLevel);
    const auto target = unit.dockScreen();
    if (!target)
        return;
    panel_->setFrame(frameOn(*target), unit.primaryScreenMaxY());
    updateArrow();
    panel_->setAlpha(1);
    panel_->orderFront();
    services_.spaceMembership.pinToOverlaySpace(*panel_);
    // The second turn lays every panel out with the drawer shown.
    services_.scheduler.post(lifetime_.token(), [this] {
        services_.scheduler.post(lifetime_.token(), [this] {
            if (!services_.unit.suspended)
                services_.relayout();
        });
    });

    const auto clickAway = [this](bool local) {
        return lifetime_.token().guard(
            [this, local](const platform::PointerEvent& event) { handleClickAway(event, local); });
    };
    localMonitor_ = services_.pointer.addMonitor(platform::PointerMonitorScope::local, clickAway(true));
    globalMonitor_ = services_.pointer.addMonitor(platform::PointerMonitorScope::global, clickAway(false));
}

void DrawerHosting::close() {
    if (!wantsOpen_)
        return;
    wantsOpen_ = false;
    services_.drawerOpenChanged(false);
    localMonitor_.reset();
    globalMonitor_.reset();
    barPressOrigin_.reset();
    if (!panel_)
        return;
    const double from = panel_->alpha();
    fade_.start(
        platform::ui::Animation::timed(kFadeDuration, kFadeCurve),
        [this, from](double progress) { panel_->setAlpha(from * (1 - progress)); },
        [this] { finishClose(); });
}

void DrawerHosting::closeImmediately() {
    close();
    fade_.cancel();
    finishClose();
}

void DrawerHosting::closeAfterDragLanded() {
    if (wantsOpen_)
        closeSoon(true);
}

void DrawerHosting::closeSoon(bool unlessDragging) {
    // A new drawer action replaces the timer.
    actionCloseTimer_ =
        services_.scheduler.after(kActionCloseDelay, lifetime_.token().guard([this, unlessDragging] {
            DragController* drag = services_.dragController();
            if (unlessDragging && drag && drag->draggingPayload())
                return;
            close();
        }));
}

void DrawerHosting::finishClose() {
    // Reopened during the fade: the open already showed it again.
    if (wantsOpen_ || !panel_)
        return;
    panel_->orderOut();
    panel_->setLevel(TaskbarPanel::kStandardLevel);
    if (hosted_.endShowing)
        hosted_.endShowing();
}

void DrawerHosting::updateArrow() {
    if (!panel_ || !services_.unit.capsule)
        return;
    const double offset = services_.capsuleTargetFrame().midX() - panel_->frame().midX();
    if (hosted_.setArrowOffset)
        hosted_.setArrowOffset(offset);
    else if (plateView_)
        plateView_->setArrowOffset(offset);
}

void DrawerHosting::handleClickAway(const platform::PointerEvent& event, bool local) {
    if (!wantsOpen_)
        return;
    const Point p = event.location;
    const auto distance = [p](Point origin) { return std::hypot(p.x - origin.x, p.y - origin.y); };
    using Kind = platform::PointerEventKind;
    switch (event.kind) {
    case Kind::leftUp:
        if (barPressOrigin_ && distance(*std::exchange(barPressOrigin_, std::nullopt)) < kClickSlop)
            close();
        return;
    case Kind::dragged:
        if (barPressOrigin_ && distance(*barPressOrigin_) >= kClickSlop)
            barPressOrigin_.reset();
        return;
    case Kind::leftDown:
    case Kind::rightDown:
    case Kind::otherDown: {
        barPressOrigin_.reset();
        const TaskbarUnitPanels& unit = services_.unit;
        const bool onPlate = panel_ && panel_->frame().insetBy(kDrawerMargin, kDrawerMargin).contains(p);
        if (onPlate)
            return; // the drawer's own clicks
        // A secondary press anywhere else closes it, the capsule's (which opens the status menu) included.
        if (event.kind == Kind::rightDown) {
            close();
            return;
        }
        if (unit.capsule && unit.capsule->frame().insetBy(20, 20).contains(p))
            return; // the capsule's toggle
        // A left press on the strip closes the drawer only when it turns out to be a click, which only the
        // strip's own events tell.
        if (event.kind == Kind::leftDown && unit.dock && unit.dock->frame().contains(p)) {
            if (local)
                barPressOrigin_ = p;
            return;
        }
        close();
        return;
    }
    case Kind::escapeKey:
        close();
        return;
    case Kind::moved:
        return;
    }
}

// ---- Spring loading

void DrawerHosting::handleExternalDragSpring(ExternalDragSpringLoad::Event event) {
    const bool wasHovering = spring_.overCapsule || spring_.overDrawer;
    using Effect = ExternalDragSpringLoad::Effect;
    using Kind = ExternalDragSpringLoad::EventKind;
    for (const Effect effect : spring_.handle(event, wantsOpen_)) {
        switch (effect) {
        case Effect::armOpenTimer:
            springOpenTimer_ = services_.scheduler.after(kSpringOpenDelay, [this] {
                springOpenTimer_.cancel();
                handleExternalDragSpring({Kind::openTimerFired});
            });
            break;
        case Effect::cancelOpenTimer:
            springOpenTimer_.cancel();
            break;
        case Effect::armCloseTimer:
            springCloseTimer_ = services_.scheduler.after(kSpringCloseDelay, [this] {
                springCloseTimer_.cancel();
                handleExternalDragSpring({Kind::closeTimerFired});
            });
            break;
        case Effect::cancelCloseTimer:
            springCloseTimer_.cancel();
            break;
        case Effect::openDrawer:
            open();
            break;
        case Effect::closeDrawer:
            close();
            break;
        }
    }
    const bool hovering = spring_.overCapsule || spring_.overDrawer;
    // The drawer rises above the other application's windows while its drag hovers, so it can take the drop.
    if (hovering && wantsOpen_ && panel_)
        panel_->setLevel(kSpringLoadedDrawerLevel);
    if (hovering != wasHovering && services_.externalDragHoverChanged)
        services_.externalDragHoverChanged(hovering);
}

// ---- Teardown

void DrawerHosting::teardown() {
    fade_.cancel();
    springOpenTimer_.cancel();
    springCloseTimer_.cancel();
    // A drag still hovering here no longer does, for the orchestrator's pointer poll.
    const auto spring = std::exchange(spring_, {});
    if ((spring.overCapsule || spring.overDrawer) && services_.externalDragHoverChanged)
        services_.externalDragHoverChanged(false);
    plateView_ = nullptr;
    hosted_ = {};
    actionCloseTimer_.cancel();
}

void DrawerHosting::releasePanel() {
    releaseTaskbarPanel(panel_);
}

} // namespace wrenfold
