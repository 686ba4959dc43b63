#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "drawer/DrawerApps.h"
#include "drawer/DrawerCapsulePager.h"
#include "drawer/DrawerCapsulePaging.h"
#include "drawer/DrawerCapsuleScrollInput.h"
#include "platform/ui/AnimatedValue.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {

class DragController;

// The drawer's capsule on the strip: one canvas that draws the drawer's kept or running applications three
// to a page, with the next ones previewed in the bottom-right quadrant, pages by wheel and swipe, launches or
// brings forward an application on click, and takes application bundles dropped from other programs. The
// capsule is drawn 20 pt inside the widget, whose whole area, margin included, is its four hit cells.
class DrawerCapsuleButton final : public QWidget {
public:
    static constexpr double kMargin = 20;

    struct Services {
        const platform::Clock& clock;
        platform::Scheduler& scheduler;
        DrawerViewServices views;
        // The process's drag: a chip dragged over the capsule aims at it, and no drag leaves it idle; may be
        // absent.
        DragController* drag = nullptr;
    };
    struct Appearance {
        ColorScheme scheme = ColorScheme::light;
        bool usesLiquidGlass = false;
    };
    struct Callbacks {
        // A click on a cell that holds no application: the drawer opens or closes.
        std::function<void()> action;
        // After the capsule launched or brought forward an application.
        std::function<void()> onPrimaryAction;
        // Application bundles were dropped, in order.
        std::function<void(const std::vector<QUrl>&)> onDropApplications;
        std::function<void(bool over)> onExternalDragHover;
        // A secondary click or Control-click anywhere on the capsule, at that point of the screen.
        std::function<void(QPoint global)> onSecondaryClick;
    };

    DrawerCapsuleButton(DrawerApps& apps, Services services, Appearance appearance, Callbacks callbacks,
                        QWidget* parent = nullptr);
    ~DrawerCapsuleButton() override;

    // The appearance turned light or dark: the capsule draws in the new scheme.
    void setColorScheme(ColorScheme scheme);
    ColorScheme colorScheme() const { return appearance_.scheme; }

    std::vector<std::string> displayedBundleIDs() const;
    DrawerCapsulePager& pager() { return pager_; }
    DrawerCapsuleScrollInput& scrollInput() { return scrollInput_; }
    std::optional<int> hoveredCell() const { return hoveredCell_; }
    bool isAppDropTargeted() const { return isAppDropTargeted_; }
    // Something is aimed at the capsule: a strip or messaging chip dragged over it, or dropped bundles.
    bool isTargeted() const;
    // A launching icon's lift now, 0 resting to 1 raised (3 units).
    double bounceLift(const std::string& bundleID) const;
    // The page position the icons are drawn at now (animated).
    double pagePosition() const { return position_.value(); }
    // Not idle while the strip's height is dragged: no hover highlight and no paging.
    void setPanelHeightResizing(bool resizing);
    // The hit cell at a point of the widget: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    std::optional<int> cellAt(QPointF point) const;
    void clickCell(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QRectF capsuleRect() const;
    int pageCount() const;
    // Neither the strip's height nor anything else is being dragged.
    bool isIdle() const;
    void dragChanged();
    void updateTargeted();
    void setHoveredCell(std::optional<int> cell);
    void setAppDropTargeted(bool targeted);
    void contentChanged();
    void pagerChanged();
    void keepAnimating();
    void updateBounces();
    // The capsule's drawing unit: a 54th of its side.
    double unit() const;
    // The icons drawn at the page position now, by their index in `displayed_`, with their slots.
    std::vector<std::pair<int, DrawerCapsuleSlot>> shownSlots() const;
    QImage iconAt(int index) const;
    // The images the icons drawn now would be drawn from, told apart by their cache keys.
    std::vector<qint64> iconKeys() const;
    void paintIcons(QPainter& painter, const QRectF& square, double unit);

    DrawerApps& apps_;
    Services services_;
    Appearance appearance_;
    Callbacks callbacks_;
    DrawerCapsulePager pager_;
    DrawerCapsuleScrollInput scrollInput_;
    platform::ui::AnimatedValue<double> position_;
    std::vector<std::string> displayed_;
    // The icon images the last paint drew (see `iconKeys`).
    std::vector<qint64> paintedIconKeys_;
    std::optional<int> hoveredCell_;
    std::optional<int> pressedCell_;
    bool isAppDropTargeted_ = false;
    // 0 at rest, 1 while a drop is aimed at the capsule: its scale and its halo.
    platform::ui::AnimatedValue<double> targeted_;
    // A launching application's icon rises and falls every quarter second, each move eased; it comes back
    // down when its launch ends or it leaves the page.
    struct Bounce {
        platform::ui::AnimatedValue<double> lift;
        platform::TimerHandle timer;
        bool up = false;
    };
    std::map<std::string, Bounce> bounces_;
    bool heightResizing_ = false;
    platform::TimerHandle frameTimer_;
};

} // namespace wrenfold
