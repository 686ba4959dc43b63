#include "trash/GridPopupWindow.h"

#include "appearance/ThemePainting.h"
#include "appearance/VuzeThemeTokens.h"
#include "folders/StackCellLabel.h"
#include "platform/ui/SymbolFont.h"
#include "platform/ui/UiFont.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace wrenfold {

namespace {

constexpr double kPlateRadius = 16;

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

GridPopupWindow::GridPopupWindow(Callbacks callbacks, ColorScheme scheme, platform::Scheduler& scheduler,
                                 const platform::Clock& clock, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      callbacks_(std::move(callbacks)), scheme_(scheme), gridAnimation_(scheduler, clock) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    qApp->installEventFilter(this);
}

void GridPopupWindow::setImage(const std::string& location, QImage image) {
    images_[location] = std::move(image);
    update();
}

bool GridPopupWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isVisible() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && callbacks_.onDismiss) {
        // The owner may destroy this window: nothing of it is touched afterwards.
        const auto dismiss = callbacks_.onDismiss;
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void GridPopupWindow::setContent(GridPopupContent content) {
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
    resize(static_cast<int>(std::ceil(content_.size.width())),
           static_cast<int>(std::ceil(content_.size.height())));
    update();
}

QRectF GridPopupWindow::shownCellFrame(std::size_t index) const {
    const QRectF target = content_.cellFrame(index);
    if (gridProgress_ >= 1 || index >= content_.cells.size())
        return target;
    const auto from = previousFrames_.find(cellKey(content_.cells[index]));
    if (from == previousFrames_.end())
        return target;
    const double t = gridProgress_;
    return {from->second.topLeft() * (1 - t) + target.topLeft() * t, target.size()};
}

double GridPopupWindow::shownCellOpacity(std::size_t index) const {
    if (gridProgress_ >= 1 || index >= content_.cells.size() ||
        previousFrames_.contains(cellKey(content_.cells[index])))
        return 1;
    return gridProgress_;
}

void GridPopupWindow::placeAbove(const QRect& anchor, int gap) {
    move(anchor.center().x() - width() / 2, anchor.top() - gap - height());
}

void GridPopupWindow::paintEvent(QPaintEvent*) {
    const auto& theme = VuzeThemeTokens::forColorScheme(scheme_);
    const bool dark = scheme_ == ColorScheme::dark;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPlateRadius, kPlateRadius);
    painter.fillPath(plate, dark ? QColor::fromRgbF(0.16f, 0.16f, 0.17f, 0.96f)
                                 : QColor::fromRgbF(0.97f, 0.97f, 0.97f, 0.96f));
    painter.setPen(QPen(tintColor(theme.stackPopupHairline), 1));
    painter.drawPath(plate);

    const auto& metrics = StackPlateMetrics::stack();
    painter.setPen(tintColor(theme.stackPopupText));
    painter.setFont(platform::ui::UiFont::font(13, QFont::Bold));
    painter.drawText(QRectF(0, metrics.titleCenterY - 10, width(), 20), Qt::AlignCenter,
                     QString::fromStdString(content_.title));
    if (content_.note) {
        painter.setPen(tintColor(theme.stackPopupNote));
        painter.setFont(platform::ui::UiFont::font(12));
        painter.drawText(QRectF(metrics.sidePadding, metrics.gridTop, width() - 2 * metrics.sidePadding,
                                GridPopupContent::kNoteHeight),
                         Qt::AlignCenter, QString::fromStdString(*content_.note));
    }
    const StackCellLabel label;
    const auto& cell = metrics.cell;
    for (std::size_t i = 0; i < content_.cells.size(); ++i) {
        const QRectF frame = shownCellFrame(i);
        if (!frame.intersects(rect()))
            continue;
        painter.setOpacity(shownCellOpacity(i));
        const QRectF icon(frame.left() + (cell.cellWidth - cell.iconSize) / 2, frame.top() + cell.iconTop,
                          cell.iconSize, cell.iconSize);
        const auto& item = content_.cells[i];
        if (const auto image = images_.find(item.location);
            item.kind == GridPopupCell::Kind::item && image != images_.end() && !image->second.isNull()) {
            // Fitted to the icon square, keeping its proportions.
            QSizeF fitted = QSizeF(image->second.size()).scaled(icon.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(icon.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted),
                              image->second);
        } else {
            platform::drawSymbol(painter, item.symbol(), icon.adjusted(10, 10, -10, -10),
                                 tintColor(theme.stackPopupGlyph));
        }
        label.paint(painter, frame.left(), icon.bottom() + cell.labelGap, item.label,
                    tintColor(theme.stackPopupText));
    }
}

void GridPopupWindow::mousePressEvent(QMouseEvent* event) {
    const auto cell = content_.cellAt(event->position());
    if (!cell)
        return;
    const bool secondary =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier));
    if (secondary) {
        if (callbacks_.onContextMenu)
            callbacks_.onContextMenu(*cell, event->globalPosition().toPoint());
    } else if (event->button() == Qt::LeftButton && callbacks_.onTap) {
        callbacks_.onTap(*cell);
    }
}

} // namespace wrenfold
