#include "drawer/DrawerView.h"

#include "appearance/ThemePainting.h"
#include "diagnostics/HoverTrace.h"
#include "drawer/DrawerAppDrop.h"
#include "drawer/DrawerApps.h"
#include "platform/ui/UiFont.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace wrenfold {
namespace {

constexpr double kPressedScale = 0.93;
// The drawer is dark in both appearances.
const QColor kPlateFill(30, 30, 32, 235);
const QColor kTitleColor(255, 255, 255, 235);
const QColor kLabelColor(255, 255, 255, 217);
const QColor kNoteColor(255, 255, 255, 140);
const QColor kSeparatorColor(255, 255, 255, 38);
const QColor kHoverFill(255, 255, 255, 26);

} // namespace

DrawerView::DrawerView(DrawerApps& apps, std::shared_ptr<DrawerShowingModel> showing,
                       StackGridLayout::Limits limits, Services services, Callbacks callbacks,
                       QWidget* parent)
    : QWidget(parent), apps_(apps), showing_(std::move(showing)), limits_(limits),
      services_(std::move(services)), callbacks_(std::move(callbacks)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setAcceptDrops(true);
    connect(&apps_, &DrawerApps::changed, this, [this] { relayout(); });
    connect(showing_.get(), &DrawerShowingModel::showingChanged, this, [this] { relayout(); });
    relayout();
}

void DrawerView::setHiddenCell(std::optional<std::string> bundleID) {
    if (bundleID == hiddenCell_)
        return;
    hiddenCell_ = std::move(bundleID);
    update();
}

std::vector<std::string> DrawerView::drawerIDs() const {
    return apps_.listedBundleIDs();
}

void DrawerView::setLimits(StackGridLayout::Limits limits) {
    if (limits == limits_)
        return;
    limits_ = limits;
    relayout();
}

void DrawerView::setArrowOffset(double offsetFromCenter) {
    if (offsetFromCenter == arrowOffset_)
        return;
    arrowOffset_ = offsetFromCenter;
    update();
}

QSizeF DrawerView::fittingSize() const {
    const StackGridLayout::Result shape = layout_.value_or(StackGridLayout::Result{3, 0, false});
    const double trailing = shape.scrolls ? kScrollingTrailingPadding : kSidePadding;
    const double plateWidth = kSidePadding + shape.columns * kCellWidth + trailing;
    const double gridHeight = shape.visibleRows * kCellHeight + (layout_ ? 0 : kNoteHeight);
    const double plateHeight = kGridTop + gridHeight + kBottomPadding;
    return {plateWidth + 2 * kMargin, plateHeight + 2 * kMargin};
}

QRectF DrawerView::plateRect() const {
    // The plate keeps its fitting size; the unit sizes the panel to it.
    const QSizeF size = fittingSize();
    return QRectF(kMargin, kMargin, size.width() - 2 * kMargin, size.height() - 2 * kMargin);
}

void DrawerView::relayout() {
    displayed_ = externalGhost_
                     ? DrawerAppDrop::reorder(drawerIDs(), externalGhost_->ids, externalGhost_->placement)
                     : drawerIDs();
    const int members = static_cast<int>(displayed_.size());
    layout_ = showing_->gridLayout(members, members, limits_);
    cellFrames_.clear();
    if (layout_) {
        const QRectF plate = plateRect();
        const int rows = (members + layout_->columns - 1) / layout_->columns;
        firstRow_ = std::clamp(firstRow_, 0, std::max(rows - layout_->visibleRows, 0));
        for (std::size_t i = 0; i < displayed_.size(); ++i) {
            const int column = static_cast<int>(i) % layout_->columns;
            const int row = static_cast<int>(i) / layout_->columns - firstRow_;
            if (row < 0 || row >= layout_->visibleRows)
                continue; // rows outside the visible ones wait for scrolling
            cellFrames_[displayed_[i]] =
                QRectF(plate.left() + kSidePadding + column * kCellWidth,
                       plate.top() + kGridTop + row * kCellHeight, kCellWidth, kCellHeight);
        }
    }
    const QSizeF size = fittingSize();
    if (size != lastFittingSize_) {
        lastFittingSize_ = size;
        if (callbacks_.onPanelSizeChange)
            callbacks_.onPanelSizeChange(size);
    }
    update();
}

