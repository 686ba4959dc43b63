#include "stacks/StackPopupFanView.h"

#include "platform/ui/UiFont.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace wrenfold {

using platform::Point;

std::vector<StackFanItem> StackPopupFanView::items(const std::vector<FolderContentsLoader::Entry>& entries,
                                                   int overflow) {
    std::vector<StackFanItem> items;
    for (const auto& entry : entries)
        items.push_back({entry, entry.name});
    items.push_back(
        {std::nullopt, overflow < 1 ? "Open in Finder" : StackFanLayout::moreInFinderTitle(overflow)});
    return items;
}

std::vector<platform::Size> StackPopupFanView::labelSizes(const std::vector<StackFanItem>& items) {
    const QFontMetricsF metrics(platform::ui::UiFont::font(13));
    std::vector<platform::Size> sizes;
    for (const auto& item : items) {
        const QSizeF measured = metrics.size(Qt::TextSingleLine, QString::fromStdString(item.title));
        sizes.push_back(StackFanLayout::labelSize({measured.width(), measured.height()}));
    }
    return sizes;
}

StackPopupFanView::StackPopupFanView(std::vector<StackFanItem> items, StackFanLayout layout,
                                     platform::Rect box, Actions actions, bool dark, QWidget* parent)
    : QWidget(parent), items_(std::move(items)), icons_(items_.size()), layout_(std::move(layout)), box_(box),
      actions_(std::move(actions)), dark_(dark) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(static_cast<int>(std::ceil(box.width())), static_cast<int>(std::ceil(box.height())));
}

void StackPopupFanView::setIcon(int index, QImage icon) {
    if (index < 0 || static_cast<std::size_t>(index) >= icons_.size())
        return;
    icons_[static_cast<std::size_t>(index)] = std::move(icon);
    update();
}

Point StackPopupFanView::toLayout(QPointF p) const {
    return {box_.minX() + p.x(), box_.maxY() - p.y()};
}

QPointF StackPopupFanView::toWidget(Point p) const {
    return {p.x - box_.minX(), box_.maxY() - p.y};
}

std::optional<int> StackPopupFanView::itemAt(QPointF widgetPoint) const {
    return layout_.itemIndex(toLayout(widgetPoint));
}

void StackPopupFanView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QFont font = platform::ui::UiFont::font(13);
    painter.setFont(font);
    const QColor text = dark_ ? QColor(255, 255, 255, 242) : QColor(0, 0, 0, 219);
    const QColor capsule = dark_ ? QColor(40, 40, 40, 220) : QColor(246, 246, 246, 230);
    const QColor hairline = dark_ ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 31);
    // Later items first, so the item nearest the chip ends up on top where neighbours overlap.
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) {
        const auto& item = layout_.items()[static_cast<std::size_t>(i)];
        painter.save();
        painter.translate(toWidget(item.center));
        // The layout turns counter-clockwise with y up; on the y-down canvas the same lean is the opposite
        // angle.
        painter.rotate(-item.rotation * 180 / std::numbers::pi);
        const QRectF icon(-32, -32, 64, 64);
        const QImage& image = icons_[static_cast<std::size_t>(i)];
        if (!image.isNull()) {
            painter.drawImage(icon, image);
        } else {
            painter.setPen(QPen(hairline, 1));
            painter.setBrush(capsule);
            painter.drawEllipse(icon.adjusted(4, 4, -4, -4));
        }
        if (pressedIndex_ == i) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 100));
            painter.drawEllipse(icon.adjusted(4, 4, -4, -4));
        }
        const double w = item.labelSize.width;
        const double h = item.labelSize.height;
        const QRectF label(-37 - w, -h / 2, w, h);
        painter.setPen(QPen(hairline, 0.5));
        painter.setBrush(capsule);
        painter.drawRoundedRect(label, h / 2, h / 2);
        painter.setPen(text);
        const QRectF textBox = label.adjusted(11, 0, -11, 0);
        const QString title = QString::fromStdString(items_[static_cast<std::size_t>(i)].title);
        painter.drawText(
            textBox, Qt::AlignCenter,
            painter.fontMetrics().elidedText(title, Qt::ElideMiddle, static_cast<int>(textBox.width())));
        painter.restore();
    }
}

void StackPopupFanView::mousePressEvent(QMouseEvent* event) {
    if (!interactive_)
        return;
    const auto index = itemAt(event->position());
    if (!index) {
        if (actions_.dismiss)
            actions_.dismiss();
        return;
    }
    if (event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier))) {
        if (actions_.menu)
            actions_.menu(*index, event->globalPosition().toPoint());
        return;
    }
    pressedIndex_ = index;
    update();
}

void StackPopupFanView::mouseReleaseEvent(QMouseEvent* event) {
    const auto pressed = std::exchange(pressedIndex_, std::nullopt);
    update();
    if (pressed && itemAt(event->position()) == pressed && actions_.activate)
        actions_.activate(*pressed);
}

} // namespace wrenfold
