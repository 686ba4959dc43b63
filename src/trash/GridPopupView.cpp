#include "trash/GridPopupView.h"

#include "appearance/ThemePainting.h"
#include "appearance/VuzeThemeTokens.h"
#include "folders/StackCellLabel.h"
#include "platform/ui/FileDrag.h"
#include "platform/ui/SymbolFont.h"
#include "trash/TrashChips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace wrenfold {

namespace {

// A cell keeps its place in the grid's animation by what it shows.
std::string cellKey(const GridPopupCell& cell) {
    return cell.kind == GridPopupCell::Kind::item ? cell.location : cell.label;
}

std::vector<std::string> cellKeys(const GridPopupContent& content) {
    std::vector<std::string> keys;
    for (const auto& cell : content.cells)
        keys.push_back(cellKey(cell));
    return keys;
}

} // namespace

GridPopupView::GridPopupView(Callbacks callbacks, ColorScheme scheme, platform::Scheduler& scheduler,
                             const platform::Clock& clock, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), scheme_(scheme), gridAnimation_(scheduler, clock) {
    setFocusPolicy(Qt::NoFocus);
    qApp->installEventFilter(this);
}

void GridPopupView::setImage(const std::string& location, QImage image) {
    images_[location] = std::move(image);
    update();
}

bool GridPopupView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && callbacks_.onDismiss) {
        // The owner may destroy this view: nothing of it is touched afterwards.
        const auto dismiss = callbacks_.onDismiss;
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GridPopupView::setContent(GridPopupContent content) {
    if (cellKeys(content) != cellKeys(content_))
        // A press on a cell that moved or left no longer taps or drags it.
        gesture_.cancel();
    if (isVisible() && cellKeys(content) != cellKeys(content_)) {
        // The grid moves on from where it is drawn now.
        std::map<std::string, QRectF> shown;
        for (std::size_t i = 0; i < content_.cells.size(); ++i)
            shown[cellKey(content_.cells[i])] = shownCellFrame(i);
        previousFrames_ = std::move(shown);
        gridProgress_ = 0;
        gridAnimation_.start(platform::ui::Animation::easeInOut(kGridAnimationDuration),
                             [this](double progress) {
                                 gridProgress_ = progress;
                                 update();
                             });
    }
    content_ = std::move(content);
    const QSize size(static_cast<int>(std::ceil(content_.size.width())),
                     static_cast<int>(std::ceil(content_.size.height())));
    if (size != this->size())
        resize(size);
    update();
    Q_EMIT contentChanged();
}

QRectF GridPopupView::shownCellFrame(std::size_t index) const {
    const QRectF target = content_.cellFrame(index);
    if (gridProgress_ >= 1 || index >= content_.cells.size())
        return target;
    const auto from = previousFrames_.find(cellKey(content_.cells[index]));
    if (from == previousFrames_.end())
        return target;
    const double t = gridProgress_;
    return {from->second.topLeft() * (1 - t) + target.topLeft() * t, target.size()};
}

double GridPopupView::shownCellOpacity(std::size_t index) const {
    if (gridProgress_ >= 1 || index >= content_.cells.size() ||
        previousFrames_.contains(cellKey(content_.cells[index])))
        return 1;
    return gridProgress_;
}

void GridPopupView::setColorScheme(ColorScheme scheme) {
    scheme_ = scheme;
    update();
}

void GridPopupView::paintEvent(QPaintEvent*) {
    const auto& theme = VuzeThemeTokens::forColorScheme(scheme_);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    const auto& metrics = StackPlateMetrics::stack();
    const StackCellLabel label;
    const StackCellLabel command{.isCommand = true};
    const auto& cell = metrics.cell;
    for (std::size_t i = 0; i < content_.cells.size(); ++i) {
        const QRectF frame = shownCellFrame(i);
        if (!frame.intersects(rect()))
            continue;
        painter.setOpacity(shownCellOpacity(i));
        const QRectF icon(frame.left() + (cell.cellWidth - cell.iconSize) / 2, frame.top() + cell.iconTop,
                          cell.iconSize, cell.iconSize);
        const auto& item = content_.cells[i];
        const auto image = images_.find(item.location);
        if (item.kind == GridPopupCell::Kind::emptyTrash) {
            // The full Trash as its chip shows it, made for this display's backing scale.
            painter.drawImage(icon, trashFullImage(cell.iconSize, painter.device()->devicePixelRatioF()));
        } else if (item.kind == GridPopupCell::Kind::item && image != images_.end() &&
                   !image->second.isNull()) {
            // Fitted to the icon square, keeping its proportions.
            QSizeF fitted = QSizeF(image->second.size()).scaled(icon.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(icon.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted),
                              image->second);
        } else {
            platform::drawSymbol(painter, item.symbol(), icon.adjusted(10, 10, -10, -10),
                                 tintColor(theme.stackPopupGlyph));
        }
        (item.kind == GridPopupCell::Kind::item ? label : command)
            .paint(painter, frame.left(), icon.bottom() + cell.labelGap, item.label,
                   tintColor(theme.stackPopupText));
    }
}

void GridPopupView::mousePressEvent(QMouseEvent* event) {
    gesture_.cancel();
    const auto index = content_.cellAt(event->position());
    if (!index)
        return;
    const bool secondary =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier));
    if (secondary) {
        // A copy: acting on the cell may replace the content or destroy the view.
        const GridPopupCell cell = content_.cells[*index];
        if (callbacks_.onContextMenu)
            callbacks_.onContextMenu(cell, event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton) {
        gesture_.press(*index, event->position());
    }
}

void GridPopupView::mouseMoveEvent(QMouseEvent* event) {
    const auto index = gesture_.move(event->position());
    auto carried = index ? dragData(*index) : nullptr;
    if (!carried)
        return;
    const auto image = images_.find(content_.cells[*index].location);
    platform::ui::dragFileOut(
        this, std::move(carried), image == images_.end() ? QImage() : image->second,
        static_cast<int>(StackPlateMetrics::stack().cell.iconSize * devicePixelRatioF()));
}

void GridPopupView::mouseReleaseEvent(QMouseEvent* event) {
    const auto tapped = gesture_.release(content_.cellAt(event->position()));
    if (!tapped || !callbacks_.onTap)
        return;
    // A copy: acting on the cell may replace the content or destroy the view.
    const GridPopupCell cell = content_.cells[*tapped];
    callbacks_.onTap(cell);
}

std::unique_ptr<QMimeData> GridPopupView::dragData(std::size_t index) const {
    if (index >= content_.cells.size() || !content_.cells[index].dragFile)
        return nullptr;
    return platform::ui::fileDragData(*content_.cells[index].dragFile);
}

} // namespace wrenfold
