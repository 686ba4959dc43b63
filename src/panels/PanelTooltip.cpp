#include "panels/PanelCoordinator.h"

#include "panels/TaskbarPanel.h"
#include "panels/WindowTitleTooltipView.h"

#include <QPointer>

#include <algorithm>

namespace wrenfold {

using platform::Point;
using platform::Rect;

bool PanelCoordinator::isPointerOverTaskbarSurfaces(Point pointer) const {
    if (dockPanel_ && dockPanel_->frame().contains(pointer))
        return true;
    if (capsulePanel_ && capsulePanel_->frame().contains(pointer))
        return true;
    return drawerWantsOpen_ && drawerPanel_ && drawerPanel_->frame().insetBy(40, 40).contains(pointer);
}

void PanelCoordinator::handleWindowTitleTooltipEvent(const WindowTitleTooltipEvent& event) {
    if (suspended_)
        return;
    if (const auto* request = std::get_if<WindowTitleTooltipRequest>(&event)) {
        if (tooltipSuppressedChipID_ == request->chipID)
            return;
        tooltipSuppressedChipID_.reset();
        tooltipLingerTimer_.cancel();
        tooltipRequest_ = *request;
        if (!tooltipLocalMonitor_.isActive() && !tooltipGlobalMonitor_.isActive()) {
            // A click anywhere hides the tooltip and keeps it away from that chip.
            const QPointer<PanelCoordinator> weak(this);
            const auto onPress = [weak](const platform::PointerEvent& press) {
                using Kind = platform::PointerEventKind;
                if (weak && (press.kind == Kind::leftDown || press.kind == Kind::rightDown ||
                             press.kind == Kind::otherDown))
                    weak->dismissWindowTitleTooltip(true);
            };
            tooltipLocalMonitor_ =
                services_.pointer.addMonitor(platform::PointerMonitorScope::local, onPress);
            tooltipGlobalMonitor_ =
                services_.pointer.addMonitor(platform::PointerMonitorScope::global, onPress);
        }
        presentWindowTitleTooltip(*request);
        return;
    }
    const auto& exit = std::get<WindowTitleTooltipExit>(event);
    if (tooltipSuppressedChipID_ == exit.chipID)
        tooltipSuppressedChipID_.reset();
    if (!tooltipRequest_ || tooltipRequest_->chipID != exit.chipID)
        return;
    if (isPointerOverTaskbarSurfaces(services_.pointer.location())) {
        // Moving to the next chip within the linger moves the bubble instead of hiding it.
        tooltipLingerTimer_ =
            services_.scheduler.after(kTooltipLinger, [this] { dismissWindowTitleTooltip(false); });
    } else {
        dismissWindowTitleTooltip(false);
    }
}

void PanelCoordinator::presentWindowTitleTooltip(const WindowTitleTooltipRequest& request) {
    if (request.anchorVisibleRect == Rect())
        return;
    if (onAccessoryWillOpen)
        onAccessoryWillOpen(*this, AccessoryKind::tooltip);
    if (!tooltipPanel_) {
        tooltipPanel_ = std::make_unique<TaskbarPanel>(
            glassPanel_ ? TaskbarPanel::Kind::activeAppearance : TaskbarPanel::Kind::plain,
            QStringLiteral("Wrenfold tooltip"), TaskbarPanel::Role::tooltip, services_.windowRoles);
        tooltipPanel_->setIgnoresMouseEvents(true);
        auto* view = new WindowTitleTooltipView(colorScheme());
        tooltipPanel_->setContent(view);
        tooltipView_ = view;
    }
    tooltipView_->setTitle(QString::fromStdString(request.title));
    const QSize fitting = tooltipView_->sizeHint();
    if (fitting.width() <= 0 || fitting.height() <= 0)
        return;

    const Point middle{request.anchorVisibleRect.midX(), request.anchorVisibleRect.midY()};
    const auto own = dockPanel_ ? screen(*dockPanel_) : std::nullopt;
    if (own && !own->frame.contains(middle))
        return;
    std::optional<platform::Screen> target;
    for (const auto& candidate : screens())
        if (!target && candidate.frame.contains(middle))
            target = candidate;
    if (!target)
        target = own;
    if (!target)
        return;

    const double margin = WindowTitleTooltipView::kMargin;
    const double width = std::max(0.0, fitting.width() - 2 * margin);
    const double height = std::max(0.0, fitting.height() - 2 * margin);
    const double left = target->frame.minX() + 8;
    const double right = target->frame.maxX() - 8;
    const double usableTop =
        std::min(target->frame.maxY() - target->safeAreaTopInset, target->visibleFrame.maxY());
    // A bubble wider than the screen sticks to the right bound.
    const double x = std::min(std::max(middle.x - width / 2, left), right - width);
    const double y =
        std::min(request.anchorVisibleRect.maxY() + WindowTitleTooltipView::kTipGap, usableTop - height);
    tooltipPanel_->setFrame(Rect(x - margin, y - margin, fitting.width(), fitting.height()),
                            primaryScreenMaxY());
    tooltipPanel_->setAlpha(1);
    // Never below an open drawer, which may be raised above other applications during a drag.
    int level = TaskbarPanel::kStandardLevel;
    if (drawerWantsOpen_ && drawerPanel_)
        level = std::max(level, drawerPanel_->level());
    tooltipPanel_->setLevel(level);
    if (!tooltipPanel_->isOrderedIn()) {
        tooltipPanel_->orderFront();
        pinToOverlaySpace(*tooltipPanel_);
    }
    if (!tooltipWatchdog_.isActive()) {
        tooltipWatchdog_ = services_.scheduler.every(kTooltipWatchdogInterval, [this] {
            if (tooltipPanel_ && tooltipPanel_->isOrderedIn() && tooltipRequest_) {
                if (!isPointerOverTaskbarSurfaces(services_.pointer.location()))
                    dismissWindowTitleTooltip(false);
            } else {
                tooltipWatchdog_.cancel();
            }
        });
    }
}

void PanelCoordinator::dismissWindowTitleTooltip(bool suppressingChip) {
    tooltipLingerTimer_.cancel();
    tooltipWatchdog_.cancel();
    tooltipLocalMonitor_.reset();
    tooltipGlobalMonitor_.reset();
    if (suppressingChip && tooltipRequest_) {
        tooltipSuppressedChipID_ = tooltipRequest_->chipID;
        tooltipSuppressedRequest_ = tooltipRequest_;
    }
    tooltipRequest_.reset();
    if (tooltipPanel_)
        tooltipPanel_->orderOut();
}

void PanelCoordinator::dismissWindowTitleTooltip(const std::string& folderPath) {
    if (tooltipRequest_ && tooltipRequest_->chipID == "folder-" + folderPath)
        dismissWindowTitleTooltip(true);
}

void PanelCoordinator::restoreSuppressedWindowTitleTooltip(const std::string& folderPath) {
    const auto request = std::exchange(tooltipSuppressedRequest_, std::nullopt);
    if (!request || request->chipID != "folder-" + folderPath ||
        !request->anchorVisibleRect.contains(services_.pointer.location()))
        return;
    tooltipSuppressedChipID_.reset();
    handleWindowTitleTooltipEvent(*request);
}

} // namespace wrenfold
