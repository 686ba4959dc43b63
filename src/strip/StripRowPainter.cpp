#include "strip/StripRowPainter.h"

#include "appearance/ThemePainting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace wrenfold {

namespace {

// How a chip comes and goes: shifted from its slot, scaled about its centre and about its landing point
// (half its width, 0.8 of its height).
QTransform transitionTransform(const QRectF& slot, const ChipMotion& motion) {
    QTransform transform = QTransform::fromTranslate(motion.offsetX, motion.offsetY);
    scaleAbout(transform, slot.center(), motion.transitionScale);
    scaleAbout(transform, QPointF(slot.center().x(), slot.top() + slot.height() * 0.8009259259259259),
               motion.landingScale);
    return transform;
}

// The offset rounded to whole device pixels along the painter's axes: a chip sliding or bouncing keeps the
// sub-pixel place of its slot, so its pill and icon are drawn from the images kept while it stood still
// rather than rasterised anew every frame. At rest (no offset) nothing moves.
void snapOffsetToDevicePixels(const QPainter& painter, ChipMotion& motion) {
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) {
        return;
    }
    motion.offsetX = std::round(motion.offsetX * device.m11()) / device.m11();
    motion.offsetY = std::round(motion.offsetY * device.m22()) / device.m22();
}

// A chip in its slot, unless nothing of it reaches into `visible` and the area drawn again: a scrolled
// row's chips out of view, and the still chips beside the moving ones, cost nothing.
void paintChip(QPainter& painter, const QRectF& slot, const StripChip& chip, const StripRowPaint& row,
               const QRectF& visible) {
    ChipMotion motion = row.motion(chip);
    snapOffsetToDevicePixels(painter, motion);
    const QRectF reach = stripChipReach(slot, motion);
    if (!reach.intersects(visible) || (row.area && !row.area->intersects(reach.toAlignedRect()))) {
        return;
    }
    painter.save();
    painter.setOpacity(painter.opacity() * motion.opacity);
    painter.setTransform(transitionTransform(slot, motion), true);
    paintStripChip(painter, slot, chip, row, motion);
    painter.restore();
    if (row.onChipPainted) {
        row.onChipPainted(chip);
    }
}

// The chips whose slots reach into `zone` (all of them without a zone), clipped to `clip`, within `visible`.
template <class Clip>
void paintChips(QPainter& painter, const StripRowPaint& row, const Clip& clip, const QRectF* zone,
                const QRectF& visible) {
    painter.save();
    if constexpr (std::is_same_v<Clip, QRectF>) {
        painter.setClipRect(clip, Qt::IntersectClip);
    } else {
        painter.setClipPath(clip, Qt::IntersectClip);
    }
    // Hover growth and press keep a chip within a tenth of its width of its slot.
    for (std::size_t i = 0; i < row.chips.size(); ++i) {
        const auto& f = row.layout.slots[i].frame;
        const QRectF slot(f.origin.x, f.origin.y, f.size.width, f.size.height);
        const double reach = slot.width() * 0.1;
        if (row.chips[i].slotHidden || (zone && !slot.adjusted(-reach, 0, reach, 0).intersects(*zone))) {
            continue;
        }
        if (row.slideReach) {
            const double far = reach + *row.slideReach;
            if (!slot.adjusted(-far, 0, far, 0).intersects(visible)) {
                continue; // a long row's chips far out of view cost nothing
            }
        }
        // A scrolling chip passes under the folders and the Trash that stay at the bar's end.
        const double end = row.layout.scrollingEndX();
        if (row.layout.pinnedFrom < row.layout.slots.size() && row.layout.scrolls(i) &&
            slot.right() + reach > end) {
            if (slot.left() - reach >= end)
                continue;
            painter.save();
            painter.setClipRect(
                QRectF(visible.left() - reach, visible.top(), end - visible.left() + reach, visible.height()),
                Qt::IntersectClip);
            paintChip(painter, slot, row.chips[i], row, visible);
            painter.restore();
            continue;
        }
        paintChip(painter, slot, row.chips[i], row, visible);
    }
    for (const auto& [chip, slot] : row.departing) {
        if (!zone || slot.intersects(*zone)) {
            paintChip(painter, slot, chip, row, visible);
        }
    }
    painter.restore();
}

} // namespace

QRectF stripChipReach(const QRectF& slot, const ChipMotion& motion) {
    const double spare = slot.width() * 0.1;
    return (chipMotionTransform(slot, motion) * transitionTransform(slot, motion))
        .mapRect(slot.adjusted(-spare, -spare, spare, spare));
}

