#pragma once

#include "appearance/VuzeThemeTokens.h"

#include <QWidget>

namespace wrenfold {

// The drawer panel's content until the drawer's own grid is hosted: the plate inside the panel's 40 pt margin
// with its arrow pointing down at the capsule, offset from the plate's centre as the unit says.
class DrawerPlateView final : public QWidget {
public:
    explicit DrawerPlateView(ColorScheme scheme, QWidget* parent = nullptr);

    void setArrowOffset(double offsetFromCenter);
    double arrowOffset() const { return arrowOffset_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorScheme scheme_;
    double arrowOffset_ = 0;
};

} // namespace wrenfold
