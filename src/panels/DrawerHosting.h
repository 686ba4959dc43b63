#pragma once

#include "panels/DrawerHost.h"
#include "panels/ExternalDragSpringLoad.h"
#include "platform/Geometry.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"
#include "platform/ui/Transition.h"
#include "stores/AppMembershipTypes.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace wrenfold {

namespace platform {
class Clock;
class PanelWindowRoles;
class Pointer;
struct PointerEvent;
struct Screen;
} // namespace platform

class DragController;
class DrawerPlateView;
class PanelHeightResizePresentation;
class PanelSpaceMembership;
class TaskbarPanel;
struct TaskbarUnitPanels;

// The drawer above one unit's capsule: the capsule's content, the drawer's panel (built a second after the
// unit, so the first open finds it ready), opening and the close fade, the click-away that closes it and
// spring loading by a drag from another application. Main thread only.
class DrawerHosting {
public:
    struct Services {
        platform::Clock& clock;
        platform::Scheduler& scheduler;
        platform::Pointer& pointer;
        platform::PanelWindowRoles* windowRoles;
        const TaskbarUnitPanels& unit;
        PanelSpaceMembership& spaceMembership;
        // Builds the capsule and drawer views; without one the capsule only toggles an empty plate.
        DrawerViewFactory viewFactory;
        const PanelHeightResizePresentation& heightResize;
        // The process's drag controller, once the orchestrator has set it.
        std::function<DragController*()> dragController;
        // The drawer is about to open: other units close their accessories.
        std::function<void()> willOpen;
        std::function<void()> dismissPopup;
        // The open drawer holds edge auto-hide off.
        std::function<void(bool open)> drawerOpenChanged;
        // Lays every panel of the unit out again, at once.
        std::function<void()> relayout;
        // The capsule where the layout last put it, else its panel's frame.
        std::function<platform::Rect()> capsuleTargetFrame;
        // A drag from another application started or stopped hovering the capsule or the drawer.
        std::function<void(bool hovering)> externalDragHoverChanged;
    };

    static constexpr platform::TimeInterval kFadeDuration = 0.13;
    static constexpr platform::TimeInterval kActionCloseDelay = 0.05;
    static constexpr platform::TimeInterval kSpringOpenDelay = 0.4;
    static constexpr platform::TimeInterval kSpringCloseDelay = 0.35;
    static constexpr int kSpringLoadedDrawerLevel = 25;

    explicit DrawerHosting(Services services);
    DrawerHosting(const DrawerHosting&) = delete;
    DrawerHosting& operator=(const DrawerHosting&) = delete;
    ~DrawerHosting();

    // The capsule panel's content: the factory's capsule, else a plain capsule view; the panel takes it.
    QWidget* makeCapsuleContent();
    // A second after the unit is built, the drawer's panel and view are built and measured once.
    void schedulePrewarm();

    void open();
    // Fades the drawer out; nothing unless it is open or opening.
    void close();
    void toggle();
    // The appearance turned light or dark: the capsule draws in the new scheme.
    void colorSchemeChanged();
    // Closes without the fade, as the panels go for a full-screen window.
    void closeImmediately();
    // A drawer application landed in the strip: the open drawer closes a moment later.
    void closeAfterDragLanded();
    bool wantsOpen() const { return wantsOpen_; }

    TaskbarPanel* panel() const { return panel_.get(); }
    const DrawerPlateView* plateView() const { return plateView_; }
    // The drawer's panel frame above the capsule on `screen`.
    platform::Rect frameOn(const platform::Screen& screen) const;
    void updateArrow();
    // The open drawer's plate holds the point.
    bool plateContains(platform::Point point) const;
    // The open drawer's level; none while it is closed.
    std::optional<int> openLevel() const;
    // Where a strip or messaging chip may drop on the shown drawer: its plate, up to the usable top of its
    // screen; none while the drawer's panel is ordered out.
    std::optional<platform::Rect> plateDropZone() const;

    // Spring loading by a drag from another application.
    void handleExternalDragSpring(ExternalDragSpringLoad::Event event);
    const ExternalDragSpringLoad::State& externalDragSpring() const { return spring_; }

    // Cancels the fade and timers and forgets a hovering drag, telling the owner it no longer hovers.
    void teardown();
    // Takes the panel away for good, at the unit's teardown.
    void releasePanel();

private:
    void ensurePanel();
    void handleClickAway(const platform::PointerEvent& event, bool local);
    void finishClose();
    // A primary action in the drawer closes it a moment later; a drag that started meanwhile keeps it open.
    void closeSoon(bool unlessDragging);

    Services services_;
    std::unique_ptr<TaskbarPanel> panel_;
    DrawerPlateView* plateView_ = nullptr;
    // The drawer views the factory built; empty without a factory.
    HostedDrawer hosted_;
    platform::TimerHandle actionCloseTimer_;
    platform::TimerHandle prewarmTimer_;
    bool wantsOpen_ = false;
    platform::Size lastSize_{457.5, 258};
    platform::ui::Transition fade_;
    platform::WorkspaceObservation localMonitor_;
    platform::WorkspaceObservation globalMonitor_;
    // A left press on the strip that becomes a click on the bar when released within 8 pt.
    std::optional<platform::Point> barPressOrigin_;
    ExternalDragSpringLoad::State spring_;
    platform::TimerHandle springOpenTimer_;
    platform::TimerHandle springCloseTimer_;
    platform::Lifetime lifetime_;
};

} // namespace wrenfold
