#pragma once

#include "appearance/VuzeThemeTokens.h"

#include <QWidget>

#include <functional>

namespace wrenfold {

class PanelHeightResizePresentation;

// The drawer button in the capsule panel: a square plate of the taskbar's height, centred in the panel's
// 20 pt margin, with the drawer's grid glyph. A press toggles the drawer.
class DrawerCapsuleView final : public QWidget {
public:
    DrawerCapsuleView(bool usesLiquidGlass, ColorScheme scheme, std::function<void()> action,
                      QWidget* parent = nullptr);

    bool usesLiquidGlass() const { return usesLiquidGlass_; }
    // The plate's corner radius for a capsule side: the strip's 16 pt at the standard height, scaled.
    static double cornerRadius(double side) { return side / 54 * 16; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF plateRect() const;

    bool usesLiquidGlass_;
    ColorScheme scheme_;
    std::function<void()> action_;
    bool pressed_ = false;
};

} // namespace wrenfold
