#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/ChipPainting.h"
#include "strip/StripChip.h"
#include "strip/StripRowLayout.h"

#include <QRectF>
#include <QRegion>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace wrenfold {

// Draws a pinned folder's chip in its slot, at the row's scale and in its colour scheme.
using FolderChipPainter = std::function<void(QPainter&, const QRectF& slot, const StripChip& chip,
                                             double scale, ColorScheme scheme)>;

// How the shelf or Trash chip moves now: its hover growth, its press, how far it is into its drop-target
// look (0 idle, 1 while files dragged from outside hover it) and whether dragged volumes make it an eject
// button.
struct ZoneChipLook {
    double hoverScale = 1;
    double pressScale = 1;
    double dropProgress = 0;
    bool showsEject = false;
};

// Draws the shelf or Trash chip in its slot.
using ZoneChipPainter = std::function<void(QPainter&, const QRectF& slot, const StripChip& chip, double scale,
                                           ColorScheme scheme, const ZoneChipLook& look)>;

// Told of every chip a paint draws (partly, at least), for a developer's trace.
using ChipPaintedHook = std::function<void(const StripChip& chip)>;

// Everything one paint of a strip's row needs.
struct StripRowPaint {
    const StripRowLayout& layout;
    const std::vector<StripChip>& chips;
    const StripRowMetrics& metrics;
    const ChipPaintStyle& style;
    std::function<ChipMotion(const StripChip&)> motion;
    bool usesLiquidGlass = false;
    // Chips whose entries are gone, fading out where they last stood.
    std::vector<std::pair<StripChip, QRectF>> departing = {};
    // Pinned folders' own chips; without it a plain tile holds their slots.
    FolderChipPainter paintFolderChip = {};
    // The shelf's and the Trash's own chips; without it a plain tile holds their slots.
    ZoneChipPainter paintZoneChip = {};
    // The shelf's and the Trash's look now; without it they rest.
    std::function<ZoneChipLook(const StripChip&)> zoneLook = {};
    ColorScheme colorScheme = ColorScheme::light;
    // How far any chip may be drawn beside its slot as it slides; chips further than this (and their
    // hover's reach) from what is visible are skipped without asking for their motion. None: every chip is
    // asked.
    std::optional<double> slideReach = std::nullopt;
    // Absent unless a trace listens.
    ChipPaintedHook onChipPainted = {};
    // The part of the bar this paint draws again (its widget's update); none: all of it. Chips that reach
    // nothing of it are skipped.
    std::optional<QRegion> area = std::nullopt;
};

// Where a chip in its slot may draw as `motion` moves it: its slot moved as it comes or goes and as it moves
// itself, with a tenth of its width to spare for what leans out of it.
QRectF stripChipReach(const QRectF& slot, const ChipMotion& motion);

// One chip in its slot, moved within it as `motion` says, as the row draws it.
void paintStripChip(QPainter& painter, const QRectF& slot, const StripChip& chip, const StripRowPaint& row,
                    const ChipMotion& motion);

// The row over the backdrop, in the strip's space: every chip and divider, clipped to the bar's rounded
// rectangle (radius 16 s) and faded out over F s at both ends, then the rim over everything.
void paintStripRow(QPainter& painter, const StripRowPaint& row);

} // namespace wrenfold
