#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "panels/UnsmoothedLabel.h"
#include "panels/WindowTitleTooltipShape.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace wrenfold {

// The title bubble: the title on the theme's tooltip plate, a capsule with a short tail pointing down at the
// chip, with its rim, inside an 8 pt margin. Its size hint is the bubble plus that margin; the
// bubble stands on the bottom margin, so the tail's tip is 8 pt above the widget's bottom edge. In the dark
// theme the title is drawn without font smoothing.
class WindowTitleTooltipView final : public QWidget {
public:
    static constexpr double kMargin = 8;
    // Between the chip's top edge and the tail's tip.
    static constexpr double kTipGap = 6.5;

    WindowTitleTooltipView(ColorScheme scheme, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    // The appearance changed while the bubble exists: it draws in the new scheme from now on.
    void setColorScheme(ColorScheme scheme);
    ColorScheme colorScheme() const { return scheme_; }
    // The unsmoothed label that draws the title; none where the theme draws it smoothed.
    const std::optional<UnsmoothedLabel>& unsmoothedLabel() const { return unsmoothed_; }
    QSize sizeHint() const override;
    // The bubble's outline, tail included, in the widget's space.
    QRectF bubbleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const VuzeThemeTokens& theme() const;

    ColorScheme scheme_;
    QString title_;
    QSizeF titleSize_;
    std::optional<UnsmoothedLabel> unsmoothed_;
};

} // namespace wrenfold
