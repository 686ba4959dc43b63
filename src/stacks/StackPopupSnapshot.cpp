#include "stacks/StackPopupSnapshot.h"

#include "folders/FolderContentsLoader.h"
#include "folders/FolderIconResolver.h"
#include "model/EnvironmentSwitch.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DispatchQueue.h"
#include "platform/FileIcons.h"
#include "platform/Paths.h"
#include "platform/Screens.h"
#include "platform/ui/OffscreenRenderer.h"
#include "stacks/StackPopupBackdrop.h"
#include "stacks/StackPopupCoordinator.h"
#include "stacks/StackPopupFanView.h"

#include <QSaveFile>
#include <QWindow>

#include <charconv>
#include <cmath>
#include <mutex>
#include <numbers>

namespace wrenfold {

using platform::Rect;

namespace {

std::string point(double x, double y) {
    return "(" + StackPopupSnapshot::measure(x) + ", " + StackPopupSnapshot::measure(y) + ")";
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}

// A folder that cannot be listed shows empty.
std::vector<FolderContentsLoader::Entry> entriesByName(const std::filesystem::path& folder) {
    auto entries =
        FolderContentsLoader::listEntries(folder).value_or(std::vector<FolderContentsLoader::Entry>{});
    FolderContentsLoader::sortEntriesByName(entries);
    return entries;
}

} // namespace

// What the failure observer reports, from whichever thread made the thumbnail.
struct StackPopupSnapshot::FailureLines {
    std::mutex mutex;
    std::vector<std::string> lines;
};

StackPopupSnapshot::StackPopupSnapshot(Services services) : services_(std::move(services)) {}

StackPopupSnapshot::~StackPopupSnapshot() {
    if (failures_ && icons_)
        icons_->setThumbnailFailureObserver({});
}

std::string StackPopupSnapshot::measure(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

Rect StackPopupSnapshot::fanBox(const StackFanLayout& layout) {
    Rect box(-20, -20, 40, 40);
    if (const auto bounds = layout.bounds()) {
        const double x0 = std::min(box.minX(), bounds->minX());
        const double y0 = std::min(box.minY(), bounds->minY());
        box = Rect(x0, y0, std::max(box.maxX(), bounds->maxX()) - x0,
                   std::max(box.maxY(), bounds->maxY()) - y0);
    }
    box = box.insetBy(-4, -4);
    // Integral: the smallest whole-point rectangle that holds it.
    const double x0 = std::floor(box.minX());
    const double y0 = std::floor(box.minY());
    return Rect(x0, y0, std::ceil(box.maxX()) - x0, std::ceil(box.maxY()) - y0);
}

std::string StackPopupSnapshot::fanText(const StackFanLayout& layout, const Rect& box) {
    std::string text = "fan " + std::to_string(layout.items().size()) + " items, box (" +
                       measure(box.origin.x) + ", " + measure(box.origin.y) + ", " + measure(box.size.width) +
                       ", " + measure(box.size.height) + "), tile centre at " +
                       point(-box.origin.x, -box.origin.y) + " from the bottom-left\n";
    for (std::size_t i = 0; i < layout.items().size(); ++i) {
        const auto& item = layout.items()[i];
        if (i > 0)
            text += "\n";
        text += "item " + std::to_string(i) + " centre " + point(item.center.x, item.center.y) + " angle " +
                measure(item.rotation * 180 / std::numbers::pi);
    }
    return text;
}

StackGridLayout::Limits StackPopupSnapshot::gridLimits(platform::Size screen) {
    return StackGridLayout::Limits::stack(screen.width, screen.height, screen.height - 110);
}

std::string StackPopupSnapshot::gridText(std::size_t entries, platform::Size window, double scale,
                                         const std::vector<std::string>& failures) {
    std::string text = std::to_string(entries) + " entries, window " + measure(window.width) + "x" +
                       measure(window.height) + ", scale " + measure(scale);
    for (const auto& line : failures)
        text += "\n" + line;
    return text;
}

bool StackPopupSnapshot::runIfRequested() {
    const auto value = stringValue(EnvironmentSwitch::stackPopupSnapshot, services_.environment);
    if (!value || value->empty())
        return false;
    if (value->starts_with("fan:"))
        startFanSnapshot(value->substr(4));
    else
        startGridSnapshot(*value);
    return true;
}

std::shared_ptr<platform::DispatchQueue> StackPopupSnapshot::makeQueue() const {
    return services_.queues->make(std::string(platform::kBundleIdentifier) + ".stack-snapshot",
                                  platform::QueueKind::concurrent, platform::QualityOfService::userInitiated);
}

void StackPopupSnapshot::startGridSnapshot(const std::string& what) {
    const PopupContent content = what == "shelf"   ? PopupContent::shelf()
                                 : what == "trash" ? PopupContent::trash()
                                                   : PopupContent::folder(what);
    std::vector<FolderContentsLoader::Entry> entries;
    if (content.kind == PopupContent::Kind::folder)
        entries = entriesByName(what);
    gridEntries_ = entries.size();

    icons_ = services_.gridIcons ? services_.gridIcons() : nullptr;
    if (icons_ && services_.queues && services_.completions && !entries.empty()) {
        std::vector<std::string> paths;
        for (const auto& entry : entries)
            paths.push_back(entry.url.string());
        icons_->preloadIcons(paths, kIconWait, *makeQueue(), *services_.completions);
    }
    if (icons_) {
        failures_ = std::make_shared<FailureLines>();
        icons_->setThumbnailFailureObserver([failures = failures_](const std::string& line) {
            const std::scoped_lock lock(failures->mutex);
            failures->lines.push_back(line);
        });
    }

    platform::Size screen = kFallbackScreen;
    if (services_.screens)
        if (const auto main = services_.screens->mainScreenIndex())
            screen = services_.screens->screens().at(*main).frame.size;
    StackPopupGridRequest request{.content = content,
                                  .folder = std::nullopt,
                                  .gridLimits = gridLimits(screen),
                                  .scheme = services_.scheme,
                                  .closePopup = [] {},
                                  .openFailed = [](const std::filesystem::path&) {},
                                  .onContentResize = {}};
    if (content.kind == PopupContent::Kind::folder)
        request.folder = StackFolderOpening{
            .listing = entries, .sortOrder = FolderSortOrder::name, .viewMode = FolderViewMode::automatic};
    // The window follows the plate when the content changes size before the picture is taken.
    request.onContentResize = [this](platform::Size plate) {
        if (!gridWindow_)
            return;
        gridWindow_->setPlateSize(plate);
        const auto panel = StackPopupBackdrop::panelSize(plate);
        gridWindow_->resize(static_cast<int>(std::ceil(panel.width)),
                            static_cast<int>(std::ceil(panel.height)));
    };
    if (QWidget* grid = services_.makeGrid ? services_.makeGrid(request) : nullptr) {
        const platform::Size plate{static_cast<double>(grid->width()), static_cast<double>(grid->height())};
        gridWindow_ = std::make_unique<StackPopupBackdrop>(grid, services_.scheme);
        gridWindow_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        gridWindow_->setAttribute(Qt::WA_TranslucentBackground);
        gridWindow_->setAttribute(Qt::WA_ShowWithoutActivating);
        request.onContentResize(plate);
        // Far off every screen: shown, so that it lays out and loads as a pop-up does, but never seen.
        gridWindow_->move(-30000, -30000);
        gridWindow_->show();
    }
    timer_ = services_.scheduler.after(kGridDelay, [this] { writeGridSnapshot(); });
}

void StackPopupSnapshot::writeGridSnapshot() {
    if (icons_)
        icons_->setThumbnailFailureObserver({});
    std::vector<std::string> failures;
    if (failures_) {
        const std::scoped_lock lock(failures_->mutex);
        failures = failures_->lines;
    }
    platform::Size window;
    double scale = 0;
    if (gridWindow_) {
        window = {static_cast<double>(gridWindow_->width()), static_cast<double>(gridWindow_->height())};
        if (const QWindow* handle = gridWindow_->windowHandle())
            scale = handle->devicePixelRatio();
    }
    writeFiles(gridWindow_.get(), scale, gridText(gridEntries_, window, scale, failures));
    gridWindow_.reset();
    failures_.reset();
    icons_.reset();
}

void StackPopupSnapshot::writeFiles(QWidget* view, double scale, const std::string& text) const {
    const auto folder = services_.paths.temporary();
    if (!folder)
        return;
    // A picture that cannot be made or written is skipped; the text is still written.
    if (view && scale > 0) {
        const QImage image = platform::ui::OffscreenRenderer::render(*view, scale);
        (void)platform::ui::OffscreenRenderer::writePng(
            image, QString::fromStdString((*folder / kPictureName).string()));
    }
    (void)writeText(*folder / kTextName, text);
}

void StackPopupSnapshot::startFanSnapshot(const std::filesystem::path& folder) {
    auto entries = entriesByName(folder);
    if (entries.size() > kFanEntries)
        entries.resize(kFanEntries);

    auto items = StackPopupFanView::items(entries, 0);
    const auto labelSizes = StackPopupFanView::labelSizes(items);
    StackFanLayout layout(labelSizes, {0, 0}, 32.5);
    box_ = fanBox(layout);
    fanView_ = std::make_unique<StackPopupFanView>(std::move(items), std::move(layout),
                                                   std::vector<platform::Rect>{}, box_,
                                                   StackPopupFanView::Actions{}, false);
    if (services_.fileIcons) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            fanView_->setIcon(static_cast<int>(i), services_.fileIcons->icon(entries[i].url, 128));
        fanView_->setIcon(static_cast<int>(entries.size()), services_.fileIcons->icon(folder, 128));
    }
    if (services_.fileIcons && services_.queues) {
        icons_ = std::make_shared<FolderIconResolver>(*services_.fileIcons);
        fanView_->loadThumbnails({.icons = icons_, .queue = makeQueue(), .scheduler = services_.scheduler},
                                 kPictureScale);
    }
    timer_ = services_.scheduler.after(kFanDelay, [this] { writeFanSnapshot(); });
}

void StackPopupSnapshot::writeFanSnapshot() {
    if (fanView_)
        writeFiles(fanView_.get(), kPictureScale, fanText(fanView_->layout(), box_));
    fanView_.reset();
}

} // namespace wrenfold
