#pragma once

#include "appearance/VuzeThemeTokens.h"
#include "folders/FolderCover.h"
#include "folders/FolderModes.h"
#include "folders/FolderPopupPresence.h"
#include "stores/AppSettingsStore.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace wrenfold {

struct MenuModel;

// The chip of one pinned folder on the strip: its stacked cover or its folder icon, darkened while pressed or
// opening, the pile arrow while its grid or fan is up, nothing while a fan lands, a drop ring that grows the
// icon while files hover over it, quiet-hover magnification, and a missing-folder mark when the folder is
// gone. Computed without widgets; `paint` draws it. Main thread only.
struct PinnedFolderChip {
    std::string path;
    std::optional<FolderCover> cover;
    QImage folderIcon;
    FolderSortOrder sortOrder = FolderSortOrder::dateAdded;
    FolderDisplayMode displayMode = FolderDisplayMode::stack;
    FolderViewMode viewMode = FolderViewMode::automatic;
    bool isDropTarget = false;
    std::optional<FolderChipOpenStyle> openStyle;
    double scale = 1;
    HoverStyle hoverStyle = HoverStyle::standard;
    bool isHovered = false;
    ColorScheme colorScheme = ColorScheme::light;
    // Press state the strip keeps while the chip keeps its identity.
    bool isPressed = false;
    bool pressSawPopup = false;
    // The pile arrow for the colour scheme; none on systems without one (the cover stays).
    QImage pileArrow;

    // What the icon square shows.
    enum class Content { folderIcon, pile, pileArrow, nothing };
    struct Layer {
        QRectF frame;
        const FolderCover::Layer* layer = nullptr;
    };
    struct Look {
        Content content = Content::folderIcon;
        // In the chip's own space: the chip is 40 × 54 times the scale, the icon square at its bottom.
        QRectF chipFrame;
        QRectF iconSquare;
        // Back to front.
        std::vector<Layer> layers;
        // Multiplies the icon square: 0.476 darkened, 1 otherwise.
        double brightness = 1;
        QRectF ring;
        double ringRadius = 0;
        double ringOpacity = 0;
        double dropScale = 1;
        // About the chip's bottom centre.
        double hoverScale = 1;
        bool isMissing = false;
    };

    bool looksPressed() const;
    Look look() const;
    // The chip centred at the bottom of `frame` (the strip's slot).
    void paint(QPainter& painter, const QRectF& frame) const;

    // Press feedback: a new press forgets that an earlier one saw the pop-up; a style other than `opening`
    // during a press marks it as seen.
    void pressChanged(bool pressed);
    void openStyleChanged(std::optional<FolderChipOpenStyle> style);

    struct Actions {
        std::function<void()> onPreview;
        std::function<void()> onOpenInFinder;
        std::function<void()> onAddFolder;
        std::function<void()> onRemove;
        std::function<void(FolderSortOrder)> onSetSortOrder;
        std::function<void(FolderDisplayMode)> onSetDisplayMode;
        std::function<void(FolderViewMode)> onSetViewMode;
    };
    MenuModel makeMenu(const Actions& actions) const;
};

} // namespace wrenfold
