#include "drawer/DrawerView.h"

#include "diagnostics/HoverTrace.h"
#include "drawer/DrawerAppDrop.h"
#include "drawer/DrawerApps.h"
#include "platform/ui/UiFont.h"
#include "stacks/StackPopupBackdrop.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace wrenfold {
namespace {

constexpr double kPressedScale = 0.93;
// The cells stand on the always-dark plate.
const QColor kLabelColor(255, 255, 255, 217);
const QColor kHoverFill(255, 255, 255, 26);

const StackCellMetrics& cellMetrics() {
    return StackPlateMetrics::drawer().cell;
}

// A dark glyph on a clear ground, as many X programs draw their icons (xterm's is black): it would vanish on
// the dark plate, so it gets a light tile of its own.
bool isDarkGlyphOnClear(const QImage& icon) {
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    long long clear = 0;
    long long inked = 0;
    double lightness = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) < 64) {
                ++clear;
            } else {
                ++inked;
                lightness += qGray(row[x]);
            }
        }
    }
    return inked > 0 && clear * 5 >= image.width() * image.height() &&
           lightness / static_cast<double>(inked) < 80;
}

} // namespace

DrawerView::DrawerView(DrawerApps& apps, std::shared_ptr<DrawerShowingModel> showing,
                       StackGridLayout::Limits limits, Services services, Callbacks callbacks,
                       QWidget* parent)
    : QWidget(parent), apps_(apps), showing_(std::move(showing)), limits_(limits),
      services_(std::move(services)), callbacks_(std::move(callbacks)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // Drops are taken by the whole plate, which hands them on to the grid.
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

StackPopupBackdrop* DrawerView::inPanel(std::function<void(platform::Size)> onPanelSize) {
    auto* chrome = new StackPopupChrome(this, StackPlateMetrics::drawer(), StackPopupAppearance::alwaysDark,
                                        ColorScheme::dark);
    chrome->setAcceptDrops(true);
    chrome->installEventFilter(this);
    auto* backdrop = new StackPopupBackdrop(chrome, ColorScheme::dark);
    chrome->onContentSizeChange = [backdrop, onPanelSize = std::move(onPanelSize)](platform::Size plate) {
        backdrop->setPlateSize(plate);
        if (onPanelSize)
            onPanelSize(StackPopupBackdrop::panelSize(plate));
    };
    chrome_ = chrome;
    relayout();
    // The chrome reports changes only: the first size is handed on here.
    chrome->onContentSizeChange(StackPopupChrome::contentSize(StackPlateMetrics::drawer(), chrome->layout(),
                                                              chrome->header().note.has_value()));
    return backdrop;
}

void DrawerView::relayout() {
    displayed_ = externalGhost_
                     ? DrawerAppDrop::reorder(drawerIDs(), externalGhost_->ids, externalGhost_->placement)
                     : drawerIDs();
    const int members = static_cast<int>(displayed_.size());
    layout_ = showing_->gridLayout(members, members, limits_);
    allFrames_.clear();
    const auto& cell = cellMetrics();
    int rows = 0;
    if (layout_) {
        rows = (members + layout_->columns - 1) / layout_->columns;
        for (std::size_t i = 0; i < displayed_.size(); ++i) {
            const int column = static_cast<int>(i) % layout_->columns;
            const int row = static_cast<int>(i) / layout_->columns;
            allFrames_[displayed_[i]] =
                QRectF(column * cell.cellWidth, row * cell.cellHeight, cell.cellWidth, cell.cellHeight);
        }
    }
    setFixedSize(static_cast<int>(std::ceil((layout_ ? layout_->columns : 0) * cell.cellWidth)),
                 static_cast<int>(std::ceil(rows * cell.cellHeight)));
    if (chrome_) {
        // An empty drawer shows its hint where the grid would be.
        chrome_->setHeader(
            {.title = QCoreApplication::translate("Popup", "Drawer").toStdString(),
             .note = layout_ ? std::nullopt
                             : std::optional(
                                   QCoreApplication::translate("Popup", "Drag apps here").toStdString()),
             .showsBack = false});
        chrome_->setLayout(layout_.value_or(StackGridLayout::Result{3, 0, false}));
    }
    update();
}

const std::map<std::string, QRectF>& DrawerView::cellFrames() const {
    // The chrome scrolls the grid by moving it in its viewport: a cell is shown while its middle is in view.
    const QWidget* viewport = parentWidget();
    const double top = -pos().y();
    const double bottom = top + (viewport ? viewport->height() : height());
    std::map<std::string, QRectF> shown;
    for (const auto& [bundleID, frame] : allFrames_) {
        if (frame.center().y() >= top && frame.center().y() < bottom)
            shown.emplace(bundleID, frame);
    }
    // Kept while nothing changed, so that lookups into it stay valid across calls.
    if (shown != shownFrames_)
        shownFrames_ = std::move(shown);
    return shownFrames_;
}

std::optional<std::string> DrawerView::cellAt(QPointF point) const {
    for (const auto& [bundleID, frame] : cellFrames()) {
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
    apps_.addDroppedApplications(ids, DrawerAppDrop::placement(point, cellFrames(), displayed_));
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
    ghostHeldAt_ = services_.heldPointer ? services_.heldPointer() : std::nullopt;
    armGhostExpiry();
    const auto current = externalGhost_ ? std::optional(externalGhost_->placement) : std::nullopt;
    const auto placement = DrawerAppDrop::ghostPlacement(*point, cellFrames(), displayed_, ids, current);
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

bool DrawerView::dragEntered(const QMimeData& mime, QPointF point) {
    // Any drag over the drawer holds it open; only applications are taken.
    setDropTargeted(true);
    const auto ids = draggedApplicationIDs(mime);
    if (ids.empty())
        return false;
    externalHoverMoved(point, ids);
    return true;
}

bool DrawerView::dragMoved(const QMimeData& mime, std::optional<QPointF> point) {
    setDropTargeted(point.has_value());
    const auto ids = draggedApplicationIDs(mime);
    externalHoverMoved(point, ids);
    return point.has_value() && !ids.empty();
}

// A drag the drawer does not take is still answered, without an action, while it is over the drawer: its drop
// then comes here, is refused, and ends the spring that opened the drawer.
void DrawerView::answerDrag(QDragMoveEvent& drag, bool taken, bool overDrawer) {
    if (taken) {
        drag.acceptProposedAction();
    } else if (overDrawer) {
        drag.setDropAction(Qt::IgnoreAction);
        drag.accept();
    } else {
        drag.ignore();
    }
}

void DrawerView::dragLeft() {
    setDropTargeted(false);
    externalHoverMoved(std::nullopt, {});
}

void DrawerView::armGhostExpiry() {
    ghostExpiry_ = services_.scheduler.after(kGhostExpiry, [this] {
        if (ghostHeldAt_ && services_.heldPointer() == ghostHeldAt_) {
            armGhostExpiry(); // resting on the drawer, not lost
            return;
        }
        clearExternalGhost();
    });
}

bool DrawerView::dropped(const QMimeData& mime, QPointF point) {
    const auto bundles = DrawerAppDrop::applicationBundles(mime, services_.views.resolveApplication);
    setDropTargeted(false);
    // Told after the hover ended, so the drawer the drag sprang open stays open.
    if (callbacks_.onDrop)
        callbacks_.onDrop();
    ghostExpiry_.cancel();
    if (bundles.empty()) {
        clearExternalGhost();
        return false;
    }
    if (!externalGhost_ || externalGhost_->ids.empty()) {
        clearExternalGhost();
        dropApplications(bundles, point);
        return true;
    }
    // Dropped on the ghost: the applications take its slots on the next turn, when the ghost, if it is still
    // the same, gives way to their real cells.
    traceGhost("land");
    if (externalLanding_)
        externalLanding_(externalGhost_->ids.front(), point);
    ghostLanding_ = services_.scheduler.after(0, [this, ghost = *externalGhost_] {
        if (externalGhost_ == ghost)
            externalGhost_.reset();
        apps_.addDroppedApplications(ghost.ids, ghost.placement);
        relayout();
    });
    return true;
}

void DrawerView::dragEnterEvent(QDragEnterEvent* event) {
    answerDrag(*event, dragEntered(*event->mimeData(), event->position()), true);
}

void DrawerView::dragMoveEvent(QDragMoveEvent* event) {
    answerDrag(*event, dragMoved(*event->mimeData(), event->position()), true);
}

void DrawerView::dragLeaveEvent(QDragLeaveEvent*) {
    dragLeft();
}

void DrawerView::dropEvent(QDropEvent* event) {
    if (dropped(*event->mimeData(), event->position()))
        event->acceptProposedAction();
}

bool DrawerView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != chrome_)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const QPointF at = drag->position();
        const bool onPlate = chrome_->rect().contains(at.toPoint());
        const QPointF point = mapFrom(chrome_, at);
        const bool taken = event->type() == QEvent::DragEnter
                               ? onPlate && dragEntered(*drag->mimeData(), point)
                               : dragMoved(*drag->mimeData(), onPlate ? std::optional(point) : std::nullopt);
        answerDrag(*drag, taken, onPlate);
        return true;
    }
    case QEvent::DragLeave:
        dragLeft();
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (dropped(*drop->mimeData(), mapFrom(chrome_, drop->position())))
            drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

void DrawerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const auto& [bundleID, frame] : allFrames_) {
        // A ghost cell is an empty slot, and so is the cell of the application the drag carrier holds.
        if (bundleID != hiddenCell_ && (!externalGhost_ || std::ranges::find(externalGhost_->ids, bundleID) ==
                                                               externalGhost_->ids.end()))
            paintCell(painter, bundleID, frame);
    }
}

QImage DrawerView::cellImage(const std::string& bundleID) {
    constexpr double kScale = 2;
    const auto& cell = cellMetrics();
    QImage image(static_cast<int>(cell.cellWidth * kScale), static_cast<int>(cell.cellHeight * kScale),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintCell(painter, bundleID, QRectF(0, 0, cell.cellWidth, cell.cellHeight));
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
        if (isDarkGlyphOnClear(image))
            painter.fillPath(clip, QColor(229, 229, 234));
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
