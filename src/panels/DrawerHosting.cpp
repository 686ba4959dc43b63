#include "panels/PanelCoordinator.h"

#include "panels/DrawerPlateView.h"
#include "panels/TaskbarPanel.h"
#include "platform/Pointer.h"
#include "stores/AppSettingsStore.h"

#include <QPointer>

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

void PanelCoordinator::toggleDrawer() {
    if (drawerWantsOpen_)
        closeDrawer();
    else
        openDrawer();
}

void PanelCoordinator::ensureDrawerPanel() {
    if (drawerPanel_)
        return;
    drawerPanel_ = std::make_unique<TaskbarPanel>(
        glassPanel_ ? TaskbarPanel::Kind::activeAppearance : TaskbarPanel::Kind::plain,
        QStringLiteral("Wrenfold drawer"), TaskbarPanel::Role::drawer, services_.windowRoles);
    if (hostedDrawer_.makeDrawerContent) {
        drawerPanel_->setContent(hostedDrawer_.makeDrawerContent());
        return;
    }
    auto* view = new DrawerPlateView(colorScheme());
    drawerPanel_->setContent(view);
    drawerView_ = view;
}

void PanelCoordinator::scheduleDrawerPrewarm() {
    drawerPrewarmTimer_ = services_.scheduler.after(kDrawerPrewarmDelay, [this] {
        if (suspended_ || drawerPanel_ || !dockPanel_ || !capsulePanel_)
            return;
        ensureDrawerPanel();
        if (QWidget* content = drawerPanel_->content()) {
            content->ensurePolished();
            (void)content->sizeHint(); // measured once, for its layout; the open measures again
        }
    });
}

std::vector<Rect> PanelCoordinator::dropZones(DragSource source) const {
    std::vector<Rect> zones;
    const auto target = [](const Rect& last,
                           const std::unique_ptr<TaskbarPanel>& panel) -> std::optional<Rect> {
        if (!last.isEmpty())
            return last;
        return panel ? std::optional(panel->frame()) : std::nullopt;
    };
    switch (source) {
    case DragSource::folder:
        break;
    case DragSource::drawer:
        if (const auto bar = target(lastVuzeTargetFrame_, dockPanel_))
            zones.push_back(bar->insetBy(20, 20));
        break;
    case DragSource::strip:
    case DragSource::messaging: {
        // 8 points beyond the visible capsule.
        if (const auto capsule = target(lastCapsuleTargetFrame_, capsulePanel_))
            zones.push_back(capsule->insetBy(12, 12));
        if (!drawerPanel_ || !drawerPanel_->isOrderedIn())
            break;
        Rect plate = drawerPanel_->frame().insetBy(kDrawerMargin, kDrawerMargin);
        // The plate's zone reaches up to the usable top of its screen, so a drag above a short plate counts.
        if (const auto screenOfPlate = screen(*drawerPanel_)) {
            const double usableTop = std::min(screenOfPlate->frame.maxY() - screenOfPlate->safeAreaTopInset,
                                              screenOfPlate->visibleFrame.maxY());
            plate.size.height = std::max(plate.size.height, usableTop - plate.minY());
        }
        zones.push_back(plate);
        break;
    }
    }
    return zones;
}

Rect PanelCoordinator::drawerFrame(const platform::Screen& target) const {
    const Rect capsule =
        lastCapsuleTargetFrame_.isEmpty() && capsulePanel_ ? capsulePanel_->frame() : lastCapsuleTargetFrame_;
    return taskbarframes::drawerPanel(target.frame, target.visibleFrame, target.safeAreaTopInset, capsule,
                                      lastDrawerSize_);
}

void PanelCoordinator::openDrawer() {
    if (suspended_ || !dockPanel_ || !capsulePanel_)
        return;
    if (onAccessoryWillOpen)
        onAccessoryWillOpen(*this, AccessoryKind::drawer);
    dismissPopup();
    drawerActionCloseTimer_.cancel();
    const bool panelVisible = drawerPanel_ && drawerPanel_->isOrderedIn() && drawerPanel_->alpha() > 0;
    drawerWantsOpen_ = true;
    setAutoHideInhibitor(EdgeAutoHideInhibitor::drawerOpen, true);
    drawerSpringOpened_ = false;
    ensureDrawerPanel();
    drawerFade_.cancel();
    if (hostedDrawer_.beginShowing)
        hostedDrawer_.beginShowing(panelVisible);
    drawerPanel_->setLevel(TaskbarPanel::kStandardLevel);
    const auto target = screen(*dockPanel_);
    if (!target)
        return;
    drawerPanel_->setFrame(drawerFrame(*target), primaryScreenMaxY());
    updateDrawerArrow();
    drawerPanel_->setAlpha(1);
    drawerPanel_->orderFront();
    pinToOverlaySpace(*drawerPanel_);
    // The second turn lays every panel out with the drawer shown.
    const QPointer<PanelCoordinator> weak(this);
    services_.scheduler.post([weak] {
        if (!weak)
            return;
        weak->services_.scheduler.post([weak] {
            if (weak && !weak->suspended_)
                weak->relayout(false, false);
        });
    });

    const auto clickAway = [weak](bool local) {
        return [weak, local](const platform::PointerEvent& event) {
            if (weak)
                weak->handleDrawerClickAway(event, local);
        };
    };
    drawerLocalMonitor_ = services_.pointer.addMonitor(platform::PointerMonitorScope::local, clickAway(true));
    drawerGlobalMonitor_ =
        services_.pointer.addMonitor(platform::PointerMonitorScope::global, clickAway(false));
}

