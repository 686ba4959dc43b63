#pragma once

#include "appearance/VuzeGlassBackdrop.h"

#include <QWidget>

#include <functional>
#include <string>

namespace wrenfold {

class AppearanceOverrides;
struct GlassLook;

// The strip's bottom layer: the backdrop its theme and the token overrides choose, laid out 2 points beyond
// its frame and clipped to the rounded frame, except for the system glass view, which is shown as it is.
// Each time it comes on screen it prints the "[glass]" and "[panel]" reports.
class VuzePanelBackdrop final : public QWidget {
public:
    struct Context {
        const AppearanceOverrides& overrides;
        const GlassLook& look;
        std::function<void(const std::string&)> printLine;
    };

    VuzePanelBackdrop(Context context, QWidget* parent = nullptr);

    void configure(const VuzeThemeTokens& theme, ColorScheme scheme, double cornerRadius,
                   bool usesLiquidGlass, bool matchesVuzeRefraction);

    // The backdrop built from a theme and the overrides.
    static VuzeGlassBackdrop makeBackdrop(const VuzeThemeTokens& theme, const AppearanceOverrides& overrides,
                                          double cornerRadius, bool usesLiquidGlass,
                                          bool matchesVuzeRefraction);
    const VuzeGlassBackdrop& backdrop() const { return backdrop_; }
    VuzeGlassBackdrop::Body body() const;
    // Padded by −2 and clipped, unless the system glass view shows.
    bool isPaddedAndClipped() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor materialColour(const VuzeGlassBackdrop::Body& shown) const;
    // Whether `area` stays clear of the rounded corners, where the frame's clip takes each pixel whole.
    bool isBetweenTheCorners(const QRect& area) const;

    Context context_;
    VuzeGlassBackdrop backdrop_;
    ColorScheme scheme_ = ColorScheme::light;
};

} // namespace wrenfold
