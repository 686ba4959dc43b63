#include "strip/StripRowPainter.h"

#include "appearance/ThemePainting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace wrenfold {

namespace {

void paintChip(QPainter& painter, const QRectF& slot, const StripChip& chip, const StripRowPaint& row) {
    const double s = row.metrics.scale;
    switch (chip.kind) {
    case StripChip::Kind::window:
        paintWindowChip(painter, slot, *chip.window, row.motion(chip), row.style);
        break;
    case StripChip::Kind::launcher:
        paintLauncherChip(painter, slot, chip.bundleID, chip.isRunning, chip.badgeText, s, row.motion(chip),
                          row.style);
        break;
    case StripChip::Kind::divider: {
        const double h = 20 * s;
        painter.fillRect(QRectF(slot.center().x() - 0.5, slot.center().y() - h / 2, 1, h),
                         tintColor(row.style.theme.zoneDivider));
        break;
    }
    case StripChip::Kind::pinnedFolder:
    case StripChip::Kind::shelf:
    case StripChip::Kind::trash: {
        // Their own chips belong to the folders, shelf and Trash; until then a plain tile holds the slot.
        const QRectF icon(slot.center().x() - 20 * s, slot.center().y() - 20 * s, 40 * s, 40 * s);
        paintChipIcon(painter, icon, chip.entryID, {row.style.theme, {}, {}, nullptr});
        break;
    }
    case StripChip::Kind::dropGhost:
        break;
    }
}

} // namespace

void paintStripRow(QPainter& painter, const StripRowPaint& row) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, row.layout.barSize.width, row.layout.barSize.height);
    const double radius = row.metrics.cornerRadius;
    const double dpr = painter.device()->devicePixelRatioF();

    // The chips go into a layer that is clipped to the bar and then faded out at both ends.
    QImage layer((bar.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter chips(&layer);
        chips.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(bar, radius, radius);
        chips.setClipPath(clip);
        for (std::size_t i = 0; i < row.chips.size(); ++i) {
            const auto& f = row.layout.slots[i].frame;
            if (!row.chips[i].slotHidden) {
                paintChip(chips, QRectF(f.origin.x, f.origin.y, f.size.width, f.size.height), row.chips[i],
                          row);
            }
        }
        chips.setClipping(false);
        chips.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient mask(bar.left(), 0, bar.right(), 0);
        const double edge = bar.width() > 0 ? std::min(row.metrics.fade / bar.width(), 0.5) : 0;
        mask.setColorAt(0, Qt::transparent);
        mask.setColorAt(edge, Qt::black);
        mask.setColorAt(1 - edge, Qt::black);
        mask.setColorAt(1, Qt::transparent);
        chips.fillRect(bar, mask);
    }
    painter.drawImage(bar.topLeft(), layer);

    // The rim over everything, inset by half its width; the system glass draws its own.
    const VuzeThemeTokens& theme = row.style.theme;
    const double line = row.usesLiquidGlass ? 0 : theme.panelRimLineWidth;
    if (line > 0) {
        const QRectF rim = bar.adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setPen(
            QPen(QBrush(panelRimGradient(theme, rim)), line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rim, radius - line / 2, radius - line / 2);
    }
}

} // namespace wrenfold