std::optional<std::string> DrawerView::cellAt(QPointF point) const {
    for (const auto& [bundleID, frame] : cellFrames_) {
        if (frame.contains(point))
            return bundleID;
    }
    return std::nullopt;
}

void DrawerView::clickCell(const std::string& bundleID) {
    apps_.primaryClick(bundleID, callbacks_.onPrimaryAction);
}

std::optional<MenuModel> DrawerView::menuForCell(const std::string& bundleID) const {
    return services_.cellMenu ? services_.cellMenu(bundleID) : std::nullopt;
}

void DrawerView::dropApplications(const std::vector<QUrl>& bundles, QPointF point) {
    std::vector<std::string> ids;
    for (const QUrl& bundle : bundles) {
        if (const auto id = services_.bundleIdentifier ? services_.bundleIdentifier(bundle) : std::nullopt)
            ids.push_back(*id);
    }
    apps_.addDroppedApplications(ids, DrawerAppDrop::placement(point, cellFrames_, displayed_));
}

void DrawerView::mouseMoveEvent(QMouseEvent* event) {
    const auto cell = cellAt(event->position());
    if (cell == hoveredCell_)
        return;
    hoveredCell_ = cell;
    setToolTip(cell && services_.views.displayName
                   ? QString::fromStdString(services_.views.displayName(*cell))
                   : QString());
    update();
}

void DrawerView::leaveEvent(QEvent*) {
    hoveredCell_.reset();
    update();
}

void DrawerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressedCell_ = cellAt(event->position());
    update();
}

void DrawerView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const auto pressed = std::exchange(pressedCell_, std::nullopt);
    update();
    if (pressed && pressed == cellAt(event->position()))
        clickCell(*pressed);
}

void DrawerView::scrollRows(int by) {
    const int before = firstRow_;
    firstRow_ += by;
    relayout();
    if (firstRow_ != before)
        hoveredCell_.reset();
}

void DrawerView::wheelEvent(QWheelEvent* event) {
    if (!layout_ || !layout_->scrolls) {
        event->ignore();
        return;
    }
    // A row per wheel notch, or per cell height of trackpad travel.
    const double delta = event->pixelDelta().isNull() ? event->angleDelta().y() / 120.0 * kCellHeight
                                                      : event->pixelDelta().y();
    wheelTravel_ += delta;
    const int rows = static_cast<int>(wheelTravel_ / kCellHeight);
    if (rows != 0) {
        wheelTravel_ -= rows * kCellHeight;
        scrollRows(-rows);
    }
    event->accept();
}

