#pragma once

#include "folders/FolderContentsLoader.h"
#include "stacks/StackFanLayout.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// One item of a fan: an entry of the folder, or the last item that opens the folder itself.
struct StackFanItem {
    std::optional<FolderContentsLoader::Entry> entry; // none for the "Open in Finder" item
    std::string title;
};

// A folder's items risen from its chip along an arc, each a 64-point icon leaning with the arc and its name
// in a capsule to its left. One canvas paints every item; item 0, nearest the chip, is drawn on top of the
// one above it. The view's coordinates are the layout's (y up), shown through `box`.
class StackPopupFanView final : public QWidget {
public:
    struct Actions {
        std::function<void(int index)> activate;
        std::function<void()> dismiss;
        std::function<void(int index, QPoint globalPosition)> menu;
    };

    StackPopupFanView(std::vector<StackFanItem> items, StackFanLayout layout, platform::Rect box,
                      Actions actions, bool dark, QWidget* parent = nullptr);

    // The items of a fan showing `entries`, then the item that opens the folder, which names the `overflow`
    // entries left out when there are any.
    static std::vector<StackFanItem> items(const std::vector<FolderContentsLoader::Entry>& entries,
                                           int overflow);
    // The label sizes of the items' titles.
    static std::vector<platform::Size> labelSizes(const std::vector<StackFanItem>& items);

    // The icon of item `index`; a plain plate is drawn until one is set.
    void setIcon(int index, QImage icon);
    void setInteractive(bool interactive) { interactive_ = interactive; }
    const StackFanLayout& layout() const { return layout_; }
    // The item under a point of the widget, as the layout's hit test decides.
    std::optional<int> itemAt(QPointF widgetPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    platform::Point toLayout(QPointF widgetPoint) const;
    QPointF toWidget(platform::Point layoutPoint) const;

    std::vector<StackFanItem> items_;
    std::vector<QImage> icons_;
    StackFanLayout layout_;
    platform::Rect box_;
    Actions actions_;
    bool dark_;
    bool interactive_ = true;
    std::optional<int> pressedIndex_;
};

} // namespace wrenfold
