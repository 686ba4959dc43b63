#pragma once

#include "appearance/VuzeLiquidGlassConfiguration.h"
#include "appearance/VuzeThemeTokens.h"

#include <QColor>
#include <QWidget>

namespace wrenfold {

// The content of the glass background panel that sits right below the strip panel: inside one rounded
// outline, an almost invisible backdrop layer, an optional material layer and an optional dimming layer that
// is black in the dark scheme and white otherwise. It never takes the pointer.
class VuzeTaskbarLiquidGlassBackgroundView final : public QWidget {
public:
    // One painted layer, back to front.
    struct Layer {
        QColor colour;
        bool hidden = false;
        bool operator==(const Layer&) const = default;
    };

    VuzeTaskbarLiquidGlassBackgroundView(const QRect& frame,
                                         const VuzeLiquidGlassConfiguration& configuration,
                                         double cornerRadius, ColorScheme scheme, QWidget* parent = nullptr);

    // Restyles; nothing happens when both equal the values last applied.
    void applyConfiguration(const VuzeLiquidGlassConfiguration& configuration, double cornerRadius);
    // The effective appearance changed: only the dimming layer follows it.
    void setColorScheme(ColorScheme scheme);

    const VuzeLiquidGlassConfiguration& configuration() const { return configuration_; }
    double plateCornerRadius() const { return plateCornerRadius_; }
    const Layer& liveBackdropLayer() const { return liveBackdrop_; }
    const Layer& materialLayer() const { return material_; }
    const Layer& dimmingLayer() const { return dimming_; }
    QColor plateColour() const { return plate_; }
    int restyleCount() const { return restyleCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void recolourDimming();

    VuzeLiquidGlassConfiguration configuration_;
    double plateCornerRadius_ = 0;
    ColorScheme scheme_;
    QColor plate_;
    Layer liveBackdrop_;
    Layer material_;
    Layer dimming_;
    int restyleCount_ = 0;
};

} // namespace wrenfold
