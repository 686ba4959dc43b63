#include "strip/VuzeStripView.h"

#include "appearance/ColorSchemeChoice.h"
#include "appearance/GlassLook.h"
#include "appearance/VuzeGlassRim.h"
#include "appearance/VuzePanelBackdrop.h"
#include "chips/GestureMonitorInstaller.h"
#include "chips/NativeMenuHost.h"
#include "chips/StripFileDropEvents.h"
#include "diagnostics/HoverTrace.h"
#include "stores/AppSettingsStore.h"
#include "strip/StripChipDrags.h"
#include "strip/StripRepaintArea.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace wrenfold {

// The one widget that paints the row over the backdrop and forwards the pointer in the strip's space.
class VuzeStripView::Canvas final : public QWidget {
public:
    explicit Canvas(VuzeStripView& view) : QWidget(&view), view_(view) {
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        view_.presenter_->paint(painter, event->region());
        // The panels are drawn as they are made, before the desktop's first windows reach the row: a frame
        // without them saw none arrive, so they show in place rather than fading in a turn later.
        if (view_.feed_->showsPublishedWindows())
            view_.animator_->rowPainted();
        if (auto firstPaint = std::exchange(view_.callbacks_.onFirstPaint, nullptr))
            firstPaint();
    }
    // Enter, move, drag and exit go through the pointer tracker, which also follows the pointer between them.
    void enterEvent(QEnterEvent* event) override {
        view_.pointer_->trackerEvent(point(event), &StripPointerTracker::mouseEntered);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        view_.pointer_->trackerEvent(point(event), event->buttons() == Qt::NoButton
                                                       ? &StripPointerTracker::mouseMoved
                                                       : &StripPointerTracker::mouseDragged);
    }
    void leaveEvent(QEvent*) override { view_.pointer_->tracker().mouseExited(); }
    void mousePressEvent(QMouseEvent* event) override {
        // Secondary clicks and Control-clicks open menus; other buttons are left to the gesture monitors.
        if (NativeMenuHost{}.claims(MenuPointerEvent::fromQt(*event, {}), true)) {
            view_.secondaryClick(point(event), event->globalPosition().toPoint());
        } else if (event->button() == Qt::LeftButton) {
            view_.pointerPressed(point(event));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            view_.pointerReleased(point(event));
        }
    }
    void wheelEvent(QWheelEvent* event) override {
        // Touchpads give pixels; a wheel gives eighths of a degree, 120 to a notch, which count as lines.
        const bool precise = !event->pixelDelta().isNull();
        QPointF delta = precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120;
        // With Shift a wheel scrolls sideways, as the desktop's scroll areas do.
        if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
            delta = {delta.y(), 0};
        event->setAccepted(view_.wheel({.deltaX = delta.x(),
                                        .deltaY = delta.y(),
                                        .hasPreciseDeltas = precise,
                                        .isInverted = event->inverted()}));
    }

private:
    static platform::Point point(const QSinglePointEvent* event) {
        return {event->position().x(), event->position().y()};
    }
    VuzeStripView& view_;
};

