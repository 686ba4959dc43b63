#include "folders/FolderGridPopupView.h"

#include "appearance/ThemePainting.h"
#include "chips/ClosureMenuItem.h"
#include "folders/FolderIconResolver.h"
#include "folders/StackCellLabel.h"
#include "platform/DispatchQueue.h"
#include "platform/FileOpener.h"
#include "platform/Scheduler.h"
#include "platform/ui/FileDrag.h"

#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace wrenfold {

namespace {

// How long a change of the items animates.
constexpr platform::TimeInterval kGridChangeDuration = 0.22;
// Cached thumbnails and icons are made for a display of this scale.
constexpr double kScale = 2;

void drawFitted(QPainter& painter, const QImage& image, const QRectF& square) {
    QSizeF size = image.size() / image.devicePixelRatio();
    size.scale(square.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(square.center().x() - size.width() / 2, square.center().y() - size.height() / 2,
                             size.width(), size.height()),
                      image);
}

} // namespace

FolderGridPopupView::FolderGridPopupView(
    Services services, std::filesystem::path root, FolderSortOrder sortOrder,
    std::optional<std::vector<FolderContentsLoader::Entry>> initialEntries,
    FolderGridContent::ShapeRule shape, Callbacks callbacks, ColorScheme scheme, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), root_(std::move(root)), shape_(std::move(shape)),
      callbacks_(std::move(callbacks)), scheme_(scheme),
      model_(std::make_unique<FolderPopupModel>(services_.model, sortOrder, std::move(initialEntries))) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(model_.get(), &FolderPopupModel::entriesChanged, this, [this] { rebuild(); });
    connect(model_.get(), &FolderPopupModel::loadFailedChanged, this, [this] { rebuild(); });
    connect(model_.get(), &FolderPopupModel::didFirstLoadChanged, this, [this] {
        // The first filling is drawn as it is; every later change of the items animates.
        services_.model.scheduler.post(lifetime_.token(), [this] { animatesGridChanges_ = true; });
    });
    rebuild();
}

FolderGridPopupView::~FolderGridPopupView() {
    lifetime_.end();
}

const std::filesystem::path& FolderGridPopupView::currentFolder() const {
    return drillStack_.empty() ? root_ : drillStack_.back();
}

bool FolderGridPopupView::hasImage(const std::filesystem::path& path) const {
    return icons_.contains(path) || thumbnails_.contains(path);
}

void FolderGridPopupView::appear() {
    model_->load(root_);
    if (model_->didFirstLoad())
        animatesGridChanges_ = true;
}

void FolderGridPopupView::disappear() {
    model_->stopWatching();
}

void FolderGridPopupView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appear();
}

void FolderGridPopupView::hideEvent(QHideEvent* event) {
    disappear();
    QWidget::hideEvent(event);
}

void FolderGridPopupView::loadCurrentFolder() {
    model_->load(currentFolder());
    rebuild();
}

void FolderGridPopupView::rebuild() {
    const FolderGridContent previous = std::move(content_);
    content_ = FolderGridContent::make(currentFolder(), model_->entries(), model_->loadFailed(),
                                       !drillStack_.empty(), shape_);
    const auto paths = [](const FolderGridContent& content) {
        std::vector<std::filesystem::path> list;
        for (const auto& cell : content.cells)
            list.push_back(cell.path);
        return list;
    };
    const bool cellsChanged = paths(previous) != paths(content_);
    if (cellsChanged)
        // A press on a cell that moved or left no longer opens or drags what took its place.
        gesture_.cancel();
    if (animatesGridChanges_ && services_.clock && cellsChanged) {
        cellsFrom_.clear();
        for (std::size_t i = 0; i < previous.cells.size(); ++i)
            cellsFrom_[previous.cells[i].path] = previous.cellFrame(i);
        gridTransition_ =
            std::make_unique<platform::ui::Transition>(services_.model.scheduler, *services_.clock);
        gridProgress_ = 0;
        gridTransition_->start(platform::ui::Animation::easeInOut(kGridChangeDuration),
                               [this](double progress) {
                                   gridProgress_ = progress;
                                   update();
                               });
    }
    setFixedSize(content_.size.toSize());
    requestImages();
    update();
    if (content_.title != previous.title || content_.note != previous.note ||
        content_.showsBack != previous.showsBack || content_.columns != previous.columns ||
        content_.rows != previous.rows || content_.visibleRows != previous.visibleRows ||
        content_.scrolls != previous.scrolls)
        Q_EMIT contentChanged();
}

void FolderGridPopupView::requestImages() {
    auto& resolver = *services_.icons;
    for (const auto& cell : content_.cells) {
        const auto path = cell.path;
        if (cell.kind == FolderGridCell::Kind::openInFinder) {
            if (!icons_.contains(path))
                icons_[path] = resolver.icon(path.string(), FolderGridContent::kIcon);
            continue;
        }
        const FolderIconResolver::ThumbnailID id{
            .path = path.string(), .stamp = cell.stamp, .scale = kScale, .side = FolderGridContent::kIcon};
        // What the caches hold shows in the first frame (the opener preloaded the first items).
        if (!icons_.contains(path))
            if (auto cached = resolver.cachedIcon(path.string()))
                icons_[path] = *cached;
        if (cell.wantsPreview && !thumbnails_.contains(path))
            if (auto cached = resolver.cachedThumbnail(id))
                thumbnails_[path] = *cached;
        if (icons_.contains(path) && (!cell.wantsPreview || thumbnails_.contains(path)))
            continue;
        if (!requested_.insert(path).second)
            continue;
        struct Images {
            std::optional<QImage> icon;
            std::optional<QImage> thumbnail;
        };
        platform::asyncThenMain(
            *services_.iconQueue, services_.model.scheduler, lifetime_.token(),
            [icons = services_.icons, id, wantsPreview = cell.wantsPreview] {
                Images images;
                icons->cacheIcons({id.path});
                images.icon = icons->cachedIcon(id.path);
                if (wantsPreview)
                    images.thumbnail = icons->loadThumbnail(id);
                return images;
            },
            [this, path](Images images) {
                if (images.icon)
                    icons_[path] = *images.icon;
                if (images.thumbnail)
                    thumbnails_[path] = *images.thumbnail;
                update();
            });
    }
}

