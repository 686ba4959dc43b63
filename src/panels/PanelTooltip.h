#pragma once

#include "panels/WindowTitleTooltip.h"
#include "platform/Geometry.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wrenfold {

namespace platform {
class PanelWindowRoles;
class Pointer;
} // namespace platform

class PanelSpaceMembership;
class TaskbarPanel;
struct TaskbarUnitPanels;
class WindowTitleTooltipView;

// The window-title tooltip above the strip's hovered chip: its panel, built on first use, the chip it keeps
// away after a click, the linger between chips and the watchdog that hides it once the pointer has left the
// taskbar. Main thread only.
class PanelTooltip {
public:
    struct Services {
        platform::Scheduler& scheduler;
        platform::Pointer& pointer;
        platform::PanelWindowRoles* windowRoles;
        const TaskbarUnitPanels& unit;
        PanelSpaceMembership& spaceMembership;
        // The tooltip is about to show: other units close their accessories.
        std::function<void()> willOpen;
        // Over the strip, the capsule or the open drawer's plate.
        std::function<bool(platform::Point)> isPointerOverTaskbarSurfaces;
        // The open drawer's level, which the tooltip never goes below; none while it is closed.
        std::function<std::optional<int>()> openDrawerLevel;
    };

    static constexpr platform::TimeInterval kLinger = 0.09;
    static constexpr platform::TimeInterval kWatchdogInterval = 0.1;

    explicit PanelTooltip(Services services);
    PanelTooltip(const PanelTooltip&) = delete;
    PanelTooltip& operator=(const PanelTooltip&) = delete;
    ~PanelTooltip();

    void handleEvent(const WindowTitleTooltipEvent& event);
    // Hides the tooltip; suppressing keeps the shown chip's tooltip away until the pointer has left the chip.
    void dismiss(bool suppressingChip);
    // A folder's pop-up shows: its chip's tooltip goes and stays away; once the pop-up has closed it shows
    // again if the pointer is still on the chip.
    void dismissForFolder(const std::string& folderPath);
    void restoreSuppressedForFolder(const std::string& folderPath);
    // The effective appearance changed: the bubble, shown or not, draws in the unit's new scheme.
    void colorSchemeChanged();

    TaskbarPanel* panel() const { return panel_.get(); }
    const WindowTitleTooltipView* view() const { return view_; }
    const std::optional<WindowTitleTooltipRequest>& request() const { return request_; }
    // Takes the panel away for good, at the unit's teardown.
    void releasePanel();

private:
    void present(const WindowTitleTooltipRequest& request);

    Services services_;
    std::unique_ptr<TaskbarPanel> panel_;
    WindowTitleTooltipView* view_ = nullptr;
    std::optional<WindowTitleTooltipRequest> request_;
    std::optional<std::string> suppressedChipID_;
    std::optional<WindowTitleTooltipRequest> suppressedRequest_;
    platform::TimerHandle lingerTimer_;
    platform::TimerHandle watchdog_;
    platform::WorkspaceObservation localMonitor_;
    platform::WorkspaceObservation globalMonitor_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