void PanelCoordinator::closeDrawer() {
    if (!drawerWantsOpen_)
        return;
    drawerWantsOpen_ = false;
    setAutoHideInhibitor(EdgeAutoHideInhibitor::drawerOpen, false);
    drawerSpringOpened_ = false;
    drawerLocalMonitor_.reset();
    drawerGlobalMonitor_.reset();
    drawerBarPressOrigin_.reset();
    if (!drawerPanel_)
        return;
    const double from = drawerPanel_->alpha();
    drawerFade_.start(
        platform::ui::Animation::timed(kDrawerFadeDuration, kFadeCurve),
        [this, from](double progress) { drawerPanel_->setAlpha(from * (1 - progress)); },
        [this] { finishDrawerClose(); });
}

void PanelCoordinator::finishDrawerClose() {
    // Reopened during the fade: the open already showed it again.
    if (drawerWantsOpen_ || !drawerPanel_)
        return;
    drawerPanel_->orderOut();
    drawerPanel_->setLevel(TaskbarPanel::kStandardLevel);
    if (hostedDrawer_.endShowing)
        hostedDrawer_.endShowing();
}

void PanelCoordinator::updateDrawerArrow() {
    if (!drawerPanel_ || !capsulePanel_)
        return;
    const Rect capsule = lastCapsuleTargetFrame_.isEmpty() ? capsulePanel_->frame() : lastCapsuleTargetFrame_;
    const double offset = capsule.midX() - drawerPanel_->frame().midX();
    if (hostedDrawer_.setArrowOffset)
        hostedDrawer_.setArrowOffset(offset);
    else if (drawerView_)
        drawerView_->setArrowOffset(offset);
}

void PanelCoordinator::handleDrawerClickAway(const platform::PointerEvent& event, bool local) {
    if (!drawerWantsOpen_)
        return;
    const Point p = event.location;
    const auto distance = [p](Point origin) { return std::hypot(p.x - origin.x, p.y - origin.y); };
    using Kind = platform::PointerEventKind;
    switch (event.kind) {
    case Kind::leftUp:
        if (drawerBarPressOrigin_ &&
            distance(*std::exchange(drawerBarPressOrigin_, std::nullopt)) < kClickSlop)
            closeDrawer();
        return;
    case Kind::dragged:
        if (drawerBarPressOrigin_ && distance(*drawerBarPressOrigin_) >= kClickSlop)
            drawerBarPressOrigin_.reset();
        return;
    case Kind::leftDown:
    case Kind::rightDown:
    case Kind::otherDown: {
        drawerBarPressOrigin_.reset();
        const bool onPlate =
            drawerPanel_ && drawerPanel_->frame().insetBy(kDrawerMargin, kDrawerMargin).contains(p);
        const bool onCapsule = capsulePanel_ && capsulePanel_->frame().insetBy(20, 20).contains(p);
        if (onPlate || onCapsule)
            return; // the drawer's own clicks, and the capsule's toggle
        // A left press on the strip closes the drawer only when it turns out to be a click.
        if (local && event.kind == Kind::leftDown && dockPanel_ && dockPanel_->frame().contains(p)) {
            drawerBarPressOrigin_ = p;
            return;
        }
        closeDrawer();
        return;
    }
    case Kind::moved:
        return;
    }
}

// ---- Spring loading

void PanelCoordinator::handleExternalDragSpring(ExternalDragSpringLoad::Event event) {
    const bool wasHovering = externalDragSpring_.overCapsule || externalDragSpring_.overDrawer;
    using Effect = ExternalDragSpringLoad::Effect;
    using Kind = ExternalDragSpringLoad::EventKind;
    for (const Effect effect : externalDragSpring_.handle(event, drawerWantsOpen_)) {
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
            openDrawer();
            drawerSpringOpened_ = true;
            break;
        case Effect::closeDrawer:
            closeDrawer();
            break;
        }
    }
    const bool hovering = externalDragSpring_.overCapsule || externalDragSpring_.overDrawer;
    // The drawer rises above the other application's windows while its drag hovers, so it can take the drop.
    if (hovering && drawerWantsOpen_ && drawerPanel_)
        drawerPanel_->setLevel(kSpringLoadedDrawerLevel);
    if (hovering != wasHovering && onExternalDragHoverChanged)
        onExternalDragHoverChanged(hovering);
}

} // namespace wrenfold
