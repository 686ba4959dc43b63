#pragma once

#include "appearance/VuzeLiquidGlassConfiguration.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstddef>
#include <vector>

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
    // The bytes of pixels kept between paints.
    std::size_t keptBytes() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A drawn run of the rim: where it lies in device pixels, and its pixels.
    struct Piece {
        QRect area;
        QImage pixels;
    };

    // Draws the whole rim at the widget's size and keeps the runs of it that show.
    void renderRim(double scale);

    double cornerRadius_;
    VuzeLiquidGlassConfiguration configuration_;
    // The rim as last drawn, for the size and scale it was drawn at; repainted parts copy from it. Only the
    // runs near the edges hold anything, so only they are kept: about a quarter of the plate's pixels.
    std::vector<Piece> rim_;
    bool rimKept_ = false;
    QSize rimSize_;
    double rimScale_ = 0;
};

} // namespace wrenfold
