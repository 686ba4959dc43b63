#include "panels/PanelSpaceMembership.h"

#include "fullscreen/OverlaySpaceHost.h"
#include "fullscreen/SpaceLayouts.h"
#include "model/EnvironmentSwitch.h"
#include "panels/PanelServices.h"
#include "panels/TaskbarPanel.h"
#include "panels/TaskbarUnitPanels.h"

#include <QPointer>

#include <algorithm>

namespace wrenfold {

using platform::pub;

PanelSpaceMembership::PanelSpaceMembership(Services services)
    : services_(services), logger_(services.log, "vuze-panel") {}

void PanelSpaceMembership::pinToOverlaySpace(TaskbarPanel& panel) {
    if (!services_.fullscreen || !services_.fullscreen->overlaySpaceHost || services_.unit.suspended ||
        panel.windowNumber() < 1)
        return;
    if (!services_.fullscreen->overlaySpaceHost->pin({panel.windowNumber()}))
        logger_.error("[overlay-space] pin failed window={}", {pub(std::to_string(panel.windowNumber()))});
}

void PanelSpaceMembership::pinTaskbarPanelsToOverlaySpace() {
    if (!services_.fullscreen || !services_.fullscreen->overlaySpaceHost || services_.unit.suspended)
        return;
    std::vector<platform::WindowNumber> numbers;
    for (auto* panel : services_.unit.taskbarPanels())
        numbers.push_back(panel->windowNumber());
    if (numbers.empty())
        return;
    if (services_.fullscreen->overlaySpaceHost->pin(numbers))
        return;
    std::string list = "[";
    for (const auto number : numbers)
        list += (list.size() > 1 ? ", " : "") + std::to_string(number);
    logger_.error("[overlay-space] pin failed windows={}", {pub(list + "]")});
}

void PanelSpaceMembership::repairSpaceMembership(int attempt) {
    if (!isEnabled(EnvironmentSwitch::spaceMembershipRepair, services_.environment) ||
        services_.unit.suspended || !services_.unit.dock || !services_.fullscreen) {
        // A cycle that cannot go on ends here, so later Space changes start a new one.
        if (attempt > 1)
            repairInFlight_ = false;
        return;
    }
    if (attempt == 1 && repairInFlight_)
        return;
    auto& displays = services_.fullscreen->displays;
    auto* host = services_.fullscreen->overlaySpaceHost;
    // Every return below ends the cycle; a check that cannot be made counts as nothing missing.
    const auto endCycle = [this] { repairInFlight_ = false; };
    std::vector<TaskbarPanel*> candidates;
    for (auto* panel : services_.unit.taskbarPanels())
        if (!(host && host->holds(panel->windowNumber())))
            candidates.push_back(panel);
    if (candidates.empty())
        return endCycle();
    const auto own = services_.unit.dockScreen();
    const auto uuid = own ? own->uuid : std::nullopt;
    const auto layout = uuid ? spacelayouts::spaceLayout(displays, *uuid) : std::nullopt;
    if (!layout)
        return endCycle();
    const auto expected = spacelayouts::expectedSpaceIDs(*layout);
    std::vector<TaskbarPanel*> needRepair;
    // With one ordinary Space a panel cannot miss any, so no panel's Spaces are read (each read may ask the
    // window server, on every Space change).
    if (expected.size() < 2)
        candidates.clear();
    for (auto* panel : candidates) {
        if (panel->windowNumber() < 1)
            continue;
        const auto spaces = spacelayouts::spacesOfWindow(displays, 7, panel->windowNumber());
        if (!spaces)
            continue;
        if (std::ranges::any_of(expected,
                                [&](auto id) { return std::ranges::find(*spaces, id) == spaces->end(); }))
            needRepair.push_back(panel);
    }
    if (needRepair.empty()) {
        if (attempt > 1)
            logger_.info("[space-membership] repaired attempts={}", {pub(std::to_string(attempt - 1))});
        return endCycle();
    }
    if (attempt > 3) {
        logger_.error("[space-membership] give up after {} attempts", {pub(std::to_string(attempt - 1))});
        return endCycle();
    }
    repairInFlight_ = true;
    for (auto* panel : needRepair) {
        panel->setCollectionBehavior(0);
        displays.setOwnWindowCollectionBehavior(panel->windowNumber(), 0);
    }
    std::vector<QPointer<TaskbarPanel>> repaired(needRepair.begin(), needRepair.end());
    services_.scheduler.post(lifetime_.token().guard([this, repaired, attempt] {
        for (const auto& panel : repaired)
            if (panel) {
                panel->setCollectionBehavior(kPanelCollectionBehavior);
                services_.fullscreen->displays.setOwnWindowCollectionBehavior(panel->windowNumber(),
                                                                              kPanelCollectionBehavior);
            }
        repairTimer_ = services_.scheduler.after(
            kRecheckDelay, lifetime_.token().guard([this, attempt] { repairSpaceMembership(attempt + 1); }));
    }));
}

void PanelSpaceMembership::teardown() {
    repairTimer_.cancel();
    repairInFlight_ = false;
}

} // namespace wrenfold
