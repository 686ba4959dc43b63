#include "drawer/DrawerCapsuleButton.h"

#include "appearance/ThemePainting.h"
#include "chips/NativeMenuHost.h"
#include "dragdrop/DragController.h"
#include "drawer/DrawerApps.h"
#include "drawer/DrawerCapsulePaging.h"
#include "platform/ui/SymbolFont.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace wrenfold {
namespace {

// Animation frames while the page position moves.
constexpr platform::TimeInterval kFrameInterval = 1.0 / 60;
// A launching icon rises and falls every quarter second.
constexpr platform::TimeInterval kBouncePhase = 0.25;
constexpr double kPressedScale = 0.93;
constexpr double kTargetedScale = 1.04;
constexpr double kGlowOutset = 15;
constexpr double kGlowBlur = 5;
constexpr platform::TimeInterval kTargetedDuration = 0.22;

DrawerCapsuleScrollSample::Phase samplePhase(Qt::ScrollPhase phase) {
    using Phase = DrawerCapsuleScrollSample::Phase;
    switch (phase) {
    case Qt::ScrollBegin:
        return Phase::began;
    case Qt::ScrollUpdate:
        return Phase::changed;
    case Qt::ScrollEnd:
        return Phase::ended;
    case Qt::NoScrollPhase:
    case Qt::ScrollMomentum:
        break;
    }
    return Phase::none;
}

} // namespace

DrawerCapsuleButton::DrawerCapsuleButton(DrawerApps& apps, Services services, Appearance appearance,
                                         Callbacks callbacks, QWidget* parent)
    : QWidget(parent), apps_(apps), services_(std::move(services)), appearance_(appearance),
      callbacks_(std::move(callbacks)), pager_(services_.scheduler),
      scrollInput_(
          services_.scheduler, [this] { return underMouse(); },
          [this](const DrawerCapsuleScrollEvent& event) {
              using Kind = DrawerCapsuleScrollEvent::Kind;
              switch (event.kind) {
              case Kind::step:
                  pager_.step(static_cast<int>(event.value), pageCount());
                  break;
              case Kind::drag:
                  pager_.drag(event.value, capsuleRect().height());
                  break;
              case Kind::dragEnded:
                  pager_.endDrag(pageCount());
                  break;
              }
          }),
      position_(services_.clock, 0), targeted_(services_.clock, 0) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setAcceptDrops(true);
    connect(&apps_, &DrawerApps::changed, this, [this] { contentChanged(); });
    connect(&pager_, &DrawerCapsulePager::changed, this, [this] { pagerChanged(); });
    if (services_.drag) {
        connect(services_.drag, &DragController::changed, this, [this] { dragChanged(); });
        // A chip stashed through the capsule joins the drawer at its front: the first page shows it.
        connect(services_.drag, &DragController::capsuleStashed, this,
                [this] { pager_.returnToFirstPage(pageCount()); });
    }
    contentChanged();
}

void DrawerCapsuleButton::setColorScheme(ColorScheme scheme) {
    if (scheme == appearance_.scheme)
        return;
    appearance_.scheme = scheme;
    update();
}

DrawerCapsuleButton::~DrawerCapsuleButton() = default;

std::vector<std::string> DrawerCapsuleButton::displayedBundleIDs() const {
    return displayed_;
}

QRectF DrawerCapsuleButton::capsuleRect() const {
    return QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
}

bool DrawerCapsuleButton::isIdle() const {
    return !heightResizing_ && !(services_.drag && services_.drag->draggingPayload());
}

bool DrawerCapsuleButton::isTargeted() const {
    return isAppDropTargeted_ || (services_.drag && services_.drag->isStripChipOverDropZone());
}

void DrawerCapsuleButton::updateTargeted() {
    const double target = isTargeted() ? 1 : 0;
    if (target == targeted_.target())
        return;
    targeted_.set(target, platform::ui::Animation::easeInOut(kTargetedDuration));
    keepAnimating();
    update();
}

void DrawerCapsuleButton::dragChanged() {
    updateTargeted();
    scrollInput_.setEnabled(pageCount() >= 2 && isIdle());
    update();
}

int DrawerCapsuleButton::pageCount() const {
    return drawerCapsulePageCount(static_cast<int>(displayed_.size()));
}

