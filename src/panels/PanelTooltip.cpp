#include "panels/PanelTooltip.h"

#include "panels/PanelSpaceMembership.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarUnitPanels.h"
#include "panels/WindowTitleTooltipView.h"
#include "platform/Pointer.h"

#include <algorithm>

namespace wrenfold {

using platform::Point;
using platform::Rect;

PanelTooltip::PanelTooltip(Services services) : services_(std::move(services)) {}

PanelTooltip::~PanelTooltip() = default;

void PanelTooltip::handleEvent(const WindowTitleTooltipEvent& event) {
    if (services_.unit.suspended)
        return;
    if (const auto* request = std::get_if<WindowTitleTooltipRequest>(&event)) {
        if (suppressedChipID_ == request->chipID)
            return;
        suppressedChipID_.reset();
        lingerTimer_.cancel();
        request_ = *request;
        if (!localMonitor_.isActive() && !globalMonitor_.isActive()) {
            // A click anywhere hides the tooltip and keeps it away from that chip.
            const auto onPress = lifetime_.token().guard([this](const platform::PointerEvent& press) {
                using Kind = platform::PointerEventKind;
                if (press.kind == Kind::leftDown || press.kind == Kind::rightDown ||
                    press.kind == Kind::otherDown)
                    dismiss(true);
            });
            localMonitor_ = services_.pointer.addMonitor(platform::PointerMonitorScope::local, onPress);
            globalMonitor_ = services_.pointer.addMonitor(platform::PointerMonitorScope::global, onPress);
        }
        present(*request);
        return;
    }
    const auto& exit = std::get<WindowTitleTooltipExit>(event);
    if (suppressedChipID_ == exit.chipID)
        suppressedChipID_.reset();
    if (!request_ || request_->chipID != exit.chipID)
        return;
    if (services_.isPointerOverTaskbarSurfaces(services_.pointer.location())) {
        // Moving to the next chip within the linger moves the bubble instead of hiding it.
        lingerTimer_ = services_.scheduler.after(kLinger, [this] { dismiss(false); });
    } else {
        dismiss(false);
    }
}

void PanelTooltip::present(const WindowTitleTooltipRequest& request) {
    if (request.anchorVisibleRect == Rect())
        return;
    if (services_.willOpen)
        services_.willOpen();
    const TaskbarUnitPanels& unit = services_.unit;
    if (!panel_) {
        panel_ = std::make_unique<TaskbarPanel>(
            unit.glass ? TaskbarPanel::Kind::activeAppearance : TaskbarPanel::Kind::plain,
            QStringLiteral("Wrenfold tooltip"), TaskbarPanel::Role::tooltip, services_.windowRoles);
        panel_->setIgnoresMouseEvents(true);
        auto* view = new WindowTitleTooltipView(unit.colorScheme());
        panel_->setContent(view);
        view_ = view;
    }
    view_->setTitle(QString::fromStdString(request.title));
    const QSize fitting = view_->sizeHint();
    if (fitting.width() <= 0 || fitting.height() <= 0)
        return;

    const Point middle{request.anchorVisibleRect.midX(), request.anchorVisibleRect.midY()};
    const auto own = unit.dockScreen();
    if (own && !own->frame.contains(middle))
        return;
    std::optional<platform::Screen> target;
    for (const auto& candidate : unit.screens())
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
    panel_->setFrame(Rect(x - margin, y - margin, fitting.width(), fitting.height()),
                     unit.primaryScreenMaxY());
    panel_->setAlpha(1);
    // Never below an open drawer, which may be raised above other applications during a drag.
    int level = TaskbarPanel::kStandardLevel;
    if (const auto drawerLevel = services_.openDrawerLevel())
        level = std::max(level, *drawerLevel);
    panel_->setLevel(level);
    if (!panel_->isOrderedIn()) {
        panel_->orderFront();
        services_.spaceMembership.pinToOverlaySpace(*panel_);
    }
    if (!watchdog_.isActive()) {
        watchdog_ = services_.scheduler.every(kWatchdogInterval, [this] {
            if (panel_ && panel_->isOrderedIn() && request_) {
                if (!services_.isPointerOverTaskbarSurfaces(services_.pointer.location()))
                    dismiss(false);
            } else {
                watchdog_.cancel();
            }
        });
    }
}

void PanelTooltip::dismiss(bool suppressingChip) {
    lingerTimer_.cancel();
    watchdog_.cancel();
    localMonitor_.reset();
    globalMonitor_.reset();
    if (suppressingChip && request_) {
        suppressedChipID_ = request_->chipID;
        suppressedRequest_ = request_;
    }
    request_.reset();
    if (panel_)
        panel_->orderOut();
}

void PanelTooltip::dismissForFolder(const std::string& folderPath) {
    if (request_ && request_->chipID == "folder-" + folderPath)
        dismiss(true);
}

void PanelTooltip::restoreSuppressedForFolder(const std::string& folderPath) {
    const auto request = std::exchange(suppressedRequest_, std::nullopt);
    if (!request || request->chipID != "folder-" + folderPath ||
        !request->anchorVisibleRect.contains(services_.pointer.location()))
        return;
    suppressedChipID_.reset();
    handleEvent(*request);
}

void PanelTooltip::colorSchemeChanged() {
    if (view_)
        view_->setColorScheme(services_.unit.colorScheme());
}

void PanelTooltip::releasePanel() {
    view_ = nullptr;
    releaseTaskbarPanel(panel_);
}

} // namespace wrenfold
