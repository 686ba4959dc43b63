#include "stacks/StackPopupSnapshot.h"

#include "folders/FolderContentsLoader.h"
#include "folders/FolderIconResolver.h"
#include "model/EnvironmentSwitch.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DispatchQueue.h"
#include "platform/FileIcons.h"
#include "platform/Paths.h"
#include "platform/ui/OffscreenRenderer.h"
#include "platform/ui/UiFont.h"
#include "stacks/StackPopupFanView.h"

#include <QFontMetricsF>
#include <QSaveFile>

#include <charconv>
#include <cmath>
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

} // namespace

StackPopupSnapshot::StackPopupSnapshot(Services services) : services_(services) {}
StackPopupSnapshot::~StackPopupSnapshot() = default;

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

bool StackPopupSnapshot::runIfRequested() {
    const auto value = stringValue(EnvironmentSwitch::stackPopupSnapshot, services_.environment);
    if (!value || value->empty() || !value->starts_with("fan:"))
        return false;
    startFanSnapshot(value->substr(4));
    return true;
}

void StackPopupSnapshot::startFanSnapshot(const std::filesystem::path& folder) {
    // A folder that cannot be listed shows as an empty fan.
    auto entries =
        FolderContentsLoader::listEntries(folder).value_or(std::vector<FolderContentsLoader::Entry>{});
    FolderContentsLoader::sortEntriesByName(entries);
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
        fanView_->loadThumbnails(
            {.icons = icons_,
             .queue = services_.queues->make(std::string(platform::kBundleIdentifier) + ".stack-snapshot",
                                             platform::QueueKind::concurrent,
                                             platform::QualityOfService::userInitiated),
             .scheduler = services_.scheduler},
            kPictureScale);
    }
    timer_ = services_.scheduler.after(kFanDelay, [this] { writeFanSnapshot(); });
}

void StackPopupSnapshot::writeFanSnapshot() {
    const auto folder = services_.paths.temporary();
    if (folder && fanView_) {
        // A picture that cannot be written is skipped; the text is still written.
        const QImage image = platform::ui::OffscreenRenderer::render(*fanView_, kPictureScale);
        (void)platform::ui::OffscreenRenderer::writePng(
            image, QString::fromStdString((*folder / kPictureName).string()));
        (void)writeText(*folder / kTextName, fanText(fanView_->layout(), box_));
    }
    fanView_.reset();
}

} // namespace wrenfold
