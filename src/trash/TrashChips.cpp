#include "trash/TrashChips.h"

#include "appearance/ThemePainting.h"
#include "platform/ui/SymbolFont.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace wrenfold {

namespace {

constexpr double kTrashSide = 40;
constexpr double kShelfTile = 32.5;
constexpr double kDropGrowth = 1.08;

QColor grey(double white, double alpha = 1) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

// Scales what follows by `factor` about `anchor`.
void scaleAbout(QPainter& painter, QPointF anchor, double factor) {
    painter.translate(anchor);
    painter.scale(factor, factor);
    painter.translate(-anchor);
}

QPointF bottomCentre(const QRectF& slot) {
    return {slot.center().x(), slot.bottom()};
}

// The Trash in the light look on every appearance: a pale can (or the eject symbol) on a white tile.
void paintTrashArt(QPainter& painter, const QRectF& icon, const char* symbol) {
    QPainterPath tile;
    tile.addRoundedRect(
        icon.adjusted(icon.width() * 0.06, icon.height() * 0.06, -icon.width() * 0.06, -icon.height() * 0.06),
        icon.width() * 0.2, icon.width() * 0.2);
    painter.fillPath(tile, grey(0.97, 0.92));
    painter.setPen(QPen(grey(0.55, 0.5), 0.5));
    painter.drawPath(tile);
    const QRectF glyph =
        icon.adjusted(icon.width() * 0.18, icon.height() * 0.18, -icon.width() * 0.18, -icon.height() * 0.18);
    platform::drawSymbol(painter, symbol, glyph, grey(0.38));
}

} // namespace

