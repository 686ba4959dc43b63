#pragma once

#include "trash/GridPopupContent.h"

#include <QWidget>

#include <functional>

namespace wrenfold {

enum class ColorScheme;

// The panel that shows the Trash or the shelf pop-up above its chip: a frameless, non-activating,
// stay-on-top tool window with a translucent background whose plate holds the title, the note and the grid.
// It only paints and forwards clicks; its owner builds the content and acts on the cells. Main thread only.
class GridPopupWindow final : public QWidget {
public:
    struct Callbacks {
        std::function<void(std::size_t cell)> onTap;
        std::function<void(std::size_t cell, QPoint global)> onContextMenu;
    };

    GridPopupWindow(Callbacks callbacks, ColorScheme scheme, QWidget* parent = nullptr);

    const GridPopupContent& content() const { return content_; }
    // New content: the window takes its size.
    void setContent(GridPopupContent content);
    // Placed with its bottom centre `gap` above the top centre of `anchor` (Qt's screen coordinates).
    void placeAbove(const QRect& anchor, int gap = 8);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Callbacks callbacks_;
    ColorScheme scheme_;
    GridPopupContent content_;
};

} // namespace wrenfold
