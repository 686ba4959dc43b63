#include "stacks/StackPopupFanView.h"

#include "appearance/ThemePainting.h"
#include "folders/FolderIconResolver.h"
#include "platform/DesktopRoles.h"
#include "platform/DispatchQueue.h"
#include "platform/Scheduler.h"
#include "platform/ui/FileDrag.h"
#include "platform/ui/SymbolFont.h"
#include "platform/ui/TimingCurve.h"
#include "platform/ui/UiFont.h"
#include "stacks/StackPopupBackdrop.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wrenfold {

using platform::Point;
using platform::Rect;

namespace {

// The circle the items fly along, as the one they rest on.
constexpr double kArcRadius = 3000;
constexpr double kIconSide = 64;
constexpr double kSmallestLabel = 0.00001;

double mix(double from, double to, double t) {
    // Exact at both ends, so a finished flight stands exactly in its place.
    return from * (1 - t) + to * t;
}

double eased(double t) {
    return platform::ui::TimingCurve::easeInOut().progress(std::clamp(t, 0.0, 1.0));
}

// Where an entry's shadow lies under its icon square (y down from the square's centre): a 96-point square
// centred 15 points below the icon's centre.
constexpr QRectF kShadowRect{-48, -33, 96, 96};
// The round plate of the item that opens the folder, and its glyph.
constexpr QRectF kPlateRect{-28, -28, 56, 56};
constexpr QRectF kGlyphRect{-18, -18, 36, 36};
constexpr double kPressShadeOpacity = 0.6;

// The soft shadow drawn under every entry, made once at scale 2.
const QImage& itemShadow() {
    static const QImage shadow = [] {
        QImage image(192, 192, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(2);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QRadialGradient gradient(QPointF(48, 48), 48);
        gradient.setColorAt(0, QColor(0, 0, 0, 150));
        gradient.setColorAt(0.45, QColor(0, 0, 0, 90));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QRectF(0, 0, 96, 96));
        return image;
    }();
    return shadow;
}

// A pressed icon: its colours kept at a small share of their brightness, its alpha whole.
QImage darkened(const QImage& icon) {
    QImage image = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const auto keep = [](int channel) {
                return static_cast<int>(std::lround(channel * StackPopupFanView::kPressedBrightness));
            };
            row[x] = qRgba(keep(qRed(row[x])), keep(qGreen(row[x])), keep(qBlue(row[x])), qAlpha(row[x]));
        }
    }
    return image;
}

// The icon's fade while closing: when it begins and how long it takes.
struct Fade {
    double begin;
    double duration;
};

} // namespace

std::vector<Point> StackPopupFanView::arcPath(Point from, Point to, int steps) {
    const double s = std::clamp((to.y - from.y) / kArcRadius, -1.0, 1.0);
    const double theta = std::asin(s);
    const double k = std::cos(theta);
    std::vector<Point> path;
    for (int j = 0; j <= steps; ++j) {
        const double t = steps > 0 ? static_cast<double>(j) / steps : 1.0;
        path.push_back(
            {from.x + kArcRadius * (1 - std::cos(theta * t)) + t * (to.x - (from.x + kArcRadius * (1 - k))),
             from.y + kArcRadius * std::sin(theta * t)});
    }
    path.back() = to;
    return path;
}

Point StackPopupFanView::alongPath(const std::vector<Point>& path, double fraction) {
    if (path.empty())
        return {};
    double total = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    if (fraction >= 1)
        return path.back();
    double remaining = std::max(fraction, 0.0) * total;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double length = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        if (length > 0 && remaining <= length) {
            const double t = remaining / length;
            return {mix(path[i - 1].x, path[i].x, t), mix(path[i - 1].y, path[i].y, t)};
        }
        remaining -= length;
    }
    return path.back();
}

FanCloseStyle StackPopupFanView::closeStyle(int index, bool opensFolder, bool landing) {
    if (opensFolder)
        return FanCloseStyle::fadesAtOnce;
    if (!landing)
        return FanCloseStyle::fadesMidway;
    // The first three shrink into the pile and stand in for the chip's cover layers.
    return index < 3 ? FanCloseStyle::staysVisible : FanCloseStyle::fadesLate;
}

double StackPopupFanView::iconOpacity(FanCloseStyle style, double elapsed) {
    Fade fade{0, 0};
    switch (style) {
    case FanCloseStyle::staysVisible:
        return 1;
    case FanCloseStyle::fadesLate:
        fade = {0.2, 0.1};
        break;
    case FanCloseStyle::fadesMidway:
        fade = {1.0 / 12, 1.0 / 6};
        break;
    case FanCloseStyle::fadesAtOnce:
        fade = {0, 0.175};
        break;
    }
    return 1 - std::clamp((elapsed - fade.begin) / fade.duration, 0.0, 1.0);
}

