#pragma once

#include "platform/Geometry.h"
#include "platform/ui/ItemPressGesture.h"
#include "platform/ui/Transition.h"
#include "trash/GridPopupContent.h"

#include <QWidget>

#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QMimeData;

namespace wrenfold {

enum class ColorScheme;

// The grid of the Trash or the shelf pop-up: its cells from its own top left corner, as tall as all its rows;
// the pop-up chrome around it shows the title and the note and scrolls it. It only paints, drags a shelf
// item's file out, and forwards clicks and Escape; its owner builds the content and acts on the cells. Main
// thread only.
class GridPopupView final : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const GridPopupCell& cell)> onTap;
        std::function<void(const GridPopupCell& cell, QPoint global)> onContextMenu;
        // Escape pressed while the pop-up is up.
        std::function<void()> onDismiss = {};
    };

    static constexpr double kGridAnimationDuration = 0.22;

    GridPopupView(Callbacks callbacks, ColorScheme scheme, platform::Scheduler& scheduler,
                  const platform::Clock& clock, QWidget* parent = nullptr);

    const GridPopupContent& content() const { return content_; }
    // New content: the view takes its size. While it shows, a change of its cells animates the grid over
    // 0.22 s: cells that stay move to their new place, new ones fade in.
    void setContent(GridPopupContent content);
    // Where the cell is drawn now, and how opaque, as the grid animates.
    QRectF shownCellFrame(std::size_t index) const;
    double shownCellOpacity(std::size_t index) const;
    // The picture of the item at `location` (its thumbnail or its file icon), drawn in place of its kind's
    // symbol. The owner loads it off the main thread.
    void setImage(const std::string& location, QImage image);
    bool hasImage(const std::string& location) const { return images_.contains(location); }
    // The appearance changed while the pop-up is open: the labels are drawn in the new scheme.
    void setColorScheme(ColorScheme scheme);
    // What dragging cell `index` out carries: the item's file as a text/uri-list; none for a cell that has no
    // file to give.
    std::unique_ptr<QMimeData> dragData(std::size_t index) const;

Q_SIGNALS:
    // New content was set: the chrome follows its title, note and rows.
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The pop-up never takes the focus, so Escape is heard application-wide while it is up.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Callbacks callbacks_;
    ColorScheme scheme_;
    GridPopupContent content_;
    std::map<std::string, QImage> images_;
    platform::ui::Transition gridAnimation_;
    // The cells' frames when the grid last changed, by cell, and how far the grid has moved since.
    std::map<std::string, QRectF> previousFrames_;
    double gridProgress_ = 1;
    platform::ui::ItemPressGesture gesture_;
};

} // namespace wrenfold