VuzeStripView::VuzeStripView(Stores stores, Services services, Surface surface, Callbacks callbacks,
                             QWidget* parent)
    : QWidget(parent), stores_(stores), surface_(std::move(surface)), callbacks_(std::move(callbacks)),
      hoverTrace_(services.hoverTrace) {
    // The parts, each built over the ones before it; the hooks reach later ones:
    //   stores ─▶ feed (projection, chips) ─▶ drops (from other applications)
    //          ─▶ animator (chip motion) ─▶ presenter (layout, frames, paint)
    //          ─▶ pointer (hover, clicks, grip) ─▶ drags (the shared drag controller)
    // and every change ends in rebuild(), which runs them in that order.
    const auto render = [this] { rebuild(); };
    const auto renderChips = [this] { rebuild(Repaint::changedChips); };
    feed_ = std::make_unique<StripProjectionFeed>(StripProjectionFeed::Services{
        .stores = stores_,
        .scheduler = services.scheduler,
        .environment = services.environment,
        .displayNames = services.displayNames,
        .resolveDisplayName = services.resolveDisplayName,
        .appNames = services.appNames,
        .messagingLog = services.messagingLog,
        .stripSurfaceID = surface_.stripSurfaceID,
        .displayUUID = surface_.displayUUID,
        .context = *this,
        .externalDropGhost = [this] { return drops_->state().ghost(); },
        .dragState = [this]() -> const StripDragState& { return drags_->dragState(); },
        .render = render,
        .renderChips = renderChips});
    drops_ = std::make_unique<StripDropReceiver>(
        StripDropReceiver::Services{.scheduler = services.scheduler,
                                    .workspace = services.workspace,
                                    .trash = services.trash,
                                    .frames = *surface_.frames,
                                    .stores = stores_,
                                    .feed = *feed_,
                                    .bundleIdentifierAt = services.bundleIdentifierAt,
                                    .onCommitTrash = callbacks_.onCommitTrash,
                                    .onCommitDrop = callbacks_.onCommitDrop,
                                    .onAppGapPresenceChange = callbacks_.onNaturalSizeChange,
                                    .render = render,
                                    .heldPointer = services.heldPointer,
                                    .hoverTrace = services.hoverTrace});
    animator_ = std::make_unique<StripChipAnimator>(
        StripChipAnimator::Services{.clock = services.clock,
                                    .scheduler = services.scheduler,
                                    .environment = services.environment,
                                    .printLine = services.printLine,
                                    .animationTrace = services.animationTrace,
                                    .feed = *feed_,
                                    .settings = stores_.settings,
                                    .drops = *drops_,
                                    .hoveredEntryID = [this]() -> const std::optional<std::string>& {
                                        return pointer_->hoveredEntryID();
                                    },
                                    .repaint = [this] { repaintFrame(false); },
                                    .relayout = [this] { repaintFrame(true); },
                                    .onLabelBoxWidthTick = callbacks_.onLabelBoxWidthTick});
    presenter_ = std::make_unique<StripRowPresenter>(
        StripRowPresenter::Services{.clock = services.clock,
                                    .environment = services.environment,
                                    .printLine = services.printLine,
                                    .overrides = services.overrides,
                                    .icons = services.icons,
                                    .paintFolderChip = services.paintFolderChip,
                                    .paintZoneChip = services.paintZoneChip,
                                    .surface = surface_,
                                    .feed = *feed_,
                                    .animator = *animator_,
                                    .drops = *drops_,
                                    .scrolled = [this] {
                                        relayout();
                                        pointer_->refreshHover();
                                    }});
    pointer_ = std::make_unique<StripPointerInput>(StripPointerInput::Services{
        .surface = surface_,
        .stores = stores_,
        .environment = services.environment,
        .scheduler = services.scheduler,
        .displayNames = services.displayNames,
        .resolveDisplayName = services.resolveDisplayName,
        .shelfItemCount = services.shelfItemCount,
        .activation = services.activation,
        .hoverTrace = services.hoverTrace,
        .mouseLocation = services.mouseLocation,
        .isVisible = [this] { return isVisible(); },
        .feed = *feed_,
        .presenter = *presenter_,
        .animator = *animator_,
        .drops = *drops_,
        .dragPressed = [this](const StripChip& chip, platform::Point point) { drags_->pressed(chip, point); },
        .dragPointerMoved = [this](platform::Point point) { return drags_->pointerMoved(point); },
        .dragReleased = [this] { return drags_->released(); },
        .onWindowTitleTooltipEvent = callbacks_.onWindowTitleTooltipEvent,
        .onInteractiveResize = callbacks_.onInteractiveResize,
        .onZoneChipTap = callbacks_.onZoneChipTap,
        .onFolderPopupToggle = callbacks_.onFolderPopupToggle,
        .onFinderWindowPreview = callbacks_.onFinderWindowPreview});
    drags_ = std::make_unique<StripChipDrags>(
        StripChipDrags::Services{.clock = services.clock,
                                 .environment = services.environment,
                                 .drag = services.drag,
                                 .pinnedFolders = services.pinnedFolders,
                                 .hoverTrace = services.hoverTrace,
                                 .surface = surface_,
                                 .stores = stores_,
                                 .feed = *feed_,
                                 .pointer = *pointer_,
                                 .context = *this,
                                 .renderChipSnapshot =
                                     [this](const std::string& entryID) {
                                         return presenter_->renderChipSnapshot(entryID, devicePixelRatioF());
                                     },
                                 .onFolderDragWillBegin = callbacks_.onFolderDragWillBegin,
                                 .render = render});

    setAttribute(Qt::WA_TranslucentBackground);
    backdrop_ = new VuzePanelBackdrop({services.overrides, services.glassLook, services.printLine}, this);
    canvas_ = new Canvas(*this);
    // The system's glass view draws its own edge; glass drawn here gets the rim laid over the row.
    if (surface_.usesLiquidGlass && !services.glassLook.resolvedSystemGlassVariant)
        glassRim_ = new VuzeGlassRim(feed_->metrics().cornerRadius, services.glassLook.configuration, this);
    if (services.screenRects && services.primaryScreenMaxY) {
        screenRectReader_ =
            new ScreenRectReader(*this,
                                 {.scheduler = *services.screenRects,
                                  .primaryScreenMaxY = services.primaryScreenMaxY,
                                  .area = [this] { return barRect(); }},
                                 [this](const platform::Rect& rect) { handleStripScreenRect(rect); });
    }
    // Files and applications dragged from other applications: the delegate routes them over the canvas,
    // whose space is the strip's.
    new StripFileDropEvents(*canvas_, drops_->delegate(), [](QPointF p) {
        return platform::Point{p.x(), p.y()};
    });
    gestures_ = new GestureMonitorInstaller([this] { return pointer_->mouseLocation(); }, services.log, this);
    gestures_->onGesture = [this](platform::Point point) { pointer_->handleGesture(point); };

    connect(&stores_.settings, &AppSettingsStore::showShelfChanged, this,
            [this] { accessoryVisibilityChanged(stores_.settings.showShelf(), "shelf"); });
    connect(&stores_.settings, &AppSettingsStore::showTrashChanged, this,
            [this] { accessoryVisibilityChanged(stores_.settings.showTrash(), "trash"); });
    connect(&stores_.settings, &AppSettingsStore::effectiveAppearanceChanged, this,
            [this] { setColorScheme(colorSchemeFor(stores_.settings.appearanceMode())); });
    rebuild();
}

