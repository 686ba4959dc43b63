#pragma once

#include "appearance/VuzeLiquidGlassConfiguration.h"

#include <QImage>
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
    // Draws the whole rim at the widget's size into rim_.
    void renderRim(double scale);

    double cornerRadius_;
    VuzeLiquidGlassConfiguration configuration_;
    // The rim as last drawn, for the size it was drawn at; repainted parts copy from it.
    QImage rim_;
    QSize rimSize_;
};

} // namespace wrenfold