void DrawerView::contextMenuEvent(QContextMenuEvent* event) {
    const auto cell = cellAt(event->pos());
    if (!cell)
        return;
    if (const auto model = menuForCell(*cell)) {
        QMenu* menu = makeQMenu(*model, this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
}

void DrawerView::setDropTargeted(bool targeted) {
    if (targeted == dropTargeted_)
        return;
    dropTargeted_ = targeted;
    if (callbacks_.onExternalDragHover)
        callbacks_.onExternalDragHover(targeted);
}

std::vector<std::string> DrawerView::draggedApplicationIDs(const QMimeData& mime) const {
    std::vector<std::string> ids;
    for (const QUrl& bundle : DrawerAppDrop::applicationBundles(mime, services_.views.resolveApplication)) {
        auto id = services_.bundleIdentifier ? services_.bundleIdentifier(bundle) : std::nullopt;
        if (!id)
            continue;
        const auto first = id->find_first_not_of(" \t\r\n");
        const auto last = id->find_last_not_of(" \t\r\n");
        if (first != std::string::npos)
            ids.push_back(id->substr(first, last - first + 1));
    }
    return ids;
}

void DrawerView::externalHoverMoved(std::optional<QPointF> point, const std::vector<std::string>& ids) {
    if (!point || ids.empty() || !isVisible()) {
        ghostExpiry_.cancel();
        clearExternalGhost();
        return;
    }
    ghostExpiry_ = services_.scheduler.after(kGhostExpiry, [this] { clearExternalGhost(); });
    const auto current = externalGhost_ ? std::optional(externalGhost_->placement) : std::nullopt;
    const auto placement = DrawerAppDrop::ghostPlacement(*point, cellFrames_, displayed_, ids, current);
    if (externalGhost_ && externalGhost_->ids == ids &&
        DrawerAppDrop::reorder(drawerIDs(), ids, placement) == displayed_)
        return; // the same slots
    externalGhost_ = ExternalDrawerGhost{ids, placement};
    traceGhost(describe(placement));
    relayout();
}

void DrawerView::clearExternalGhost() {
    if (!externalGhost_)
        return;
    externalGhost_.reset();
    traceGhost("clear");
    relayout();
}

std::string DrawerView::describe(const DrawerAppDrop::Placement& placement) {
    using Kind = DrawerAppDrop::Placement::Kind;
    switch (placement.kind) {
    case Kind::before:
        return "before(\"" + placement.anchor + "\")";
    case Kind::after:
        return "after(\"" + placement.anchor + "\")";
    case Kind::front:
        return "front";
    case Kind::end:
        return "end";
    }
    return "end";
}

void DrawerView::traceGhost(std::string_view phase) const {
    if (services_.hoverTrace)
        services_.hoverTrace->action("extghost", phase);
}

void DrawerView::dragEnterEvent(QDragEnterEvent* event) {
    const auto ids = draggedApplicationIDs(*event->mimeData());
    if (ids.empty() || !plateRect().contains(event->position()))
        return;
    event->acceptProposedAction();
    setDropTargeted(true);
    externalHoverMoved(event->position(), ids);
}

void DrawerView::dragMoveEvent(QDragMoveEvent* event) {
    const bool inside = plateRect().contains(event->position());
    setDropTargeted(inside);
    externalHoverMoved(inside ? std::optional(event->position()) : std::nullopt,
                       draggedApplicationIDs(*event->mimeData()));
    if (inside)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DrawerView::dragLeaveEvent(QDragLeaveEvent*) {
    setDropTargeted(false);
    externalHoverMoved(std::nullopt, {});
}

void DrawerView::dropEvent(QDropEvent* event) {
    const auto bundles =
        DrawerAppDrop::applicationBundles(*event->mimeData(), services_.views.resolveApplication);
    setDropTargeted(false);
    ghostExpiry_.cancel();
    if (bundles.empty()) {
        clearExternalGhost();
        return;
    }
    event->acceptProposedAction();
    if (!externalGhost_ || externalGhost_->ids.empty()) {
        clearExternalGhost();
        dropApplications(bundles, event->position());
        return;
    }
    // Dropped on the ghost: the applications take its slots on the next turn, when the ghost, if it is still
    // the same, gives way to their real cells.
    traceGhost("land");
    if (externalLanding_)
        externalLanding_(externalGhost_->ids.front(), event->position());
    ghostLanding_ = services_.scheduler.after(0, [this, ghost = *externalGhost_] {
        if (externalGhost_ == ghost)
            externalGhost_.reset();
        apps_.addDroppedApplications(ghost.ids, ghost.placement);
        relayout();
    });
}

void DrawerView::paintEvent(QPaintEvent*) {
    const QRectF plate = plateRect();
    if (plate.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const QPainterPath outline = popupPlateOutline(plate, arrowOffset_);
    painter.fillPath(outline, kPlateFill);
    const VuzeThemeTokens& theme = VuzeThemeTokens::forColorScheme(ColorScheme::dark);
    painter.setPen(QPen(QBrush(panelRimGradient(theme, plate)), theme.panelRimLineWidth));
    painter.drawPath(outline);

    QFont title = platform::ui::UiFont::font(15, QFont::DemiBold);
    painter.setFont(title);
    painter.setPen(kTitleColor);
    painter.drawText(QRectF(plate.left(), plate.top() + kTitleCenterY - 12, plate.width(), 24),
                     Qt::AlignCenter, QStringLiteral("Drawer"));
    painter.fillRect(
        QRectF(plate.left() + kSidePadding, plate.top() + kHeaderHeight, plate.width() - 2 * kSidePadding, 1),
        kSeparatorColor);

    if (!layout_) {
        painter.setFont(platform::ui::UiFont::font(13, QFont::Normal));
        painter.setPen(kNoteColor);
        painter.drawText(QRectF(plate.left(), plate.top() + kGridTop, plate.width(), kNoteHeight),
                         Qt::AlignCenter, QStringLiteral("Drag apps here"));
        return;
    }
    for (const auto& [bundleID, frame] : cellFrames_) {
        // A ghost cell is an empty slot, and so is the cell of the application the drag carrier holds.
        if (bundleID != hiddenCell_ && (!externalGhost_ || std::ranges::find(externalGhost_->ids, bundleID) ==
                                                               externalGhost_->ids.end()))
            paintCell(painter, bundleID, frame);
    }
}

QImage DrawerView::cellImage(const std::string& bundleID) {
    constexpr double kScale = 2;
    QImage image(static_cast<int>(kCellWidth * kScale), static_cast<int>(kCellHeight * kScale),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintCell(painter, bundleID, QRectF(0, 0, kCellWidth, kCellHeight));
    return image;
}

void DrawerView::paintCell(QPainter& painter, const std::string& bundleID, const QRectF& frame) {
    painter.save();
    if (pressedCell_ == bundleID) {
        painter.translate(frame.center());
        painter.scale(kPressedScale, kPressedScale);
        painter.translate(-frame.center());
    }
    if (hoveredCell_ == bundleID)
        painter.fillPath(
            [&] {
                QPainterPath path;
                path.addRoundedRect(frame.adjusted(2, 0, -2, 0), 12, 12);
                return path;
            }(),
            kHoverFill);
    const QRectF icon(frame.center().x() - kIconSize / 2, frame.top() + kIconTop, kIconSize, kIconSize);
    const QImage image = services_.views.icons ? services_.views.icons(bundleID, kIconSize) : QImage();
    QPainterPath clip;
    clip.addRoundedRect(icon, kIconSize * 0.25, kIconSize * 0.25);
    // A hidden application's icon is dimmed, as on the strip.
    painter.setOpacity(apps_.isHidden(bundleID) ? 0.5 : 1);
    if (image.isNull()) {
        painter.fillPath(clip, QColor(142, 142, 147));
    } else {
        painter.setClipPath(clip);
        painter.drawImage(icon, image);
        painter.setClipping(false);
    }
    painter.setOpacity(1);
    if (apps_.isRunningForDisplay(bundleID)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kLabelColor);
        painter.drawEllipse(QPointF(frame.center().x(), icon.bottom() + kLabelGap / 2), 2, 2);
    }
    const QFont label = platform::ui::UiFont::font(kLabelSize, QFont::Normal);
    painter.setFont(label);
    painter.setPen(kLabelColor);
    const std::string name = services_.views.displayName ? services_.views.displayName(bundleID) : bundleID;
    const QString elided =
        QFontMetricsF(label).elidedText(QString::fromStdString(name), Qt::ElideRight, kLabelWidth);
    painter.drawText(
        QRectF(frame.center().x() - kLabelWidth / 2, icon.bottom() + kLabelGap, kLabelWidth, kLabelHeight),
        Qt::AlignHCenter | Qt::AlignTop, elided);
    painter.restore();
}

} // namespace wrenfold
