#include "appearance/VuzeTaskbarLiquidGlassBackgroundView.h"

#include "appearance/MaterialFill.h"
#include "appearance/ThemePainting.h"

#include <QPainter>
#include <QPainterPath>

namespace wrenfold {

namespace {

// The live backdrop keeps the window's backdrop sampled while staying all but invisible.
constexpr double kLiveBackdropAlpha = 3.0 / 255;

QColor materialColour(VuzePanelMaterial material, ColorScheme scheme, double alpha) {
    const MaterialFill fill = MaterialFill::of(material, scheme);
    return rgbColor(fill.colour, fill.opacity * alpha);
}

} // namespace

VuzeTaskbarLiquidGlassBackgroundView::VuzeTaskbarLiquidGlassBackgroundView(
    const QRect& frame, const VuzeLiquidGlassConfiguration& configuration, double cornerRadius,
    ColorScheme scheme, QWidget* parent)
    : QWidget(parent), configuration_(configuration), plateCornerRadius_(cornerRadius), scheme_(scheme) {
    setGeometry(frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    restyle();
}

void VuzeTaskbarLiquidGlassBackgroundView::applyConfiguration(
    const VuzeLiquidGlassConfiguration& configuration, double cornerRadius) {
    if (cornerRadius == plateCornerRadius_ && configuration == configuration_) {
        return;
    }
    configuration_ = configuration;
    plateCornerRadius_ = cornerRadius;
    restyle();
}

void VuzeTaskbarLiquidGlassBackgroundView::setColorScheme(ColorScheme scheme) {
    scheme_ = scheme;
    recolourDimming();
}

void VuzeTaskbarLiquidGlassBackgroundView::restyle() {
    ++restyleCount_;
    liveBackdrop_ = {materialColour(VuzePanelMaterial::underWindowBackground, scheme_, kLiveBackdropAlpha),
                     false};
    const double materialAlpha = configuration_.backgroundMaterialOpacity;
    material_ = {materialColour(VuzePanelMaterial::menu, scheme_, materialAlpha), materialAlpha <= 0};
    dimming_.hidden = configuration_.dimmingOpacity <= 0;
    plate_ = rgbColor({0, 0, 0}, configuration_.backgroundPlateOpacity);
    recolourDimming();
}

void VuzeTaskbarLiquidGlassBackgroundView::recolourDimming() {
    const VuzeTintBase base = scheme_ == ColorScheme::dark ? VuzeTintBase::black : VuzeTintBase::white;
    dimming_.colour = tintColor({base, configuration_.dimmingOpacity});
    update();
}

void VuzeTaskbarLiquidGlassBackgroundView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), plateCornerRadius_, plateCornerRadius_);
    painter.fillPath(outline, plate_);
    for (const Layer* layer : {&liveBackdrop_, &material_, &dimming_}) {
        if (!layer->hidden) {
            painter.fillPath(outline, layer->colour);
        }
    }
}

} // namespace wrenfold
