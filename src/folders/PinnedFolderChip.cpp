#include "folders/PinnedFolderChip.h"

#include "folders/FolderOptionsMenu.h"
#include "platform/DesktopRoles.h"

#include "appearance/ThemePainting.h"
#include "chips/ClosureMenuItem.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cctype>

namespace wrenfold {

namespace {

constexpr double kDarkened = 0.476;

// Size factor and downward offset (fractions of the icon side) of the front, middle and back layers.
struct PileSlot {
    double size;
    double offsetY;
};
constexpr std::array<PileSlot, 3> kPile{{{0.925, 0.05}, {0.85, -0.04}, {0.74, -0.13}}};

void drawImageFitted(QPainter& painter, const QImage& image, const QRectF& square) {
    if (image.isNull())
        return;
    QSizeF size = image.size();
    size.scale(square.size(), Qt::KeepAspectRatio);
    const QRectF target(square.center().x() - size.width() / 2, square.center().y() - size.height() / 2,
                        size.width(), size.height());
    painter.drawImage(target, image);
}

} // namespace

bool PinnedFolderChip::looksPressed() const {
    return (isPressed && !pressSawPopup) || openStyle == FolderChipOpenStyle::opening;
}

void PinnedFolderChip::pressChanged(bool pressed) {
    isPressed = pressed;
    if (pressed)
        pressSawPopup = false;
}

void PinnedFolderChip::openStyleChanged(std::optional<FolderChipOpenStyle> style) {
    openStyle = style;
    if (isPressed && style != FolderChipOpenStyle::opening)
        pressSawPopup = true;
}

PinnedFolderChip::Look PinnedFolderChip::look() const {
    Look look;
    const double s = 40 * scale;
    look.chipFrame = QRectF(0, 0, 40 * scale, 54 * scale);
    look.iconSquare = QRectF(0, look.chipFrame.height() - s, s, s);
    look.isMissing = cover && cover->isMissing;

    const bool hasPile = displayMode == FolderDisplayMode::stack && cover && !cover->layers.empty();
    if (openStyle == FolderChipOpenStyle::pileArrow && !pileArrow.isNull())
        look.content = Content::pileArrow;
    else if (openStyle == FolderChipOpenStyle::landing)
        look.content = Content::nothing;
    else
        look.content = hasPile ? Content::pile : Content::folderIcon;

    if (look.content == Content::pile) {
        const std::size_t count = std::min<std::size_t>(kPile.size(), cover->layers.size());
        for (std::size_t i = count; i-- > 0;) {
            const double side = kPile[i].size * s;
            const QPointF center = look.iconSquare.center() + QPointF(0, kPile[i].offsetY * s);
            look.layers.push_back(
                {QRectF(center.x() - side / 2, center.y() - side / 2, side, side), &cover->layers[i]});
        }
    }

    look.brightness = openStyle == FolderChipOpenStyle::dimmedOnly || looksPressed() ? kDarkened : 1;
    const double d = 32.5 * scale;
    look.ring = QRectF(look.iconSquare.center().x() - d / 2, look.iconSquare.center().y() - d / 2, d, d);
    look.ringRadius = 0.215 * d;
    look.ringOpacity = isDropTarget ? 1 : 0;
    look.dropScale = isDropTarget ? 1.08 : 1;
    look.hoverScale = hoverStyle == HoverStyle::quiet && isHovered ? 1.1 : 1;
    return look;
}

void PinnedFolderChip::paint(QPainter& painter, const QRectF& frame) const {
    const Look look = this->look();
    const auto& theme = VuzeThemeTokens::forColorScheme(colorScheme);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The chip sits centred at the bottom of its slot and grows from its bottom centre.
    painter.translate(frame.center().x() - look.chipFrame.width() / 2,
                      frame.bottom() - look.chipFrame.height());
    const QPointF bottomCenter(look.chipFrame.center().x(), look.chipFrame.bottom());
    painter.translate(bottomCenter);
    painter.scale(look.hoverScale, look.hoverScale);
    painter.translate(-bottomCenter);
    const QPointF iconCenter = look.iconSquare.center();
    painter.translate(iconCenter);
    painter.scale(look.dropScale, look.dropScale);
    painter.translate(-iconCenter);

    // The icon square goes through a layer so that darkening multiplies only what it shows.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    QImage square(
        (look.iconSquare.size() * ratio * look.dropScale * look.hoverScale).toSize().expandedTo({1, 1}),
        QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter content(&square);
        content.setRenderHint(QPainter::Antialiasing);
        content.setRenderHint(QPainter::SmoothPixmapTransform);
        content.scale(square.width() / look.iconSquare.width(), square.height() / look.iconSquare.height());
        content.translate(-look.iconSquare.topLeft());
        switch (look.content) {
        case Content::pileArrow:
            drawImageFitted(content, pileArrow, look.iconSquare);
            break;
        case Content::nothing:
            break;
        case Content::folderIcon:
            drawImageFitted(content, folderIcon, look.iconSquare);
            break;
        case Content::pile:
            for (const auto& layer : look.layers) {
                if (!layer.layer->isThumbnail) {
                    drawImageFitted(content, layer.layer->image, layer.frame);
                    continue;
                }
                const double b = layer.frame.width();
                const double inner = 0.87 * b;
                const QRectF box(layer.frame.center().x() - inner / 2, layer.frame.center().y() - inner / 2,
                                 inner, inner);
                QPainterPath clip;
                clip.addRoundedRect(box, 0.05 * b, 0.05 * b);
                content.save();
                content.setClipPath(clip);
                drawImageFitted(content, layer.layer->image, box);
                content.restore();
                content.setPen(QPen(tintColor(theme.folderThumbHairline), 0.5));
                content.setBrush(Qt::NoBrush);
                content.drawRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), 0.05 * b, 0.05 * b);
            }
            break;
        }
        if (look.isMissing) {
            // A folder that is gone: its icon faded under a question mark.
            content.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            content.fillRect(look.iconSquare, QColor(0, 0, 0, 110));
            content.setCompositionMode(QPainter::CompositionMode_SourceOver);
            const double r = 0.2 * look.iconSquare.width();
            const QRectF badge(look.iconSquare.right() - 2 * r, look.iconSquare.bottom() - 2 * r, 2 * r,
                               2 * r);
            content.setPen(Qt::NoPen);
            content.setBrush(QColor(0xd9, 0x3b, 0x30));
            content.drawEllipse(badge);
            content.setPen(QPen(Qt::white, 0.09 * badge.width(), Qt::SolidLine, Qt::RoundCap));
            content.drawLine(QPointF(badge.center().x(), badge.top() + 0.25 * badge.height()),
                             QPointF(badge.center().x(), badge.top() + 0.58 * badge.height()));
            content.drawPoint(QPointF(badge.center().x(), badge.top() + 0.76 * badge.height()));
        }
        if (look.brightness < 1) {
            // Multiplying by a grey keeps the square's transparency: black over it, only where it has alpha.
            content.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            content.fillRect(look.iconSquare,
                             QColor::fromRgbF(0, 0, 0, static_cast<float>(1 - look.brightness)));
        }
    }
    painter.drawImage(look.iconSquare, square);

    if (look.ringOpacity > 0) {
        QColor ring = tintColor(theme.folderDropRing);
        ring.setAlphaF(static_cast<float>(ring.alphaF() * look.ringOpacity));
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(look.ring.adjusted(0.75, 0.75, -0.75, -0.75), look.ringRadius,
                                look.ringRadius);
    }
    painter.restore();
}

MenuModel PinnedFolderChip::makeMenu(const Actions& actions) const {
    MenuModel menu;
    // An action nobody can carry out here is shown disabled rather than left out, so the menu keeps its
    // shape.
    const auto add = [&menu](std::string title, std::function<void()> handler) {
        const bool enabled = static_cast<bool>(handler);
        menu.add(ClosureMenuItem::action(std::move(title), std::move(handler))).isEnabled = enabled;
    };
    add("Preview Contents", actions.onPreview);
    add(platform::withFileManagerName("Open in %1"), actions.onOpenInFinder);
    menu.addSeparator();
    FolderOptionsMenu{sortOrder,
                      displayMode,
                      viewMode,
                      actions.onSetSortOrder,
                      actions.onSetDisplayMode,
                      actions.onSetViewMode}
        .appendTo(menu);
    menu.addSeparator();
    add("Add Folder…", actions.onAddFolder);
    add("Remove from Taskbar", actions.onRemove);
    return menu;
}

} // namespace wrenfold
