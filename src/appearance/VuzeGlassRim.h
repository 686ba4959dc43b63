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
    // How many times the rim was drawn whole.
    int wholeDrawings() const { return wholeDrawings_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A drawn run of the rim: where it lies in device pixels, and its pixels.
    struct Piece {
        QRect area;
        QImage pixels;
    };

    // Draws the rim at the widget's size from device column `from` on, keeping the runs of the kept rim
    // before it, and keeps the runs of it that show.
    void renderRim(double scale, int from);
    // The device columns at the leading end that the kept rim draws as a new drawing at the widget's size
    // would: where only the width changed (a panel moving to a new width), the columns short of the trailing
    // corners in the narrower of the two; none where the corners would meet or the rim changed otherwise.
    int keptColumns(double scale) const;

    double cornerRadius_;
    VuzeLiquidGlassConfiguration configuration_;
    // The rim as last drawn, for the size and scale it was drawn at; repainted parts copy from it. Only the
    // runs near the edges hold anything, so only they are kept: about a quarter of the plate's pixels.
    std::vector<Piece> rim_;
    bool rimKept_ = false;
    QSize rimSize_;
    double rimScale_ = 0;
    int wholeDrawings_ = 0;
};

} // namespace wrenfold
