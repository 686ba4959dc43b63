#pragma once

#include "chips/ClosureMenuItem.h"
#include "drawer/DrawerAppDrop.h"
#include "drawer/DrawerApps.h"
#include "drawer/DrawerShowingModel.h"
#include "platform/Scheduler.h"
#include "stacks/StackGridLayout.h"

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

// The drawer panel's content: a dark plate (dark in both appearances) inside the panel's 40 pt margin, with
// the header "Drawer", a grid of large application cells and the arrow pointing down at the capsule; the
// hint "Drag apps here" when it is empty. Its cells launch or bring forward their applications and carry
// the launcher menu with the drawer's membership items; applications dropped from other programs enter the
// drawer where they are dropped.
class HoverTrace;

class DrawerView final : public QWidget {
public:
    static constexpr double kMargin = 40;
    static constexpr double kCellWidth = 112.5;
    static constexpr double kCellHeight = 102;
    static constexpr double kIconSize = 76;
    static constexpr double kIconTop = 5;
    static constexpr double kLabelGap = 2;
    static constexpr double kLabelSize = 13;
    static constexpr double kLabelWidth = 104;
    static constexpr double kLabelHeight = 16;
    static constexpr double kSidePadding = 20;
    static constexpr double kScrollingTrailingPadding = 36.5;
    static constexpr double kHeaderHeight = 56.5;
    static constexpr double kTitleCenterY = 28;
    static constexpr double kGridTop = 61.5;
    static constexpr double kBottomPadding = 6.5;
    static constexpr double kNoteHeight = 36;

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
    };
    struct Callbacks {
        // The fitting size of the panel, margin included, changed.
        std::function<void(QSizeF)> onPanelSizeChange;
        // After a cell's primary action; the drawer closes shortly after.
        std::function<void()> onPrimaryAction;
        std::function<void(bool over)> onExternalDragHover;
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
    // Each cell's frame in the view's coordinates.
    const std::map<std::string, QRectF>& cellFrames() const { return cellFrames_; }
    QRectF plateRect() const;
    QSizeF fittingSize() const;
    void setLimits(StackGridLayout::Limits limits);
    void setArrowOffset(double offsetFromCenter);
    double arrowOffset() const { return arrowOffset_; }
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
    // A grid taller than its room scrolls by whole rows.
    void scrollRows(int by);
    int firstRow() const { return firstRow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void relayout();
    void paintCell(QPainter& painter, const std::string& bundleID, const QRectF& frame);
    void setDropTargeted(bool targeted);
    // Applications dragged from another program over the plate at a point (none: the drag left or ended).
    void externalHoverMoved(std::optional<QPointF> point, const std::vector<std::string>& ids);
    void clearExternalGhost();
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
    std::map<std::string, QRectF> cellFrames_;
    std::optional<std::string> hoveredCell_;
    std::optional<std::string> pressedCell_;
    bool dropTargeted_ = false;
    std::optional<std::string> hiddenCell_;
    std::optional<ExternalDrawerGhost> externalGhost_;
    platform::TimerHandle ghostExpiry_;
    platform::TimerHandle ghostLanding_;
    std::function<void(const std::string& bundleID, QPointF point)> externalLanding_;
    double arrowOffset_ = 0;
    int firstRow_ = 0;
    double wheelTravel_ = 0;
    QSizeF lastFittingSize_;
};

} // namespace wrenfold
