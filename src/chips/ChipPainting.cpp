#include "chips/ChipPainting.h"

#include "appearance/ThemePainting.h"
#include "chips/ChipLabelMetrics.h"
#include "platform/ui/UiFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <bit>

namespace wrenfold {

namespace {

QColor badgeRed() {
    return QColor::fromRgbF(1.0F, 0.23F, 0.19F);
}

VuzeTint mix(const VuzeTintPair& pair, double p) {
    return {pair.normal.base, pair.normal.opacity + (pair.emphasized.opacity - pair.normal.opacity) * p};
}

void applyMotion(QPainter& painter, const QRectF& slot, const ChipMotion& motion) {
    painter.setTransform(chipMotionTransform(slot, motion), true);
}

// The front-window bar (12 s × 3 s) or the running dot (4 s), 4 s above the slot's bottom.
void paintRunningMark(QPainter& painter, const QRectF& slot, bool bar, double s, const VuzeTint& tint) {
    const QSizeF size = bar ? QSizeF(12 * s, 3 * s) : QSizeF(4 * s, 4 * s);
    const QRectF mark(slot.center().x() - size.width() / 2, slot.bottom() - 4 * s - size.height(),
                      size.width(), size.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(tintColor(tint));
    painter.drawRoundedRect(mark, size.height() / 2, size.height() / 2);
}

// Paints `render` within `bounds` through the style's surface cache when it has one.
void paintSurface(QPainter& painter, const QRectF& bounds, const ChipPaintStyle& style,
                  const ChipSurfaceCache::Content& content, SurfacePainter render) {
    if (style.surfaces) {
        style.surfaces->draw(painter, bounds, &style.theme, content, render);
    } else {
        render(painter, bounds);
    }
}

enum SurfaceKind : std::uint64_t { pillSurface = 1, tileSurface, iconSurface, rimSurface };

} // namespace

void scaleAbout(QTransform& transform, QPointF anchor, double factor) {
    transform.translate(anchor.x(), anchor.y());
    transform.scale(factor, factor);
    transform.translate(-anchor.x(), -anchor.y());
}

QTransform chipMotionTransform(const QRectF& slot, const ChipMotion& motion) {
    QTransform transform;
    scaleAbout(transform, QPointF(slot.center().x(), slot.bottom()), motion.hoverScale);
    scaleAbout(transform, slot.center(), motion.pressScale);
    return transform;
}

const QStaticText& ChipLabelCache::label(const std::string& title, bool truncated, double scale) {
    if (const auto found = labels_.find(std::forward_as_tuple(title, truncated, scale));
        found != labels_.end()) {
        return found->second;
    }
    if (labels_.size() >= kCapacity) {
        labels_.clear();
    }
    const QFont& font = this->font(scale);
    const QString text = QString::fromStdString(title);
    QStaticText label(truncated ? QFontMetricsF(font).elidedText(text, Qt::ElideRight,
                                                                 WindowChipPresentation::kLabelCap * scale)
                                : text);
    label.setTextFormat(Qt::PlainText);
    label.prepare(QTransform(), font);
    return labels_.emplace(std::tuple(title, truncated, scale), std::move(label)).first->second;
}

const QFont& ChipLabelCache::font(double scale) {
    if (!font_ || font_->first != scale)
        font_.emplace(scale, chipLabelFont(scale));
    return font_->second;
}

void paintChipIcon(QPainter& painter, const QRectF& square, const std::string& key,
                   const ChipPaintStyle& style) {
    const double radius = square.width() / 4;
    const QImage icon = style.icons ? style.icons(key, square.width()) : QImage();
    const QColor tile = tintColor(style.theme.runningDot);
    const ChipSurfaceCache::Content content =
        icon.isNull()
            ? ChipSurfaceCache::Content{tileSurface, tile.rgba64(), 0, std::bit_cast<std::uint64_t>(radius)}
            : ChipSurfaceCache::Content{iconSurface, std::uint64_t(icon.cacheKey()), 0,
                                        std::bit_cast<std::uint64_t>(radius)};
    paintSurface(painter, square, style, content, [&](QPainter& target) {
        target.save();
        target.setPen(Qt::NoPen);
        if (icon.isNull()) {
            target.setBrush(tile);
            target.drawRoundedRect(square, radius, radius);
        } else {
            QPainterPath clip;
            clip.addRoundedRect(square, radius, radius);
            target.setClipPath(clip, Qt::IntersectClip);
            target.setRenderHint(QPainter::SmoothPixmapTransform);
            target.drawImage(square, icon);
        }
        target.restore();
    });
}

void paintChipBadge(QPainter& painter, QPointF topTrailing, const std::string& text, double scale) {
    const QFont font = platform::ui::UiFont::font(10 * scale, QFont::Bold);
    const QString label = QString::fromStdString(text);
    const double width = std::max(QFontMetricsF(font).horizontalAdvance(label) + 10 * scale, 16 * scale);
    const double height = 16 * scale;
    // Aligned to the icon's top trailing corner, then moved down by 5 s.
    const QRectF pill(topTrailing.x() - width, topTrailing.y() + 5 * scale, width, height);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeRed());
    painter.drawRoundedRect(pill, height / 2, height / 2);
    painter.setPen(QPen(QColor(0, 0, 0, 64), 0.5));
    painter.setBrush(Qt::NoBrush);
    const QRectF rim = pill.adjusted(0.25, 0.25, -0.25, -0.25);
    painter.drawRoundedRect(rim, rim.height() / 2, rim.height() / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, label);
    painter.restore();
}

void paintWindowChip(QPainter& painter, const QRectF& slot, const WindowChipPresentation& chip,
                     const ChipMotion& motion, const ChipPaintStyle& style) {
    const double s = chip.scale;
    const std::string iconKey = chip.item->bundleIdentifier.value_or(chip.item->appID);
    painter.save();
    applyMotion(painter, slot, motion);
    if (!chip.labelled) {
        const QRectF icon(slot.center().x() - 20 * s, slot.center().y() - 20 * s, 40 * s, 40 * s);
        paintChipIcon(painter, icon, iconKey, style);
        if (chip.showRunningDot) {
            paintRunningMark(painter, slot, chip.isFrontWindow, s, style.theme.runningDot);
        }
        if (chip.badgeText) {
            paintChipBadge(painter, icon.topRight(), *chip.badgeText, s);
        }
        painter.restore();
        return;
    }
    const double labelBox = motion.labelBoxWidth.value_or(chip.labelBoxWidth);
    const double p = std::clamp(motion.hoverProgress, 0.0, 1.0);
    const QRectF pill(slot.left() + 4 * s, slot.center().y() - 17 * s, slot.width() - 8 * s, 34 * s);
    const double radius = 10 * s;
    const QColor fill = tintColor(mix(style.pillFill, p));
    const auto renderFill = [&](QPainter& target, const QRectF& bounds) {
        target.setPen(Qt::NoPen);
        target.setBrush(fill);
        target.drawRoundedRect(bounds, radius, radius);
    };
    // The half-point rim along the pill's edge, filled as a ring: stroking it was most of a chip's paint.
    const auto renderRim = [&](QPainter& target, const QRectF& bounds) {
        const QRectF rim = bounds.adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath ring;
        ring.addRoundedRect(bounds, radius, radius);
        ring.addRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
        target.fillPath(ring, chipPillRimGradient(style.theme, rim, p));
    };
    const auto renderPill = [&](QPainter& target, const QRectF& bounds) {
        renderFill(target, bounds);
        renderRim(target, bounds);
    };
    const ChipSurfaceCache::Content pillContent{pillSurface, fill.rgba64(), std::bit_cast<std::uint64_t>(p),
                                                std::bit_cast<std::uint64_t>(radius)};
    if (style.surfaces && painter.opacity() < 1) {
        // A chip coming or going: its fill and its rim each take the frame's opacity, the rim from an image
        // of its own rendered opaque. Drawn directly, its gradient would leave Qt a colour table for every
        // opacity the fade passes through.
        renderFill(painter, pill);
        style.surfaces->drawOneFill(
            painter, pill, &style.theme,
            {rimSurface, 0, std::bit_cast<std::uint64_t>(p), std::bit_cast<std::uint64_t>(radius)},
            renderRim);
    } else if (style.surfaces && motion.labelBoxWidth) {
        // While the label box moves, the pill stretches from the image it comes to rest as.
        const QRectF rest = pill.adjusted(0, 0, chip.labelBoxWidth - labelBox, 0);
        style.surfaces->drawStretched(painter, pill, rest, radius, &style.theme, pillContent, renderPill);
    } else {
        paintSurface(painter, pill, style, pillContent, renderPill);
    }

    const QRectF icon(pill.left() + 10 * s, pill.center().y() - 11 * s, 22 * s, 22 * s);
    paintChipIcon(painter, icon, iconKey, style);
    if (chip.badgeText) {
        paintChipBadge(painter, icon.topRight(), *chip.badgeText, 0.8 * s);
    }
    // The label box clips the text while it grows or shrinks; a truncated label ends in an ellipsis.
    const QRectF box(icon.right() + 6 * s, pill.top(), labelBox, pill.height());
    ChipLabelCache ownLabels;
    const QStaticText& label =
        (style.labels ? *style.labels : ownLabels).label(chip.labelTitle, chip.labelTruncated, s);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(style.labels ? style.labels->font(s) : chipLabelFont(s));
    painter.setPen(tintColor(chip.labelIsActive ? style.theme.labelActive : style.labelInactive));
    // Vertically centred in the box, from its leading edge.
    painter.drawStaticText(QPointF(box.left(), box.center().y() - label.size().height() / 2), label);
    painter.restore();
    if (chip.isFrontWindow) {
        paintRunningMark(painter, slot, true, s, style.theme.runningDot);
    }
    painter.restore();
}

void paintLauncherChip(QPainter& painter, const QRectF& slot, const std::string& bundleID, bool isRunning,
                       const std::optional<std::string>& badgeText, double scale, const ChipMotion& motion,
                       const ChipPaintStyle& style) {
    const double s = scale;
    painter.save();
    applyMotion(painter, slot, motion);
    const QRectF icon(slot.center().x() - 20 * s, slot.center().y() - 20 * s, 40 * s, 40 * s);
    paintChipIcon(painter, icon, bundleID, style);
    if (isRunning) {
        paintRunningMark(painter, slot, false, s, style.theme.runningDot);
    }
    if (badgeText) {
        paintChipBadge(painter, icon.topRight(), *badgeText, s);
    }
    painter.restore();
}

} // namespace wrenfold
