#include "panels/PanelCoordinator.h"

#include "dragdrop/DragController.h"
#include "panels/TaskbarPanel.h"

#include <QPointer>

namespace wrenfold {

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
