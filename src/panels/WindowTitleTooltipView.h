#pragma once

#include "appearance/VuzeThemeTokens.h"

#include <QString>
#include <QWidget>

namespace wrenfold {

// The tooltip bubble: the title on the theme's tooltip plate, inside an 8 pt margin. Its size hint is the
// bubble plus that margin.
class WindowTitleTooltipView final : public QWidget {
public:
    static constexpr double kMargin = 8;
    // Between the chip's top edge and the bubble.
    static constexpr double kTipGap = 6.5;

    WindowTitleTooltipView(ColorScheme scheme, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorScheme scheme_;
    QString title_;
};

} // namespace wrenfold