std::vector<StackFanItem> StackPopupFanView::items(const std::vector<FolderContentsLoader::Entry>& entries,
                                                   int overflow) {
    std::vector<StackFanItem> items;
    for (const auto& entry : entries)
        items.push_back({entry, entry.name});
    items.push_back({std::nullopt, overflow < 1 ? platform::withFileManagerName("Open in %1")
                                                : StackFanLayout::moreInFinderTitle(overflow)});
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
                                     std::vector<Rect> pileRects, Rect box, Actions actions, bool dark,
                                     QWidget* parent)
    : QWidget(parent), items_(std::move(items)), icons_(items_.size()), layout_(std::move(layout)),
      pileRects_(std::move(pileRects)), box_(box), actions_(std::move(actions)), dark_(dark) {
    setAttribute(Qt::WA_TranslucentBackground);
    for (std::size_t i = 0; i < items_.size() && i < layout_.items().size(); ++i)
        poses_.push_back(restPose(i));
    setBox(box);
}

StackPopupFanView::~StackPopupFanView() {
    lifetime_.end();
}

void StackPopupFanView::setBox(const Rect& box) {
    box_ = box;
    setFixedSize(static_cast<int>(std::ceil(box.width())), static_cast<int>(std::ceil(box.height())));
    update();
}

void StackPopupFanView::setDark(bool dark) {
    if (dark == dark_)
        return;
    dark_ = dark;
    update();
}

StackPopupFanView::Pose StackPopupFanView::restPose(std::size_t index) const {
    const auto& item = layout_.items()[index];
    return {.center = item.center, .rotation = item.rotation};
}

double StackPopupFanView::pileScale(std::size_t index) const {
    return pileRects_[index].width() / kIconSide;
}

void StackPopupFanView::showOpening(double elapsed) {
    const double t = std::clamp(elapsed / kFlightDuration, 0.0, 1.0);
    for (std::size_t i = 0; i < poses_.size() && i < pileRects_.size(); ++i) {
        const Pose rest = restPose(i);
        const Rect& pile = pileRects_[i];
        poses_[i] = {.center = alongPath(arcPath({pile.midX(), pile.midY()}, rest.center), eased(t)),
                     .scale = mix(pileScale(i), 1, t),
                     .rotation = mix(0, rest.rotation, t),
                     .labelScale = mix(kSmallestLabel, 1, eased(t)),
                     .labelOpacity = t,
                     .iconOpacity = 1,
                     .shadowOpacity = kShadowOpacity * t};
    }
    update();
}

void StackPopupFanView::beginClose(bool landing) {
    interactive_ = false;
    landing_ = landing;
    closeFrom_ = poses_;
}

void StackPopupFanView::showClosing(double elapsed) {
    const double t = std::clamp(elapsed / kFlightDuration, 0.0, 1.0);
    for (std::size_t i = 0; i < closeFrom_.size() && i < pileRects_.size(); ++i) {
        const Pose& from = closeFrom_[i];
        const Rect& pile = pileRects_[i];
        auto path = arcPath({pile.midX(), pile.midY()}, from.center);
        std::ranges::reverse(path);
        const auto style = closeStyle(static_cast<int>(i), !items_[i].entry.has_value(), landing_);
        poses_[i] = {.center = alongPath(path, eased(t)),
                     .scale = mix(from.scale, pileScale(i), t),
                     .rotation = mix(from.rotation, 0, t),
                     .labelScale = mix(from.labelScale, kSmallestLabel, eased(t)),
                     .labelOpacity = mix(from.labelOpacity, 0, t),
                     .iconOpacity = from.iconOpacity * iconOpacity(style, elapsed),
                     .shadowOpacity = mix(from.shadowOpacity, 0, t)};
    }
    update();
}

void StackPopupFanView::setIcon(int index, QImage icon) {
    if (index < 0 || static_cast<std::size_t>(index) >= icons_.size())
        return;
    icons_[static_cast<std::size_t>(index)] = std::move(icon);
    if (pressedIndex_ == index)
        pressedIcon_ = darkened(icons_[static_cast<std::size_t>(index)]);
    update();
}

const QImage& StackPopupFanView::icon(int index) const {
    static const QImage none;
    const auto i = static_cast<std::size_t>(index);
    return index >= 0 && i < icons_.size() ? icons_[i] : none;
}