void paintTrashChip(QPainter& painter, const QRectF& slot, const TrashChipState& state, double scale) {
    const double side = kTrashSide * scale;
    const QRectF icon(slot.center().x() - side / 2, slot.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scaleAbout(painter, bottomCentre(slot), 1 + (kDropGrowth - 1) * state.dropProgress);
    scaleAbout(painter, bottomCentre(slot), state.hoverScale);
    scaleAbout(painter, slot.center(), state.pressScale);
    paintTrashArt(painter, icon, state.showsEject ? "eject.fill" : state.isFull ? "trash.fill" : "trash");
    painter.restore();
}

const QImage& trashFullImage(double points, double displayScale) {
    // Made once per pixel size and kept for the life of the process: only a few sizes are ever asked for.
    static std::map<int, QImage> cache;
    const int pixels = std::max(1, static_cast<int>(std::lround(points * displayScale)));
    auto [found, made] = cache.try_emplace(pixels);
    if (made) {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTrashArt(painter, QRectF(0, 0, pixels, pixels), "trash.fill");
        painter.end();
        image.setDevicePixelRatio(pixels / points);
        found->second = std::move(image);
    }
    return found->second;
}

QPainterPath shelfPocketPath(const QRectF& rect) {
    const auto at = [&rect](double a, double b) {
        return QPointF(rect.left() + a * rect.width(), rect.top() + b * rect.height());
    };
    QPainterPath path;
    path.moveTo(at(0.045, 0.345));
    path.cubicTo(at(0.2, 0.3), at(0.36, 0.345), at(0.52, 0.395));
    path.cubicTo(at(0.68, 0.445), at(0.83, 0.505), at(0.955, 0.455));
    path.lineTo(at(0.955, 0.8));
    path.quadTo(at(0.955, 0.955), at(0.765, 0.955));
    path.lineTo(at(0.235, 0.955));
    path.quadTo(at(0.045, 0.955), at(0.045, 0.8));
    path.closeSubpath();
    return path;
}

void paintShelfTrayArt(QPainter& painter, const QRectF& square, double lift, ColorScheme scheme) {
    const double s = square.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(square, 0.215 * s, 0.215 * s);
    QLinearGradient back(square.topLeft(), square.bottomLeft());
    back.setColorAt(0, grey(0.30 + lift));
    back.setColorAt(1, grey(0.19 + lift));
    painter.fillPath(plate, back);

    // Three sheets, clipped to the plate.
    painter.setClipPath(plate);
    const auto sheet = [&](double width, double height, double degrees, double dx, double dy) {
        painter.save();
        painter.translate(square.center() + QPointF(dx * s, dy * s));
        painter.rotate(degrees);
        const QRectF body(-width * s / 2, -height * s / 2, width * s, height * s);
        QLinearGradient paper(body.topLeft(), body.bottomLeft());
        paper.setColorAt(0, grey(std::min(1.0, 0.99 + lift)));
        paper.setColorAt(1, grey(std::min(1.0, 0.90 + lift)));
        QPainterPath shape;
        shape.addRoundedRect(body, 0.05 * s, 0.05 * s);
        painter.fillPath(shape, paper);
        painter.restore();
    };
    sheet(0.46 * 0.94, 0.56 * 0.94, -7, -0.085, -0.09);
    sheet(0.46 * 0.94, 0.56 * 0.94, 7, 0.085, -0.08);
    sheet(0.46, 0.56, 0, 0, -0.105);
    painter.setClipping(false);

    QLinearGradient pocket(square.topLeft(), QPointF(square.center().x(), square.bottom()));
    pocket.setColorAt(0, grey(0.46 + lift, 0.94));
    pocket.setColorAt(1, grey(0.22 + lift, 0.97));
    painter.fillPath(shelfPocketPath(square), pocket);
    if (scheme == ColorScheme::dark) {
        // The dark plate on the dark strip: the chips' own rim outlines it.
        painter.setPen(QPen(tintColor(VuzeThemeTokens::forColorScheme(scheme).chipPillRimTopTint(0)), 1));
        painter.drawPath(plate);
    }
    painter.restore();
}

void paintShelfChip(QPainter& painter, const QRectF& slot, const ShelfChipState& state, double scale,
                    ColorScheme scheme) {
    const double t = kShelfTile * scale;
    const QRectF tile(slot.center().x() - t / 2, slot.center().y() - t / 2, t, t);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scaleAbout(painter, bottomCentre(slot), state.hoverScale);
    if (state.dropProgress > 0) {
        // The drop glow: a 3-point halo in the theme's tint, fading in with the drop look.
        const auto& theme = VuzeThemeTokens::forColorScheme(scheme);
        QColor glowColor = tintColor(theme.shelfDropGlow);
        glowColor.setAlphaF(glowColor.alphaF() * float(state.dropProgress));
        QPainterPath glow;
        glow.addRoundedRect(tile.adjusted(-3, -3, 3, 3), 0.215 * t + 3, 0.215 * t + 3);
        painter.fillPath(glow, glowColor);
    }
    if (state.tileStyle == VuzeShelfTileStyle::tray) {
        paintShelfTrayArt(painter, tile, 0.08 * state.dropProgress, scheme);
    } else {
        QPainterPath shape;
        shape.addRoundedRect(tile, 0.215 * t, 0.215 * t);
        painter.fillPath(shape, shelfTileGradient(state.tileStyle, state.dropProgress >= 0.5, tile));
        const QColor ink = state.tileStyle == VuzeShelfTileStyle::light
                               ? QColor::fromRgbF(0.26f, 0.28f, 0.32f)
                               : QColor(Qt::white);
        platform::drawSymbol(painter, "tray.fill",
                             QRectF(tile.center().x() - t / 4, tile.center().y() - t / 4, t / 2, t / 2), ink);
    }
    painter.restore();
}

MenuModel trashChipMenu(const std::vector<TrashMenuPlan::Item>& items, std::function<void()> onOpen,
                        std::function<void()> onEmpty) {
    MenuModel menu;
    for (const auto& item : items) {
        if (item.kind == TrashMenuPlan::Item::Kind::open) {
            menu.add(ClosureMenuItem::action("Open Trash", onOpen));
        } else {
            menu.add(ClosureMenuItem::action("Empty Trash…", onEmpty)).isEnabled = item.enabled;
        }
    }
    return menu;
}

MenuModel shelfChipMenu(std::size_t itemCount, std::function<void()> onOpen, std::function<void()> onClear,
                        std::function<void()> onAddFolder) {
    MenuModel menu;
    menu.add(ClosureMenuItem::action("Open Shelf", std::move(onOpen)));
    if (itemCount > 0)
        menu.add(ClosureMenuItem::action("Clear Shelf", std::move(onClear)));
    menu.addSeparator();
    menu.add(ClosureMenuItem::action("Add Folder…", std::move(onAddFolder)));
    return menu;
}

} // namespace wrenfold