VuzeStripView::~VuzeStripView() {
    pointer_->detach();
    feed_->unpublish();
    // The panel outlives its strip: the pointer part tells the end of a bubble still shown as it goes.
}

void VuzeStripView::letGoOfSpares() {
    feed_->letGoOfSpares();
    presenter_->letGoOfSpares();
}

void VuzeStripView::rebuild() {
    rebuild(Repaint::row);
}

void VuzeStripView::redraw() {
    ++drawRevision_;
    presenter_->forgetZoneChipImages();
    update();
}

void VuzeStripView::rebuild(Repaint repaint) {
    ++drawRevision_;
    // The shelf and Trash chips' kept images stay: each is kept for the size, place, scale, scheme and look
    // it was drawn at, and their stores' changes redraw (drawing them anew at every change of the windows
    // was a tenth of its paint).
    StripProjectionFeed::Build build;
    feed_->buildProjection(build);
    drops_->refreshInputs();
    feed_->buildChips(build);
    if (!build.labelWidthsBefore.empty() && callbacks_.onLabelWidthChange) {
        callbacks_.onLabelWidthChange(build.labelWidthsBefore);
    }
    animator_->animateLabelBoxes(build.changedLabelWidths, build.labelWidthsBefore);
    auto previousFrames = presenter_->framesBefore(build.previousChips, build.samePlaces);
    const QRectF barBefore = barRect();
    relayout(repaint == Repaint::row);
    if (repaint == Repaint::changedChips) {
        if (barRect() != barBefore) {
            canvas_->update();
        } else {
            updateCanvas(changedChipSpans(build.previousChips, previousFrames, feed_->chips(), build.redrawn,
                                          presenter_->layout()));
        }
    }
    animator_->animateTransitions(previousFrames, build.previousChips, presenter_->layout());
    feed_->retire(std::move(build));
    animator_->updateLaunchBounces();
    animator_->updateHoverTargets();
    pointer_->refreshHover();
    // At rest the spans above show the change; anything moving repaints what moved frame by frame.
    if (repaint == Repaint::row || animator_->isAnimating()) {
        animator_->scheduleFrames();
    }
    feed_->syncStripOrderIfChanged();
    drags_->projectionRendered();
}

void VuzeStripView::relayout(bool repaintRow) {
    ++drawRevision_;
    const auto previousSize = sizeHint();
    presenter_->layOut(parentWidget() ? std::optional(width() - 2 * StripRowMetrics::kPanelMargin)
                                      : std::nullopt);
    if (previousSize != sizeHint()) {
        updateGeometry();
        if (!parentWidget()) {
            resize(sizeHint());
        }
        if (callbacks_.onNaturalSizeChange) {
            callbacks_.onNaturalSizeChange();
        }
    }
    const QRect bar = barRect().toAlignedRect();
    // Configuring the backdrop paints it again, and the row over it with it; a change of chips alone keeps
    // all it is configured with.
    if (repaintRow) {
        backdrop_->configure(presenter_->theme(), surface_.colorScheme, feed_->metrics().cornerRadius,
                             surface_.usesLiquidGlass, true);
    }
    backdrop_->setGeometry(bar);
    canvas_->setGeometry(bar);
    if (glassRim_) {
        glassRim_->setCornerRadius(feed_->metrics().cornerRadius);
        glassRim_->setGeometry(bar);
    }
    keepRowOnTop();
    if (repaintRow)
        canvas_->update();
    if (screenRectReader_)
        screenRectReader_->layoutDidChange();
}