void paintStripChip(QPainter& painter, const QRectF& slot, const StripChip& chip, const StripRowPaint& row,
                    const ChipMotion& motion) {
    const double s = row.metrics.scale;
    switch (chip.kind) {
    case StripChip::Kind::window:
        paintWindowChip(painter, slot, *chip.window, motion, row.style);
        break;
    case StripChip::Kind::launcher:
        paintLauncherChip(painter, slot, chip.bundleID, chip.isRunning, chip.badgeText, s, motion, row.style);
        break;
    case StripChip::Kind::divider: {
        const double h = 20 * s;
        painter.fillRect(QRectF(slot.center().x() - 0.5, slot.center().y() - h / 2, 1, h),
                         tintColor(row.style.theme.zoneDivider));
        break;
    }
    case StripChip::Kind::pinnedFolder:
        if (row.paintFolderChip) {
            row.paintFolderChip(painter, slot, chip, s, row.colorScheme);
            break;
        }
        [[fallthrough]];
    case StripChip::Kind::shelf:
    case StripChip::Kind::trash:
        if (chip.kind != StripChip::Kind::pinnedFolder && row.paintZoneChip) {
            row.paintZoneChip(painter, slot, chip, s, row.colorScheme,
                              row.zoneLook ? row.zoneLook(chip) : ZoneChipLook{});
            break;
        }
        {
            // Without a painter of their own, a plain tile holds the slot.
            const QRectF icon(slot.center().x() - 20 * s, slot.center().y() - 20 * s, 40 * s, 40 * s);
            paintChipIcon(painter, icon, chip.entryID,
                          {row.style.theme, {}, {}, nullptr, nullptr, row.style.surfaces});
            break;
        }
    case StripChip::Kind::dropGhost:
        break;
    }
}

void paintStripRow(QPainter& painter, const StripRowPaint& row) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, row.layout.barSize.width, row.layout.barSize.height);
    const double radius = row.metrics.cornerRadius;
    QPainterPath rounded;
    rounded.addRoundedRect(bar, radius, radius);

    // The middle is painted directly; only the two ends, where the row fades out over F s, go through a
    // small layer each, so a long strip never allocates a layer of its whole width.
    const double fade = std::min(row.metrics.fade, bar.width() / 2);
    const QRectF left(0, 0, fade, bar.height());
    const QRectF right(bar.width() - fade, 0, fade, bar.height());
    // Chips stay 7 s below the top edge, clear of the corners' curve wherever it lies beyond the fades, so
    // the middle needs only a rectangular clip.
    const QRectF middle = bar.adjusted(fade, 0, -fade, 0);
    const auto within = [&row](const QRectF& part) {
        return row.area ? part & QRectF(row.area->boundingRect()) : part;
    };
    if (const QRectF drawn = within(middle); !drawn.isEmpty()) {
        paintChips(painter, row, middle, nullptr, drawn);
    }
    const double dpr = painter.device()->devicePixelRatioF();
    for (const QRectF& zone : {left, right}) {
        if (zone.width() <= 0 || within(zone).isEmpty()) {
            continue;
        }
        QImage layer((zone.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(dpr);
        layer.fill(Qt::transparent);
        QPainter edge(&layer);
        edge.setRenderHint(QPainter::Antialiasing);
        edge.translate(-zone.topLeft());
        paintChips(edge, row, rounded, &zone, within(zone));
        edge.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        const bool isLeft = zone.left() == 0;
        QLinearGradient mask(zone.left(), 0, zone.right(), 0);
        mask.setColorAt(0, isLeft ? Qt::transparent : Qt::black);
        mask.setColorAt(1, isLeft ? Qt::black : Qt::transparent);
        edge.fillRect(zone, mask);
        edge.end();
        painter.drawImage(zone.topLeft(), layer);
    }

    // The rim over everything, inset by half its width; the system glass draws its own.
    const VuzeThemeTokens& theme = row.style.theme;
    const double line = row.usesLiquidGlass ? 0 : theme.panelRimLineWidth;
    if (line > 0) {
        // Filled as a ring rather than stroked: stroking the outline of a long bar cost more than its chips.
        const QRectF rim = bar.adjusted(line / 2, line / 2, -line / 2, -line / 2);
        QPainterPath ring;
        ring.addRoundedRect(bar, radius, radius);
        ring.addRoundedRect(bar.adjusted(line, line, -line, -line), radius - line, radius - line);
        painter.fillPath(ring, panelRimGradient(theme, rim));
    }
    if (row.style.surfaces) {
        row.style.surfaces->endPaint();
    }
}

} // namespace wrenfold