void StackPopupFanView::loadThumbnails(const ThumbnailServices& services, double scale) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& entry = items_[i].entry;
        if (!entry || entry->isDirectory)
            continue;
        const int index = static_cast<int>(i);
        const FolderIconResolver::ThumbnailID id{
            .path = entry->url.string(), .stamp = entry->dateModified, .scale = scale, .side = kIconSide};
        // What the cache holds shows in the first frame; only missing thumbnails are made.
        if (auto cached = services.icons->cachedThumbnail(id)) {
            setIcon(index, std::move(*cached));
            continue;
        }
        platform::asyncThenMain(
            *services.queue, services.scheduler, lifetime_.token(),
            [icons = services.icons, id] { return icons->loadThumbnail(id); },
            [this, index](std::optional<QImage> thumbnail) {
                // A file without a picture keeps its icon.
                if (thumbnail)
                    setIcon(index, std::move(*thumbnail));
            });
    }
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
    const ColorScheme scheme = dark_ ? ColorScheme::dark : ColorScheme::light;
    const auto& theme = VuzeThemeTokens::forColorScheme(scheme);
    const QColor text = dark_ ? QColor(255, 255, 255, 242) : QColor(0, 0, 0, 219);
    const QColor capsule = dark_ ? QColor(40, 40, 40, 220) : QColor(246, 246, 246, 230);
    const QColor hairline = tintColor(theme.stackPopupHairline);
    // Later items first, so the item nearest the chip ends up on top where neighbours overlap.
    for (int i = static_cast<int>(poses_.size()) - 1; i >= 0; --i) {
        const auto index = static_cast<std::size_t>(i);
        const auto& item = layout_.items()[index];
        const Pose& pose = poses_[index];
        const bool opensFolder = !items_[index].entry;
        const bool pressed = pressedIndex_ == i;
        painter.save();
        painter.translate(toWidget(pose.center));
        // The layout turns counter-clockwise with y up; on the y-down canvas the same lean is the opposite
        // angle.
        painter.rotate(-pose.rotation * 180 / std::numbers::pi);
        painter.scale(pose.scale, pose.scale);
        if (!opensFolder) {
            painter.setOpacity(pose.shadowOpacity);
            painter.drawImage(kShadowRect, itemShadow());
        }
        painter.setOpacity(pose.iconOpacity);
        if (opensFolder) {
            // A frosted round plate with the folder glyph cut into it: darker on a light plate, lighter on
            // a dark one; a press shades the plate.
            painter.setPen(QPen(hairline, 0.5));
            painter.setBrush(StackPopupBackdrop::materialFill(scheme));
            painter.drawEllipse(kPlateRect);
            if (dark_)
                painter.setCompositionMode(QPainter::CompositionMode_Plus);
            platform::drawSymbol(painter, "folder.fill", kGlyphRect, tintColor(theme.stackPopupGlyph));
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            if (pressed) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(255 * kPressShadeOpacity))));
                painter.drawEllipse(kPlateRect);
            }
        } else if (const QImage& image = pressed ? pressedIcon_ : icons_[index]; !image.isNull()) {
            painter.drawImage(QRectF(-32, -32, 64, 64), image);
        } else {
            painter.setPen(QPen(hairline, 1));
            painter.setBrush(capsule);
            painter.drawEllipse(kPlateRect);
        }
        const double w = item.labelSize.width;
        const double h = item.labelSize.height;
        // The label grows out of, and shrinks into, its right-middle point beside the icon.
        painter.setOpacity(pose.labelOpacity);
        painter.translate(-37, 0);
        painter.scale(pose.labelScale, pose.labelScale);
        painter.translate(37, 0);
        const QRectF label(-37 - w, -h / 2, w, h);
        painter.setPen(QPen(hairline, 0.5));
        painter.setBrush(capsule);
        painter.drawRoundedRect(label, h / 2, h / 2);
        painter.setPen(text);
        const QRectF textBox = label.adjusted(11, 0, -11, 0);
        const QString title = QString::fromStdString(items_[index].title);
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
    pressPoint_ = event->position();
    pressedIcon_ = darkened(icons_[static_cast<std::size_t>(*index)]);
    update();
}

void StackPopupFanView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedIndex_ || QLineF(event->position(), pressPoint_).length() <= kDragDistance)
        return;
    const int index = *std::exchange(pressedIndex_, std::nullopt);
    pressedIcon_ = {};
    update();
    drag(index);
}

std::unique_ptr<QMimeData> StackPopupFanView::dragData(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size())
        return nullptr;
    const auto& entry = items_[static_cast<std::size_t>(index)].entry;
    if (!entry)
        return nullptr;
    return platform::ui::fileDragData(entry->url);
}

// An entry dragged out carries its location (a text/uri-list) to other programs, which copy or move it as
// they decide; the folder's own item drags nothing.
void StackPopupFanView::drag(int index) {
    auto carried = dragData(index);
    if (!carried)
        return;
    platform::ui::dragFileOut(this, std::move(carried), icons_[static_cast<std::size_t>(index)],
                              static_cast<int>(kIconSide));
}

void StackPopupFanView::mouseReleaseEvent(QMouseEvent* event) {
    const auto pressed = std::exchange(pressedIndex_, std::nullopt);
    pressedIcon_ = {};
    update();
    if (pressed && itemAt(event->position()) == pressed && actions_.activate)
        actions_.activate(*pressed);
}

StackPopupClickCatcher::StackPopupClickCatcher(std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), onClick_(std::move(onClick)) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void StackPopupClickCatcher::mousePressEvent(QMouseEvent*) {
    if (onClick_)
        onClick_();
}

} // namespace wrenfold
