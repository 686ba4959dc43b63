#pragma once

#include "chips/ClosureMenuItem.h"
#include "drawer/DrawerAppDrop.h"
#include "drawer/DrawerApps.h"
#include "drawer/DrawerShowingModel.h"
#include "platform/Geometry.h"
#include "platform/Scheduler.h"
#include "stacks/StackGridLayout.h"
#include "stacks/StackPopupChrome.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

class HoverTrace;
class StackPopupBackdrop;

// The drawer's grid of large application cells, drawn from its own top left corner and as tall as all its
// rows. It stands in the pop-up chrome, always dark, with the header "Drawer" and the hint "Drag apps here"
// when it is empty; the chrome scrolls it. Its cells launch or bring forward their applications and carry
// the launcher menu with the drawer's membership items; applications dropped from other programs anywhere
// on the plate enter the drawer where they are dropped.

class DrawerView final : public QWidget {
public:
    static constexpr double kIconSize = 76;
    static constexpr double kIconTop = 5;
    static constexpr double kLabelGap = 2;
    static constexpr double kLabelSize = 13;
    static constexpr double kLabelWidth = 104;
    static constexpr double kLabelHeight = 16;

    struct Services {
        DrawerViewServices views;
        // A dropped bundle's identifier.
        std::function<std::optional<std::string>(const QUrl&)> bundleIdentifier;
        // The cell's context menu; none shows no menu.
        std::function<std::optional<MenuModel>(const std::string& bundleID)> cellMenu;
        // The ghost cells' expiry and landing.
        platform::Scheduler& scheduler;
        // The developer's hover trace, which follows the ghost; may be absent.
        HoverTrace* hoverTrace = nullptr;
        // Where the pointer is while a mouse button is down, none otherwise; may be absent. A drag from
        // another X program reports the pointer only when it moves: one held still where it last reported
        // keeps its ghost.
        std::function<std::optional<platform::Point>()> heldPointer = {};
    };
    struct Callbacks {
        // After a cell's primary action; the drawer closes shortly after.
        std::function<void()> onPrimaryAction;
        std::function<void(bool over)> onExternalDragHover;
        // Something was dropped on the drawer, taken or not: the drag that may have sprung it open is over.
        std::function<void()> onDrop;
    };

    DrawerView(DrawerApps& apps, std::shared_ptr<DrawerShowingModel> showing, StackGridLayout::Limits limits,
               Services services, Callbacks callbacks, QWidget* parent = nullptr);

    std::vector<std::string> drawerIDs() const;
    // The drawer's applications as shown: with the ghost cells of applications dragged from another program.
    const std::vector<std::string>& displayedIDs() const { return displayed_; }
    const std::optional<ExternalDrawerGhost>& externalGhost() const { return externalGhost_; }
    // A ghost that hears of no pointer for a second goes: its drag was lost without an exit.
    static constexpr platform::TimeInterval kGhostExpiry = 1.0;
    const std::optional<StackGridLayout::Result>& layout() const { return layout_; }
    // The frame, in the grid's coordinates, of each cell the chrome shows now; cells scrolled out of sight
    // are left out.
    const std::map<std::string, QRectF>& cellFrames() const;
    void setLimits(StackGridLayout::Limits limits);
    // The drawer panel's content: this grid in the always-dark chrome on its backdrop. `onPanelSize` hears
    // the panel size it needs now and whenever that changes.
    StackPopupBackdrop* inPanel(std::function<void(platform::Size)> onPanelSize);
    StackPopupChrome* chrome() const { return chrome_; }
    // The application cell at a point, if any.
    std::optional<std::string> cellAt(QPointF point) const;
    void clickCell(const std::string& bundleID);
    // Dropped application bundles enter the drawer before or after the cell they land on, or at the end;
    // one already in the drawer moves there. The order is persisted.
    void dropApplications(const std::vector<QUrl>& bundles, QPointF point);
    std::optional<MenuModel> menuForCell(const std::string& bundleID) const;
    // The cell whose application rides the drag carrier is left empty until it lands.
    void setHiddenCell(std::optional<std::string> bundleID);
    const std::optional<std::string>& hiddenCell() const { return hiddenCell_; }
    // An application's cell drawn alone, as the grid draws it, for the drag carrier.
    QImage cellImage(const std::string& bundleID);
    // Applications dropped from another program onto the ghost cells: the first one's image flies from the
    // drop point (the view's coordinates) into its slot.
    void setExternalLanding(std::function<void(const std::string& bundleID, QPointF point)> land) {
        externalLanding_ = std::move(land);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The plate's drags, which the chrome hears around the grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    // The drags of other programs, at points in the grid's coordinates (none: outside the plate); whether
    // the drag is taken.
    bool dragEntered(const QMimeData& mime, QPointF point);
    bool dragMoved(const QMimeData& mime, std::optional<QPointF> point);
    static void answerDrag(QDragMoveEvent& drag, bool taken, bool overDrawer);
    void dragLeft();
    bool dropped(const QMimeData& mime, QPointF point);
    void paintCell(QPainter& painter, const std::string& bundleID, const QRectF& frame);
    void setDropTargeted(bool targeted);
    // Applications dragged from another program over the plate at a point (none: the drag left or ended).
    void externalHoverMoved(std::optional<QPointF> point, const std::vector<std::string>& ids);
    void clearExternalGhost();
    void armGhostExpiry();
    // The ghost's moves in the hover trace: its placement ("before(\"id\")", "after(…)", "front", "end"),
    // "land" or "clear".
    static std::string describe(const DrawerAppDrop::Placement& placement);
    void traceGhost(std::string_view phase) const;
    std::vector<std::string> draggedApplicationIDs(const QMimeData& mime) const;

    DrawerApps& apps_;
    // Shared with the unit, which begins and ends the showings.
    std::shared_ptr<DrawerShowingModel> showing_;
    StackGridLayout::Limits limits_;
    Services services_;
    Callbacks callbacks_;
    std::vector<std::string> displayed_;
    std::optional<StackGridLayout::Result> layout_;
    // Every cell's frame, the ones scrolled out of sight included, and the ones shown now.
    std::map<std::string, QRectF> allFrames_;
    mutable std::map<std::string, QRectF> shownFrames_;
    std::optional<std::string> hoveredCell_;
    std::optional<std::string> pressedCell_;
    bool dropTargeted_ = false;
    std::optional<std::string> hiddenCell_;
    std::optional<ExternalDrawerGhost> externalGhost_;
    platform::TimerHandle ghostExpiry_;
    // Where the pointer rested, button down, at the ghost's last report.
    std::optional<platform::Point> ghostHeldAt_;
    platform::TimerHandle ghostLanding_;
    std::function<void(const std::string& bundleID, QPointF point)> externalLanding_;
    QPointer<StackPopupChrome> chrome_;
};

} // namespace wrenfold
