#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "chips/ClosureMenuItem.h"
#include "trash/TrashModel.h"

#include <functional>
#include <string>
#include <vector>

class QImage;
class QPainter;
class QRectF;
class QPainterPath;

namespace wrenfold {

enum class ColorScheme;

// What the strip hands the Trash chip.
struct TrashChipState {
    bool isFull = false;
    // A drag of volume roots hovers the strip.
    bool showsEject = false;
    // 0 idle, 1 the drop target; in between while it animates.
    double dropProgress = 0;
    // The quiet hover style's growth, about the slot's bottom centre.
    double hoverScale = 1;
    // The press, about the slot's centre.
    double pressScale = 1;
};

// What the strip hands the shelf chip.
struct ShelfChipState {
    std::size_t itemCount = 0;
    // 0 idle, 1 while files hover it; in between while it animates.
    double dropProgress = 0;
    double hoverScale = 1;
    VuzeShelfTileStyle tileStyle = VuzeShelfTileStyle::tray;
};

// The Trash chip's icon: the full or empty Trash, or the eject symbol while volumes are dragged, 40 × scale
// points centred in the chip's slot, grown up to 1.08 and by the hover growth from the slot's bottom centre,
// pressed about its centre. Always drawn in the light look, whatever the appearance.
void paintTrashChip(QPainter& painter, const QRectF& slot, const TrashChipState& state, double scale);
// The full Trash as the chip draws it, `points` wide, at `points` × `displayScale` pixels rounded (at least
// one). Made once per pixel size and kept for the life of the process. Main thread only.
const QImage& trashFullImage(double points, double displayScale);
// The shelf chip: the drawn tray (or a tile with the tray symbol in the other tile styles), 32.5 × scale
// points, brightened by up to 0.08 and glowing while files hover it, grown by the hover growth from the
// slot's bottom centre.
void paintShelfChip(QPainter& painter, const QRectF& slot, const ShelfChipState& state, double scale,
                    ColorScheme scheme);
// The tray drawn in code, in a square of side `size`, brightened by `lift` (0.08 while files hover it),
// outlined by the chips' rim in the dark look.
void paintShelfTrayArt(QPainter& painter, const QRectF& square, double lift, ColorScheme scheme);
// The pocket's outline in `rect`: a waving top edge, rounded bottom corners, inset on three sides.
QPainterPath shelfPocketPath(const QRectF& rect);

// "Open Trash", then "Empty Trash…" (disabled while emptying), as the plan says.
MenuModel trashChipMenu(const std::vector<TrashMenuPlan::Item>& items, std::function<void()> onOpen,
                        std::function<void()> onEmpty);
// "Open Shelf", "Clear Shelf" when it holds something, a separator and "Add Folder…".
MenuModel shelfChipMenu(std::size_t itemCount, std::function<void()> onOpen, std::function<void()> onClear,
                        std::function<void()> onAddFolder);

} // namespace wrenfold