void DrawerCapsuleButton::contentChanged() {
    auto listed = apps_.listedBundleIDs();
    // Most changes of the stores (every published window snapshot) leave the capsule's picture as it is:
    // those cost no repaint. An icon whose bundle changed on disk comes back from the icon service as
    // another image, so comparing the images drawn keeps picking such changes up. Launches start and end
    // bounces, which animate themselves.
    if (listed == displayed_ && iconKeys() == paintedIconKeys_) {
        updateBounces();
        keepAnimating();
        return;
    }
    displayed_ = std::move(listed);
    scrollInput_.setEnabled(pageCount() >= 2 && isIdle());
    pagerChanged();
}

void DrawerCapsuleButton::pagerChanged() {
    const double target = drawerCapsuleDisplayPosition(pager_.page(), pager_.drag(), pageCount());
    if (target != position_.target())
        position_.set(target, pager_.lastAnimation());
    updateBounces();
    keepAnimating();
    update();
}

void DrawerCapsuleButton::updateBounces() {
    const int page = drawerCapsulePage(pager_.page(), pageCount(), pager_.drag());
    const auto items = drawerCapsulePageItems(displayed_, page);
    const auto onPage = [&items](const std::string& bundleID) {
        return std::ranges::find(items, bundleID) != items.end();
    };
    for (const std::string& bundleID : items) {
        if (!apps_.isLaunching(bundleID) || bounces_.contains(bundleID))
            continue;
        auto& bounce = bounces_.try_emplace(bundleID, Bounce{{services_.clock, 0}, {}, false}).first->second;
        const auto flip = [&bounce] {
            bounce.up = !bounce.up;
            bounce.lift.set(bounce.up ? 1 : 0, platform::ui::Animation::easeInOut(kBouncePhase));
        };
        flip(); // starts rising at once
        bounce.timer = services_.scheduler.every(kBouncePhase, flip);
    }
    for (auto& [bundleID, bounce] : bounces_) {
        if (bounce.timer.isActive() && (!apps_.isLaunching(bundleID) || !onPage(bundleID))) {
            bounce.timer.cancel();
            bounce.up = false;
            bounce.lift.set(0, platform::ui::Animation::easeInOut(kBouncePhase));
        }
    }
    // Icons that came back to rest are forgotten.
    std::erase_if(bounces_, [](const auto& item) {
        return !item.second.timer.isActive() && !item.second.lift.isAnimating();
    });
}

double DrawerCapsuleButton::bounceLift(const std::string& bundleID) const {
    const auto found = bounces_.find(bundleID);
    return found == bounces_.end() ? 0 : found->second.lift.value();
}

void DrawerCapsuleButton::keepAnimating() {
    const bool bouncing = !bounces_.empty();
    if (!position_.isAnimating() && !bouncing && !targeted_.isAnimating()) {
        frameTimer_.cancel();
        return;
    }
    if (!frameTimer_.isActive()) {
        frameTimer_ = services_.scheduler.every(kFrameInterval, [this] {
            update();
            updateBounces();
            keepAnimating();
        });
    }
}

void DrawerCapsuleButton::setPanelHeightResizing(bool resizing) {
    heightResizing_ = resizing;
    scrollInput_.setEnabled(pageCount() >= 2 && isIdle());
    update();
}

std::optional<int> DrawerCapsuleButton::cellAt(QPointF point) const {
    if (!rect().contains(point.toPoint()))
        return std::nullopt;
    const int column = point.x() < width() / 2.0 ? 0 : 1;
    const int row = point.y() < height() / 2.0 ? 0 : 1;
    return row * 2 + column;
}

void DrawerCapsuleButton::setHoveredCell(std::optional<int> cell) {
    if (cell == hoveredCell_)
        return;
    const bool wasAway = !hoveredCell_;
    hoveredCell_ = cell;
    if (wasAway != !cell)
        pager_.setPointerAway(!cell);
    const auto items = drawerCapsulePageItems(displayed_, drawerCapsulePage(pager_.page(), pageCount(), 0));
    const bool hasApp = cell && *cell < static_cast<int>(items.size());
    setToolTip(hasApp && services_.views.displayName ? QString::fromStdString(services_.views.displayName(
                                                           items[static_cast<std::size_t>(*cell)]))
                                                     : QString());
    update();
}

void DrawerCapsuleButton::clickCell(int cell) {
    const bool turning = cell < 3 && pager_.isTurning();
    if (turning)
        return;
    const auto items =
        drawerCapsulePageItems(displayed_, drawerCapsulePage(pager_.page(), pageCount(), pager_.drag()));
    if (cell < static_cast<int>(items.size()) && cell < 3) {
        apps_.primaryClick(items[static_cast<std::size_t>(cell)], callbacks_.onPrimaryAction);
        return;
    }
    if (callbacks_.action)
        callbacks_.action();
}

