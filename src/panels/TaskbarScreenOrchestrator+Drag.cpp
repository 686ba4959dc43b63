#include "panels/TaskbarScreenOrchestrator.h"

#include "dragdrop/DragController.h"
#include "folders/PinnedFolderStore.h"
#include "fullscreen/OverlaySpaceHost.h"
#include "model/EnvironmentSwitch.h"
#include "model/StripOrdering.h"
#include "panels/CarrierPanels.h"
#include "runtime/AppRuntime.h"
#include "stores/AppMembershipController.h"
#include "stores/DrawerOrderStore.h"
#include "stores/DrawerStore.h"
#include "stores/StripOrderStore.h"

namespace wrenfold {

void TaskbarScreenOrchestrator::makeDragController() {
    carrierPanels_ = std::make_unique<CarrierPanels>(services_.screens, services_.windowRoles);
    membership_ = std::make_unique<AppMembershipController>(services_.keptAppStore, services_.drawerStore);
    const QPointer<TaskbarScreenOrchestrator> weak(this);
    DragController::Providers providers;
    providers.dropZones = [weak](DragSource source) {
        return weak ? weak->dropZones(source) : std::vector<platform::Rect>{};
    };
    providers.stashTarget = [weak]() -> std::optional<platform::Rect> {
        return weak ? weak->stashTargetRect() : std::nullopt;
    };
    dragController_ = std::make_unique<DragController>(
        DragController::Services{.clock = services_.clock,
                                 .scheduler = services_.scheduler,
                                 .pointer = &services_.pointer,
                                 .carriers = *carrierPanels_,
                                 .landingEnabled =
                                     isEnabled(EnvironmentSwitch::dragLanding, services_.environment),
                                 .durations = DragFlightDurations::fromEnvironment(services_.environment),
                                 .hoverTrace = services_.hoverTrace},
        DragController::Stores{services_.drawerStore, services_.messagingStore, *membership_}, providers);
    installDragControllerCallbacks();
    QObject::connect(dragController_.get(), &DragController::changed, this,
                     [this] { followDragStartAndEnd(); });
}

void TaskbarScreenOrchestrator::followDragStartAndEnd() {
    const auto& payload = dragController_->draggingPayload();
    const bool dragging = payload.has_value();
    // A drag that ends while its chip is a drawer member was dropped into the open drawer: the release clears
    // the conversion with the drag, so it is noted while the drag runs.
    if (dragging && dragStartOrder_) {
        const auto& conversion = dragController_->conversion();
        dragStartOrder_->intoDrawer =
            conversion && std::holds_alternative<DragController::StripToDrawer>(*conversion);
    }
    if (dragging == dragInhibitsAutoHide_)
        return;
    dragInhibitsAutoHide_ = dragging;
    for (auto& unit : units_)
        unit.coordinator->setAutoHideInhibitor(EdgeAutoHideInhibitor::dragging, dragging);
    if (!dragging) {
        if (dragStartOrder_ && dragStartOrder_->intoDrawer)
            returnStashedChip();
        return;
    }
    dragStartOrder_.reset();
    if (payload->source == DragSource::strip && services_.stripOrderStore)
        dragStartOrder_ = DragStartOrder{payload->id, services_.stripOrderStore->liveOrder()};
}

// The chip passed others on its way to the capsule or the open drawer, each pass moving it in the live order
// and the kept applications' order: none of that was meant, so the user's order stays as the drag found it.
void TaskbarScreenOrchestrator::returnStashedChip() {
    const auto start = std::exchange(dragStartOrder_, std::nullopt);
    StripOrderStore* order = services_.stripOrderStore;
    if (!start || !order)
        return;
    if (const auto place = StripOrdering::formerPlace(start->order, order->liveOrder(), start->chipID))
        order->moveChips({start->chipID}, place->first, place->second);
}

void TaskbarScreenOrchestrator::installDragControllerCallbacks() {
    DragController::Callbacks callbacks;
    // A pinned folder released in the live zone leaves the pins and opens; released off the strip it only
    // leaves them. In its own zone it keeps the place the drag gave it.
    if (PinnedFolderStore* folders = services_.pinnedFolderStore) {
        callbacks.onFolderDragEnded = [folders, open = services_.openFolder](const std::string& path,
                                                                             FolderChipDropZone zone) {
            if (zone == FolderChipDropZone::folderZone)
                return;
            folders->remove(path);
            if (zone == FolderChipDropZone::liveZone && open)
                open(path);
        };
    }
    if (StripOrderStore* order = services_.stripOrderStore) {
        // Committed: the live order keeps the place the drag gave the application.
        callbacks.onDrawerToStripCommitted = [order](const std::string&) {
            order->setExternalBlock(std::nullopt);
        };
        callbacks.onDrawerToStripCancelled = [order] { order->clearExternalBlock(); };
    }
    const QPointer<TaskbarScreenOrchestrator> weak(this);
    callbacks.onDrawerToStripCompleted = [weak](const std::string&) {
        if (!weak)
            return;
        for (auto& unit : weak->units_)
            unit.coordinator->closeDrawerAfterDragLanded();
    };
    DrawerOrderStore& drawerOrder = services_.drawerOrderStore;
    callbacks.onCapsuleStashWillAdd = [&drawerOrder, weak](const std::string& bundleID) {
        drawerOrder.move([bundleID](const std::vector<std::string>& order) {
            std::vector<std::string> moved{bundleID};
            for (const auto& id : order)
                if (id != bundleID)
                    moved.push_back(id);
            return moved;
        });
        if (weak)
            weak->returnStashedChip();
    };
    AppRuntime& runtime = services_.runtime;
    callbacks.onCrossStripDrop = [&runtime](const DragPayload& payload,
                                            const std::optional<std::string>& display) {
        if (display)
            runtime.moveWindow(payload.item, payload.id, payload.bundleID, *display);
    };
    dragController_->setCallbacks(std::move(callbacks));
    // Carriers fly over full-screen windows too: they join the taskbar's overlay Space when it has one.
    carrierPanels_->setPinWindows([weak](const std::vector<platform::WindowNumber>& numbers) {
        if (!weak || !weak->services_.fullscreen)
            return;
        if (OverlaySpaceHost* host = weak->services_.fullscreen->overlaySpaceHost)
            host->pin(numbers);
    });
}

std::optional<platform::Rect> TaskbarScreenOrchestrator::stashTargetRect() const {
    const PanelCoordinator* unit = unitUnderPointer();
    if (!unit)
        return std::nullopt;
    const platform::Rect capsule = unit->capsuleTargetFrame();
    if (capsule.isEmpty())
        return std::nullopt;
    return capsule.insetBy(20, 20);
}

} // namespace wrenfold
