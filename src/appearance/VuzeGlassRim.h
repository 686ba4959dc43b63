#pragma once

#include "appearance/VuzeLiquidGlassConfiguration.h"

#include <QWidget>

namespace wrenfold {

// The light rim laid over framework-drawn glass: an outer and an inner line, shown at full strength near
// the top-leading and bottom-trailing corners, dimmer along the edges and cut near the other two corners.
class VuzeGlassRim final : public QWidget {
public:
    VuzeGlassRim(double cornerRadius, const VuzeLiquidGlassConfiguration& configuration,
                 QWidget* parent = nullptr);

    // How far the corner gradients reach into the plate.
    static double cornerGradientRadius(double cornerRadius,
                                       const VuzeLiquidGlassConfiguration& configuration) {
        return cornerRadius * configuration.borderCornerSpread;
    }

    double cornerRadius() const { return cornerRadius_; }
    // The strip's height changed, and with it the plate's corners.
    void setCornerRadius(double cornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double cornerRadius_;
    VuzeLiquidGlassConfiguration configuration_;
};

} // namespace wrenfold