void VuzeStripView::keepRowOnTop() {
    // A raised widget that was not last among its parent's children moves there and repaints all of it: the
    // row and its rim, raised in turn at every layout, repainted the whole bar for each change. So they are
    // raised only when another widget stands above them.
    QWidget* const top[] = {glassRim_, canvas_};
    auto wanted = std::ranges::find_if(top, [](const QWidget* widget) { return widget != nullptr; });
    const QObjectList& siblings = children();
    for (auto sibling = siblings.rbegin(); sibling != siblings.rend() && wanted != std::end(top); ++sibling) {
        if (!(*sibling)->isWidgetType())
            continue;
        if (*sibling != *wanted)
            break;
        ++wanted;
    }
    if (wanted == std::end(top))
        return;
    canvas_->raise();
    if (glassRim_)
        glassRim_->raise();
}

void VuzeStripView::repaintFrame(bool relaid) {
    ++drawRevision_;
    if (!relaid) {
        updateCanvas(presenter_->movedArea());
        return;
    }
    const std::vector<platform::Rect> slotsBefore = presenter_->slotFramesInOrder();
    const QRectF barBefore = barRect();
    relayout(false);
    const auto moved = presenter_->movedArea(&slotsBefore);
    // A bar that changed its size is drawn again whole.
    if (barRect() != barBefore) {
        canvas_->update();
    } else {
        updateCanvas(moved);
    }
}

void VuzeStripView::updateCanvas(const std::vector<platform::Rect>& spans) {
    for (const auto& span : spans) {
        canvas_->update(
            QRectF(span.origin.x, span.origin.y, span.size.width, span.size.height).toAlignedRect());
    }
}

void VuzeStripView::setPinnedFolderPaths(std::vector<std::string> paths) {
    if (!feed_->setPinnedFolderPaths(std::move(paths)))
        return;
    // An unpinned folder plays its entrance again when it is pinned again; the shelf and Trash keep theirs.
    const auto& pinned = feed_->pinnedFolderPaths();
    animator_->forgetEntrances([&pinned](const std::string& id) {
        return id != "shelf" && id != "trash" && std::ranges::none_of(pinned, [&id](const std::string& path) {
                   return id == "folder-" + path;
               });
    });
    rebuild();
}

void VuzeStripView::accessoryVisibilityChanged(bool shown, const std::string& entryID) {
    // A hidden shelf or Trash plays its entrance again when shown again.
    if (!shown) {
        animator_->forgetEntrances([&entryID](const std::string& id) { return id == entryID; });
    }
    drops_->endHover();
}

void VuzeStripView::setColorScheme(ColorScheme scheme) {
    presenter_->setColorScheme(scheme);
    presenter_->forgetZoneChipImages();
    relayout();
}

void VuzeStripView::handleStripScreenRect(const platform::Rect& screenRect) {
    if (hoverTrace_) {
        hoverTrace_->stripInput("stripRect", surface_.stripSurfaceID,
                                [&] { return screenRect != surface_.frames->stripRootScreenRect; });
    }
    if (screenRect == surface_.frames->stripRootScreenRect) {
        return;
    }
    surface_.frames->stripRootScreenRect = screenRect;
    pointer_->refreshHover();
    // A landing on this strip follows the strip as it moves.
    drags_->reportLandingAnchor();
}

ChipMotion VuzeStripView::chipMotion(const std::string& entryID) const {
    StripChip chip;
    chip.entryID = entryID;
    return animator_->motion(chip);
}

void VuzeStripView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
    pointer_->refreshHover();
}

void VuzeStripView::secondaryClick(platform::Point point, QPoint global) {
    const StripRowLayout& layout = presenter_->layout();
    const auto hit = layout.hitTest(point);
    if (!hit) {
        if (callbacks_.onRequestTaskbarMenu) {
            callbacks_.onRequestTaskbarMenu(global);
        }
        return;
    }
    const std::vector<StripChip>& chips = feed_->chips();
    const auto chip = std::ranges::find(chips, layout.slots[*hit].id, &StripChip::entryID);
    if (callbacks_.chipMenu && chip != chips.end()) {
        NativeMenuHost host;
        host.builder = [&] { return callbacks_.chipMenu(*chip).value_or(MenuModel{}); };
        host.popUpMenu({MenuPointerEvent::Type::rightDown, false, point}, this, global);
    }
}

} // namespace wrenfold