void FolderGridPopupView::tap(std::size_t cellIndex) {
    if (cellIndex >= content_.cells.size())
        return;
    const auto& cell = content_.cells[cellIndex];
    if (cell.kind == FolderGridCell::Kind::openInFinder) {
        opened(currentFolder(), services_.menu.opener.open(currentFolder()));
        return;
    }
    if (cell.isDirectory) {
        drillStack_.push_back(cell.path);
        loadCurrentFolder();
        return;
    }
    opened(cell.path, openItem(services_.menu.opener, cell.path, false));
}

void FolderGridPopupView::opened(const std::filesystem::path& item, bool tookIt) {
    if (!tookIt) {
        if (callbacks_.onOpenFailed)
            callbacks_.onOpenFailed(item);
        return;
    }
    if (callbacks_.onFileOpened)
        callbacks_.onFileOpened();
}

void FolderGridPopupView::back() {
    if (drillStack_.empty())
        return;
    drillStack_.pop_back();
    loadCurrentFolder();
}

std::optional<MenuModel> FolderGridPopupView::contextMenu(std::size_t cellIndex) {
    if (cellIndex >= content_.cells.size() || content_.cells[cellIndex].kind != FolderGridCell::Kind::item)
        return std::nullopt;
    const auto& cell = content_.cells[cellIndex];
    FileItemMenuBuilder::Context context{.url = cell.path,
                                         .isDirectory = cell.isDirectory,
                                         .closePopup = callbacks_.onFileOpened,
                                         .pinFolder = {},
                                         .removeFromShelf = {},
                                         .onTrashed = {}};
    if (cell.isDirectory && callbacks_.isFolderPinned && !callbacks_.isFolderPinned(cell.path)) {
        context.pinFolder = [pin = callbacks_.onPinFolder, path = cell.path] {
            if (pin)
                pin(path);
        };
    }
    return FileItemMenuBuilder::makeMenu(context, services_.menu);
}

void FolderGridPopupView::mousePressEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    const bool secondary = event->button() == Qt::RightButton ||
                           (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier));
    const auto index = content_.cellAt(point);
    if (!index)
        return;
    if (!secondary) {
        gesture_.press(*index, point);
        return;
    }
    if (auto menu = contextMenu(*index); menu && !menu->isEmpty()) {
        QMenu* shown = makeQMenu(*menu, this);
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->popup(event->globalPosition().toPoint());
    }
}

void FolderGridPopupView::mouseMoveEvent(QMouseEvent* event) {
    const auto index = gesture_.move(event->position());
    auto carried = index ? dragData(*index) : nullptr;
    if (!carried)
        return;
    const auto found = icons_.find(content_.cells[*index].path);
    platform::ui::dragFileOut(this, std::move(carried), found == icons_.end() ? QImage() : found->second, 64);
}

void FolderGridPopupView::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto tapped = gesture_.release(content_.cellAt(event->position())))
        tap(*tapped);
}

std::unique_ptr<QMimeData> FolderGridPopupView::dragData(std::size_t cellIndex) const {
    if (cellIndex >= content_.cells.size() || content_.cells[cellIndex].kind != FolderGridCell::Kind::item)
        return nullptr;
    return platform::ui::fileDragData(content_.cells[cellIndex].path);
}

void FolderGridPopupView::setColorScheme(ColorScheme scheme) {
    scheme_ = scheme;
    update();
}

void FolderGridPopupView::paintEvent(QPaintEvent* event) {
    const auto& theme = VuzeThemeTokens::forColorScheme(scheme_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    const StackCellLabel label;
    const StackCellLabel command{.isCommand = true};
    const QColor labelColor = tintColor(theme.stackPopupText);
    for (std::size_t i = 0; i < content_.cells.size(); ++i) {
        const auto& cell = content_.cells[i];
        QRectF frame = content_.cellFrame(i);
        // While the items change, kept cells slide from where they were and new ones fade in.
        painter.setOpacity(1);
        if (gridProgress_ < 1) {
            if (const auto from = cellsFrom_.find(cell.path); from != cellsFrom_.end()) {
                const QRectF start = from->second;
                frame.moveTopLeft(start.topLeft() + (frame.topLeft() - start.topLeft()) * gridProgress_);
            } else {
                painter.setOpacity(gridProgress_);
            }
        }
        // Only the rows the chrome shows are drawn.
        if (!frame.intersects(event->rect()))
            continue;
        const QRectF image(frame.left() + (FolderGridContent::kCell - FolderGridContent::kIcon) / 2,
                           frame.top() + FolderGridContent::kIconTop, FolderGridContent::kIcon,
                           FolderGridContent::kIcon);
        // A thumbnail replaces the icon once it arrives; without either the label shows alone.
        if (const auto thumb = thumbnails_.find(cell.path); thumb != thumbnails_.end())
            drawFitted(painter, thumb->second, image);
        else if (const auto icon = icons_.find(cell.path); icon != icons_.end())
            drawFitted(painter, icon->second, image);
        (cell.kind == FolderGridCell::Kind::item ? label : command)
            .paint(painter, frame.left(), image.bottom(), cell.label, labelColor);
    }
}

} // namespace wrenfold
