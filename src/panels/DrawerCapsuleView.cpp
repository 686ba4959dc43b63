#include "panels/DrawerCapsuleView.h"

#include "appearance/ThemePainting.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace wrenfold {
namespace {

constexpr double kPanelPadding = 20;

} // namespace

DrawerCapsuleView::DrawerCapsuleView(bool usesLiquidGlass, ColorScheme scheme, Callbacks callbacks,
                                     QWidget* parent)
    : QWidget(parent), usesLiquidGlass_(usesLiquidGlass), scheme_(scheme), callbacks_(std::move(callbacks)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);
}

QRectF DrawerCapsuleView::plateRect() const {
    return QRectF(rect()).adjusted(kPanelPadding, kPanelPadding, -kPanelPadding, -kPanelPadding);
}

void DrawerCapsuleView::paintEvent(QPaintEvent*) {
    const QRectF plate = plateRect();
    if (plate.isEmpty())
        return;
    const VuzeThemeTokens& theme = VuzeThemeTokens::forColorScheme(scheme_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = cornerRadius(plate.height());
    QPainterPath outline;
    outline.addRoundedRect(plate, radius, radius);
    // The plate: the light or dark glass fill the strip's band uses, darker while pressed.
    const bool dark = scheme_ == ColorScheme::dark;
    QColor fill = dark ? QColor(40, 40, 44, 200) : QColor(246, 246, 248, 200);
    if (pressed_)
        fill = fill.darker(115);
    painter.fillPath(outline, fill);
    painter.setPen(QPen(QBrush(panelRimGradient(theme, plate)), theme.panelRimLineWidth));
    painter.drawPath(outline);

    // The glyph: a 3 × 3 grid of rounded dots, 40 % of the plate, tinted like text.
    const double glyph = plate.height() * 0.4;
    const double dot = glyph / 4;
    const double step = (glyph - dot) / 2;
    const QPointF origin(plate.center().x() - glyph / 2, plate.center().y() - glyph / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tintColor(theme.capsuleGlyph));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRoundedRect(QRectF(origin.x() + column * step, origin.y() + row * step, dot, dot),
                                    dot / 3, dot / 3);
}

void DrawerCapsuleView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !plateRect().contains(event->position()))
        return;
    pressed_ = true;
    update();
}

void DrawerCapsuleView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    update();
    if (plateRect().contains(event->position()) && callbacks_.action)
        callbacks_.action();
}

void DrawerCapsuleView::dragEnterEvent(QDragEnterEvent* event) {
    // Files from another application; the program's own chip drags have their own spring loading.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    if (callbacks_.onExternalDragHover)
        callbacks_.onExternalDragHover(true);
}

void DrawerCapsuleView::dragLeaveEvent(QDragLeaveEvent*) {
    if (callbacks_.onExternalDragHover)
        callbacks_.onExternalDragHover(false);
}

void DrawerCapsuleView::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    if (callbacks_.onDrop)
        callbacks_.onDrop();
}

} // namespace wrenfold
