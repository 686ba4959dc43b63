#pragma once

#include "appearance/VuzeThemeTokens.h"

#include <QWidget>

#include <functional>

namespace wrenfold {

class PanelHeightResizePresentation;

// The drawer button in the capsule panel: a square plate of the taskbar's height, centred in the panel's
// 20 pt margin, with the drawer's grid glyph. A press toggles the drawer; files dragged from another
// application over it spring the drawer open.
class DrawerCapsuleView final : public QWidget {
public:
    struct Callbacks {
        std::function<void()> action;
        // A drag from another application entered (true) or left (false) the capsule.
        std::function<void(bool over)> onExternalDragHover;
        // That drag was dropped on the capsule.
        std::function<void()> onDrop;
    };

    DrawerCapsuleView(bool usesLiquidGlass, ColorScheme scheme, Callbacks callbacks,
                      QWidget* parent = nullptr);

    bool usesLiquidGlass() const { return usesLiquidGlass_; }
    // The plate's corner radius for a capsule side: the strip's 16 pt at the standard height, scaled.
    static double cornerRadius(double side) { return side / 54 * 16; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QRectF plateRect() const;

    bool usesLiquidGlass_;
    ColorScheme scheme_;
    Callbacks callbacks_;
    bool pressed_ = false;
};

} // namespace wrenfold