void DrawerCapsuleButton::mouseMoveEvent(QMouseEvent* event) {
    setHoveredCell(cellAt(event->position()));
}

void DrawerCapsuleButton::leaveEvent(QEvent*) {
    setHoveredCell(std::nullopt);
}

void DrawerCapsuleButton::mousePressEvent(QMouseEvent* event) {
    if (NativeMenuHost{}.claims(MenuPointerEvent::fromQt(*event, {}), true)) {
        if (callbacks_.onSecondaryClick)
            callbacks_.onSecondaryClick(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const auto cell = cellAt(event->position());
    const auto items = drawerCapsulePageItems(displayed_, drawerCapsulePage(pager_.page(), pageCount(), 0));
    // No press feedback on a launching application or on a big cell while the page turns.
    if (!cell || (*cell < 3 && pager_.isTurning()) ||
        (*cell < static_cast<int>(items.size()) && apps_.isLaunching(items[static_cast<std::size_t>(*cell)])))
        return;
    pressedCell_ = cell;
    update();
}

void DrawerCapsuleButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const auto pressed = std::exchange(pressedCell_, std::nullopt);
    update();
    const auto cell = cellAt(event->position());
    // The click of a launching application is refused too, though it shows no press.
    if (cell && (!pressed || pressed == cell))
        clickCell(*cell);
}

void DrawerCapsuleButton::wheelEvent(QWheelEvent* event) {
    const QPointF delta =
        event->pixelDelta().isNull() ? QPointF(event->angleDelta()) / 8.0 : QPointF(event->pixelDelta());
    if (!scrollInput_.claims(delta.x(), delta.y())) {
        event->ignore();
        return;
    }
    scrollInput_.handle({.phase = samplePhase(event->phase()),
                         .momentum = event->phase() == Qt::ScrollMomentum,
                         .deltaX = delta.x(),
                         .deltaY = delta.y(),
                         .timestamp = static_cast<double>(event->timestamp()) / 1000.0});
    event->accept();
}

void DrawerCapsuleButton::setAppDropTargeted(bool targeted) {
    if (targeted == isAppDropTargeted_)
        return;
    isAppDropTargeted_ = targeted;
    updateTargeted();
    if (callbacks_.onExternalDragHover)
        callbacks_.onExternalDragHover(targeted);
}

void DrawerCapsuleButton::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that carry an application bundle aim at the capsule.
    if (DrawerAppDrop::applicationBundles(*event->mimeData(), services_.views.resolveApplication).empty())
        return;
    event->acceptProposedAction();
    setAppDropTargeted(true);
}

void DrawerCapsuleButton::dragMoveEvent(QDragMoveEvent* event) {
    if (isAppDropTargeted_)
        event->acceptProposedAction();
}

void DrawerCapsuleButton::dragLeaveEvent(QDragLeaveEvent*) {
    setAppDropTargeted(false);
}

void DrawerCapsuleButton::dropEvent(QDropEvent* event) {
    auto bundles = DrawerAppDrop::applicationBundles(*event->mimeData(), services_.views.resolveApplication);
    setAppDropTargeted(false);
    if (bundles.empty())
        return;
    event->acceptProposedAction();
    // The drop's own handling finishes first; the capsule then shows the first page, where the drawer's
    // new members appear.
    services_.scheduler.post([this, guard = QPointer(this), bundles = std::move(bundles)] {
        if (!guard)
            return;
        pager_.returnToFirstPage(pageCount());
        if (callbacks_.onDropApplications)
            callbacks_.onDropApplications(bundles);
    });
}

