#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "platform/Geometry.h"
#include "stacks/StackPopupArrowModel.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace wrenfold {

// The plate of a grid pop-up with the arrow under it that points at the chip, drawn frosted with a hairline
// and a drop shadow, and the pop-up's content on the plate. The widget is the whole panel: the plate sits
// 40 points inside its top and sides and 48 points above its bottom, where the arrow reaches 8 points down.
// It takes no mouse event outside the plate's content. Main thread only.
class StackPopupBackdrop final : public QWidget {
public:
    static constexpr double kMargin = 40;
    static constexpr double kArrowStrip = 8;
    static constexpr double kCornerRadius = 26;

    StackPopupBackdrop(QWidget* content, ColorScheme scheme, QWidget* parent = nullptr);

    // The plate's outline for a plate of `plateSize` whose arrow tip wants to stand `arrowCenterX` from the
    // plate's left edge; y grows downwards from the plate's top left corner.
    static QPainterPath shape(platform::Size plateSize, double arrowCenterX);
    // The frosted material that stands in for the system's: the light pop-over, the dark heads-up plate.
    static QColor materialFill(ColorScheme scheme);
    // The panel size a plate needs: its margins and arrow strip included.
    static platform::Size panelSize(platform::Size plateSize);
    // Where the pop-up draws what takes clicks, in the widget's points from its top left: the plate and the
    // box of its arrow. The shadow and the margins around them take none.
    std::vector<platform::Rect> inputArea() const;

    QWidget* content() const { return content_; }
    // The appearance changed while the pop-up is open: plate, hairline and shadow are drawn anew.
    void setScheme(ColorScheme scheme);
    // The content, sized as the plate.
    void setContent(QWidget* content);
    void setPlateSize(platform::Size plateSize);
    platform::Size plateSize() const { return plateSize_; }
    // The arrow's tip relative to the plate's centre (positive: to the right).
    void setArrowOffset(double offset);
    double arrowOffset() const { return arrow_.offsetFromCenter(); }
    // The pop-up's arrow model; a chrome placed on the plate follows its scroll resets.
    StackPopupArrowModel& arrow() { return arrow_; }
    // Draws the whole pop-up, content included, scaled by `scale` about `origin` (widget coordinates): how
    // it grows out of its chip and shrinks back into it. 1 draws it as it is.
    void setGrowth(double scale, QPointF origin);
    double growth() const { return growth_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeContent();
    const QImage& shadow(const QPainterPath& outline, const VuzeShadow& token);

    QPointer<QWidget> content_;
    ColorScheme scheme_;
    platform::Size plateSize_;
    StackPopupArrowModel arrow_;
    double growth_ = 1;
    QImage shadowCache_;
    QPainterPath shadowOutline_;
};

} // namespace wrenfold
