#include "panels/PanelCoordinator.h"

#include "dragdrop/DragController.h"
#include "panels/TaskbarPanel.h"

#include <QPointer>

namespace wrenfold {

std::vector<platform::Rect> PanelCoordinator::dropZones(DragSource source) const {
    std::vector<platform::Rect> zones;
    switch (source) {
    case DragSource::drawer: {
        // Out of the drawer onto the bar.
        const platform::Rect bar = !lastVuzeTargetFrame_.isEmpty() ? lastVuzeTargetFrame_
                                   : dockPanel_                    ? dockPanel_->frame()
                                                                   : platform::Rect();
        if (!bar.isEmpty())
            zones.push_back(bar.insetBy(20, 20));
        break;
    }
    case DragSource::folder:
        break;
    case DragSource::strip:
    case DragSource::messaging: {
        const platform::Rect capsule = !lastCapsuleTargetFrame_.isEmpty() ? lastCapsuleTargetFrame_
                                       : capsulePanel_                    ? capsulePanel_->frame()
                                                                          : platform::Rect();
        if (!capsule.isEmpty())
            zones.push_back(capsule.insetBy(12, 12));
        if (drawerPanel_ && drawerPanel_->isOrderedIn()) {
            platform::Rect plate = drawerPanel_->frame().insetBy(40, 40);
            // The plate reaches up to the usable top of its screen.
            if (const auto shown = screen(*drawerPanel_)) {
                const double top =
                    std::min(shown->frame.maxY() - shown->safeAreaTopInset, shown->visibleFrame.maxY());
                if (top > plate.maxY())
                    plate.size.height = top - plate.minY();
            }
            zones.push_back(plate);
        }
        break;
    }
    }
    return zones;
}

platform::Rect PanelCoordinator::capsuleTargetFrame() const {
    if (!lastCapsuleTargetFrame_.isEmpty())
        return lastCapsuleTargetFrame_;
    return capsulePanel_ ? capsulePanel_->frame() : platform::Rect();
}

void PanelCoordinator::closeDrawerAfterDragLanded() {
    if (!drawerWantsOpen_)
        return;
    const QPointer<PanelCoordinator> weak(this);
    // A new drawer action replaces the timer, and a drag that started meanwhile keeps the drawer open.
    drawerActionCloseTimer_ = services_.scheduler.after(kDrawerActionCloseDelay, [weak] {
        if (weak && weak->drawerWantsOpen_ &&
            !(weak->dragController && weak->dragController->draggingPayload()))
            weak->closeDrawer();
    });
}

} // namespace wrenfold