void DrawerCapsuleButton::paintEvent(QPaintEvent*) {
    paintedIconKeys_.clear();
    const QRectF capsule = capsuleRect();
    if (capsule.isEmpty())
        return;
    const VuzeThemeTokens& theme = VuzeThemeTokens::forColorScheme(appearance_.scheme);
    const double unit = this->unit();
    const double radius = 16 * unit;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // A drag aimed at the capsule scales the whole capsule up about its centre.
    const double targeted = targeted_.value();
    if (targeted > 0) {
        const double scale = 1 + (kTargetedScale - 1) * targeted;
        painter.translate(capsule.center());
        painter.scale(scale, scale);
        painter.translate(-capsule.center());
    }
    QPainterPath outline;
    outline.addRoundedRect(capsule, radius, radius);
    const bool dark = appearance_.scheme == ColorScheme::dark;
    painter.fillPath(outline, dark ? QColor(40, 40, 44, 200) : QColor(246, 246, 248, 200));

    if (displayed_.empty()) {
        const bool hovered = hoveredCell_ && isIdle();
        const double scale = pressedCell_ ? kPressedScale : hovered ? 1.1 : 1.0;
        const double glyph = 20 * unit * scale;
        platform::drawSymbol(
            painter, "square.grid.2x2",
            QRectF(capsule.center().x() - glyph / 2, capsule.center().y() - glyph / 2, glyph, glyph),
            tintColor(theme.capsuleGlyph));
    } else {
        const QRectF square(capsule.center().x() - 27 * unit, capsule.center().y() - 27 * unit, 54 * unit,
                            54 * unit);
        painter.save();
        painter.setClipPath(outline);
        paintIcons(painter, square, unit);
        painter.restore();
    }

    if (!appearance_.usesLiquidGlass) {
        const QRectF rim = capsule.adjusted(theme.panelRimLineWidth / 2, theme.panelRimLineWidth / 2,
                                            -theme.panelRimLineWidth / 2, -theme.panelRimLineWidth / 2);
        painter.setPen(QPen(QBrush(panelRimGradient(theme, rim)), theme.panelRimLineWidth, Qt::SolidLine,
                            Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rim, radius, radius);
    }

    if (targeted > 0) {
        // The stash glow: the outline's colour blurred, shown only where it spills outside the outline.
        painter.setOpacity(targeted);
        paintOutsideHalo(painter, capsule, radius, tintColor(theme.capsuleStashGlow), kGlowBlur, kGlowOutset);
        painter.setOpacity(1);
    }
}

double DrawerCapsuleButton::unit() const {
    return capsuleRect().height() / 54;
}

std::vector<std::pair<int, DrawerCapsuleSlot>> DrawerCapsuleButton::shownSlots() const {
    std::vector<std::pair<int, DrawerCapsuleSlot>> shown;
    const int n = static_cast<int>(displayed_.size());
    for (int i = 0; i < n; ++i) {
        const DrawerCapsuleSlot slot = drawerCapsuleFlowSlot(i, n, position_.value());
        if (slot.size > 0) // hidden icons cost no drawing
            shown.emplace_back(i, slot);
    }
    return shown;
}

QImage DrawerCapsuleButton::iconAt(int index) const {
    return services_.views.icons
               ? services_.views.icons(displayed_[static_cast<std::size_t>(index)], 21 * unit())
               : QImage();
}

std::vector<qint64> DrawerCapsuleButton::iconKeys() const {
    std::vector<qint64> keys;
    if (capsuleRect().isEmpty())
        return keys;
    for (const auto& [index, slot] : shownSlots())
        keys.push_back(iconAt(index).cacheKey());
    return keys;
}

void DrawerCapsuleButton::paintIcons(QPainter& painter, const QRectF& square, double unit) {
    const double p = position_.value();
    const int n = static_cast<int>(displayed_.size());
    const int page = drawerCapsulePage(pager_.page(), pageCount(), pager_.drag());
    const int pageItems = static_cast<int>(drawerCapsulePageItems(displayed_, page).size());
    const auto hovered = isIdle() ? hoveredCell_ : std::nullopt;
    for (const auto& [i, slot] : shownSlots()) {
        const auto& bundleID = displayed_[static_cast<std::size_t>(i)];
        const int k = i - kDrawerCapsuleItemsPerPage * page;
        const bool pressed = (k >= 0 && k < 3 && pressedCell_ == k) ||
                             (k >= 3 && k < 7 && pressedCell_ && *pressedCell_ >= pageItems);
        const double scale = drawerCapsuleHoverScale(drawerCapsuleSlotIsHovered(i, hovered, n, p), p) *
                             (pressed ? kPressedScale : 1.0);
        const double size = slot.size * unit * scale;
        const QPointF centre(square.center().x() + slot.x * unit,
                             square.center().y() + slot.y * unit - 3 * unit * bounceLift(bundleID));
        const QRectF iconRect(centre.x() - size / 2, centre.y() - size / 2, size, size);
        QPainterPath clip;
        clip.addRoundedRect(iconRect, size * 0.25, size * 0.25);
        const QImage image = iconAt(i);
        paintedIconKeys_.push_back(image.cacheKey());
        if (image.isNull()) {
            painter.fillPath(clip, QColor(142, 142, 147));
        } else {
            painter.save();
            painter.setClipPath(clip, Qt::IntersectClip);
            painter.drawImage(iconRect, image);
            painter.restore();
        }
    }
}

} // namespace wrenfold
