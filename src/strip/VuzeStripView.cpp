#include "strip/VuzeStripView.h"

#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
#include "strip/StripChipAnimation.h"
#include "strip/StripDragBridge.h"

#include "strip/StripGapGeometry.h"
#include "strip/StripRowPainter.h"
#include "strip/StripTitlePaintTrace.h"

#include "appearance/AppearanceOverrides.h"
#include "appearance/ColorSchemeChoice.h"
#include "appearance/VuzePanelBackdrop.h"
#include "chips/ChipAnimationTrace.h"
#include "chips/ChipIntents.h"
#include "chips/ChipLabelMetrics.h"
#include "chips/GestureMonitorInstaller.h"
#include "chips/NativeMenuHost.h"
#include "chips/StripFileDropEvents.h"
#include "diagnostics/HoverTrace.h"
#include "model/AppDisplayNameCache.h"
#include "model/EnvironmentSwitch.h"
#include "model/StripProjectionRegistry.h"
#include "platform/Clock.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/BadgeStore.h"
#include "stores/DisplayTopologyStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"
#include "stores/RunningApplicationStore.h"
#include "stores/StripOrderStore.h"

#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <unordered_set>

namespace wrenfold {

namespace {

using platform::ui::Animation;

Animation labelAnimation(const platform::Environment& environment) {
    const auto curve = LabelAnimationCurve::parse(stringValue(EnvironmentSwitch::labelAnim, environment))
                           .value_or(LabelAnimationCurve{});
    return Animation::timed(curve.duration, {curve.x1, curve.y1, curve.x2, curve.y2});
}

} // namespace

// The one widget that paints the row over the backdrop and forwards the pointer in the strip's space.
class VuzeStripView::Canvas final : public QWidget {
public:
    explicit Canvas(VuzeStripView& view) : QWidget(&view), view_(view) {
        setMouseTracking(true);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        view_.paintRow(painter);
    }
    // Enter, move, drag and exit go through the pointer tracker, which also follows the pointer between them.
    void enterEvent(QEnterEvent* event) override {
        view_.trackerEvent(point(event), &StripPointerTracker::mouseEntered);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        view_.trackerEvent(point(event), event->buttons() == Qt::NoButton
                                             ? &StripPointerTracker::mouseMoved
                                             : &StripPointerTracker::mouseDragged);
    }
    void leaveEvent(QEvent*) override { view_.pointerTracker_.mouseExited(); }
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
        const QPointF delta = precise ? QPointF(event->pixelDelta()) : QPointF(event->angleDelta()) / 120;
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
    : QWidget(parent), stores_(stores), services_(std::move(services)), surface_(std::move(surface)),
      callbacks_(std::move(callbacks)), theme_(&VuzeThemeTokens::forColorScheme(surface_.colorScheme)),
      dropInspector_(services_.workspace, services_.trash),
      dropDelegate_(dropInspector_, services_.scheduler, services_.trash, nullptr),
      launchTrace_(services_.environment, services_.clock, services_.printLine),
      titlePaintTrace_(
          StripTitlePaintTrace::make(services_.environment, services_.clock, services_.printLine)),
      externalDrop_({.scheduler = services_.scheduler,
                     .frames = *surface_.frames,
                     .showTrash = [&settings = stores.settings] { return settings.showTrash(); },
                     .changed = [this] { rebuild(); },
                     .onAppGapPresenceChange = callbacks_.onNaturalSizeChange}),
      wheelScroll_(services_.environment,
                   {.scrollArea = [this] -> std::optional<ScrollGeometry> {
                        return ScrollGeometry{layout_.contentWidth, layout_.barSize.width, scrollOriginX_};
                    },
                    .scrollTo =
                        [this](double originX) {
                            scrollOriginX_ = originX;
                            relayout();
                            refreshHover();
                        },
                    .printLine = services_.printLine}),
      pointerTracker_(
          services_.environment,
          {.scheduler = services_.scheduler,
           .mouseLocation =
               [this] { return services_.mouseLocation ? services_.mouseLocation() : eventPointOnScreen_; },
           .visibleScreenRect = [this] -> std::optional<platform::Rect> {
               if (!isVisible()) {
                   return std::nullopt;
               }
               return screenRect({0, 0, layout_.barSize.width, layout_.barSize.height});
           }}) {
    pointerTracker_.onMove = [this](std::optional<platform::Point> point) { handlePointerMove(point); };
    setAttribute(Qt::WA_TranslucentBackground);
    backdrop_ = new VuzePanelBackdrop({services_.overrides, services_.glassLook, services_.printLine}, this);
    canvas_ = new Canvas(*this);
    if (services_.screenRects && services_.primaryScreenMaxY) {
        screenRectReader_ =
            new ScreenRectReader(*this,
                                 {.scheduler = *services_.screenRects,
                                  .primaryScreenMaxY = services_.primaryScreenMaxY,
                                  .area = [this] { return barRect(); }},
                                 [this](const platform::Rect& rect) { handleStripScreenRect(rect); });
    }
    grip_ = std::make_shared<StripResizeGripView>(StripResizeGripView::Services{
        .mouseLocation = [this] { return pointerOnScreen_; },
        .visibleScreenRect =
            [this] {
                return isVisible() ? screenRect({0, 0, layout_.barSize.width, layout_.barSize.height})
                                   : std::nullopt;
            }});
    grip_->shouldClaim = [this](platform::Point point) { return isInResizeGripZone(point); };
    grip_->onEvent = callbacks_.onInteractiveResize;
    // Files and applications dragged from other applications: the delegate routes them over the canvas,
    // whose space is the strip's.
    new StripFileDropEvents(*canvas_, dropDelegate_, [](QPointF p) { return platform::Point{p.x(), p.y()}; });
    gestures_ = new GestureMonitorInstaller(
        [this] { return services_.mouseLocation ? services_.mouseLocation() : eventPointOnScreen_; },
        services_.log, this);
    gestures_->onGesture = [this](platform::Point point) { handleGesture(point); };

    // Any published change re-renders the strip; the stores signal only when a value changed. A new snapshot
    // renders on the next turn of the event loop: at thousands of windows the runtime's share of a
    // publication and the strip's then never add up to one long stall, and snapshots published together
    // render once.
    const auto re = [this] { rebuild(); };
    auto& runtime = stores_.runtime;
    connect(&runtime, &AppRuntime::snapshotChanged, this, [this] {
        if (!pendingRebuild_.isActive())
            pendingRebuild_ = services_.scheduler.after(0, [this] { rebuild(); });
    });
    for (auto signal : {&AppRuntime::optimisticStatesChanged, &AppRuntime::heldLabelTitlesChanged,
                        &AppRuntime::launchingBundleIDsChanged, &AppRuntime::noWindowHomeByBundleChanged}) {
        connect(&runtime, signal, this, re);
    }
    for (auto signal :
         {&AppSettingsStore::showShelfChanged, &AppSettingsStore::showTrashChanged,
          &AppSettingsStore::frontWindowBarChanged, &AppSettingsStore::vuzePanelHeightChanged,
          &AppSettingsStore::hoverStyleChanged, &AppSettingsStore::taskbarScreenPlacementChanged}) {
        connect(&stores_.settings, signal, this, re);
    }
    // Kept and messaging applications change how the order store groups the chips: it hears the order again.
    const auto resync = [this] {
        syncedLiveOrderIDs_.reset();
        rebuild();
    };
    connect(&stores_.settings, &AppSettingsStore::showShelfChanged, this,
            [this] { accessoryVisibilityChanged(stores_.settings.showShelf(), "shelf"); });
    connect(&stores_.settings, &AppSettingsStore::showTrashChanged, this,
            [this] { accessoryVisibilityChanged(stores_.settings.showTrash(), "trash"); });
    connect(&stores_.settings, &AppSettingsStore::appearanceModeChanged, this,
            [this] { setColorScheme(colorSchemeFor(stores_.settings.appearanceMode())); });
    connect(&stores_.kept, &KeptAppStore::bundleIDsChanged, this, resync);
    connect(&stores_.running, &RunningApplicationStore::runningBundleIDsChanged, this, re);
    connect(&stores_.running, &RunningApplicationStore::hiddenBundleIDsChanged, this, re);
    connect(&stores_.messaging, &MessagingAppStore::bundleIDsChanged, this, resync);
    connect(&stores_.drawer, &DrawerStore::bundleIDsChanged, this, re);
    connect(&stores_.badges, &BadgeStore::badgesChanged, this, re);
    connect(&stores_.order, &StripOrderStore::liveOrderChanged, this, [this] {
        if (syncingOrder_) {
            orderChangedWhileSyncing_ = true; // told once the placement is committed
            return;
        }
        rebuild();
    });
    connect(&stores_.topology, &DisplayTopologyStore::tableChanged, this, re);
    connectDrag();
    rebuild();
}

VuzeStripView::~VuzeStripView() {
    grip_->detach(); // a drag in progress ends with the strip
    pointerTracker_.detach();
    StripProjectionRegistry::shared().removeRecord(surface_.stripSurfaceID);
    // The panel outlives its strip: a bubble still shown for one of its chips goes with it.
    if (shownTooltip_ && callbacks_.onWindowTitleTooltipEvent) {
        callbacks_.onWindowTitleTooltipEvent(WindowTitleTooltipExit{shownTooltip_->chipID});
    }
}

void VuzeStripView::rebuild() {
    // This build shows the newest snapshot, so one still waiting for the next turn is shown already.
    pendingRebuild_.cancel();
    // At thousands of windows the projection and chips shown until now take a while to free: a later turn
    // frees them, so this one only builds.
    auto retiredProjection = projection_;
    const auto& order = stores_.order;
    projection_ = std::make_shared<const StripProjection>(makeStripProjection(
        projectionInput(),
        {.projectedOrder = [&order](const auto& ids, const auto& keys,
                                    const auto& head) { return order.projectedOrder(ids, keys, head); },
         .displayNames = services_.displayNames,
         .resolveDisplayName = services_.resolveDisplayName,
         .appNames = services_.appNames,
         .messagingLog = services_.messagingLog,
         .labelTitles = &labelTitleCache_}));
    // The registry shares this projection rather than copying it.
    StripProjectionRegistry::shared().record(projection_, surface_.displayUUID, surface_.stripSurfaceID);
    dropDelegate_.setInputs(dropInputs());

    metrics_ = StripRowMetrics::make(
        stores_.settings.vuzePanelHeight().points,
        wrenfold::isEnabled(EnvironmentSwitch::stripBalancedInsets, services_.environment));
    const double scale = metrics_.scale;
    // The chips shown until now stay for the transitions: the ones gone leave where they stood.
    auto previousChips = std::move(chips_);
    ++chipsGeneration_;
    chips_ = buildStripChips(
        *projection_,
        {.scale = scale,
         .badgesByBundleID = {stores_.badges.badgesByBundleID().begin(),
                              stores_.badges.badgesByBundleID().end()},
         .runningBundleIDs = stores_.running.runningBundleIDs(),
         .launchingBundleIDs = stores_.runtime.launchingBundleIDs(),
         .messagingBundleIDs = stores_.messaging.bundleIDs(),
         .optimisticStates = stores_.runtime.optimisticStatesByWindowID(),
         .measureLabel = [this,
                          scale](const std::string& title) { return labelWidthCache_.width(title, scale); },
         .carriedEntryID = stripdrag::carriedEntryID(lastDragState_, surface_.stripSurfaceID),
         .previous = &previousChips},
        std::move(retiredChips_));

    // Label boxes move to their new widths along the label curve; the owner hears first which boxes are about
    // to change and how wide they were (a new chip's box is not a change). A label that stays keeps its
    // width's entry, marked with this build; the entries of labels gone go after.
    std::map<std::string, double> changed;
    std::map<std::string, double> before;
    std::set<std::string_view> arrived;
    for (const StripChip& chip : chips_) {
        if (!chip.window || !chip.window->labelled) {
            continue;
        }
        const double width = chip.window->labelBoxWidth;
        auto [kept, isNew] = labelWidths_.try_emplace(chip.entryID, LabelWidth{width, chipsGeneration_});
        if (isNew) {
            arrived.insert(chip.entryID);
            changed[chip.entryID] = width;
            continue;
        }
        if (kept->second.width != width) {
            changed[chip.entryID] = width;
            before[chip.entryID] = kept->second.width;
        }
        kept->second = {width, chipsGeneration_};
    }
    std::erase_if(labelWidths_,
                  [this](const auto& entry) { return entry.second.generation != chipsGeneration_; });
    if (!before.empty() && callbacks_.onLabelWidthChange) {
        callbacks_.onLabelWidthChange(before);
    }
    for (const auto& [id, width] : changed) {
        auto& box = animation(id).labelBox;
        if (!box || arrived.contains(id)) {
            box.emplace(services_.clock, width);
        } else {
            box->set(width, labelAnimation(services_.environment));
        }
    }
    // Where each chip shown until now stood: the layout still holds their slots, in their order.
    std::unordered_map<std::string_view, platform::Rect> previousFrames;
    previousFrames.reserve(previousChips.size());
    for (std::size_t i = 0; i < std::min(previousChips.size(), layout_.slots.size()); ++i) {
        previousFrames.insert_or_assign(previousChips[i].entryID, layout_.slots[i].frame);
    }
    relayout();
    animateTransitions(previousFrames, previousChips);
    services_.scheduler.releaseLater(std::move(retiredProjection));
    // A later turn empties the chips shown until now and keeps their memory for the next build.
    retiredChips_ = std::move(previousChips);
    chipRecycling_ = services_.scheduler.after(0, [this] { retiredChips_.clear(); });
    updateLaunchBounces();
    updateHoverTargets();
    refreshHover();
    scheduleFrames();
    if (syncedLiveOrderIDs_ != projection_->liveOrderIDs) {
        syncStripOrder();
    }
    if (syncedMessagingIDs_ != projection_->messagingIDs) {
        syncedMessagingIDs_ = projection_->messagingIDs;
        syncCarriedMessagingSnapshot();
        revertMessagingConversionIfGone(); // may render the strip again
    }
}

void VuzeStripView::setColorScheme(ColorScheme scheme) {
    surface_.colorScheme = scheme;
    theme_ = &VuzeThemeTokens::forColorScheme(scheme);
    relayout();
}

void VuzeStripView::handleStripScreenRect(const platform::Rect& screenRect) {
    if (auto* trace = services_.hoverTrace) {
        trace->stripInput("stripRect", surface_.stripSurfaceID,
                          [&] { return screenRect != surface_.frames->stripRootScreenRect; });
    }
    if (screenRect == surface_.frames->stripRootScreenRect) {
        return;
    }
    surface_.frames->stripRootScreenRect = screenRect;
    refreshHover();
    // A landing on this strip follows the strip as it moves.
    reportLandingAnchor();
}

std::optional<platform::Rect> VuzeStripView::screenRect(const platform::Rect& stripRect) const {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (root == platform::Rect{}) {
        return std::nullopt;
    }
    // The strip's space is y down from the bar's top; the screen's is y up from the bottom.
    return platform::Rect(root.minX() + stripRect.minX(), root.maxY() - stripRect.maxY(), stripRect.width(),
                          stripRect.height());
}

bool VuzeStripView::wheel(const WheelEventInfo& event) {
    return wheelScroll_.claims(event) && wheelScroll_.scrollWheel(event);
}

void VuzeStripView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
    refreshHover();
}

void VuzeStripView::secondaryClick(platform::Point point, QPoint global) {
    const auto hit = layout_.hitTest(point);
    if (!hit) {
        if (callbacks_.onRequestTaskbarMenu) {
            callbacks_.onRequestTaskbarMenu(global);
        }
        return;
    }
    const auto chip = std::ranges::find(chips_, layout_.slots[*hit].id, &StripChip::entryID);
    if (callbacks_.chipMenu && chip != chips_.end()) {
        NativeMenuHost host;
        host.builder = [&] { return callbacks_.chipMenu(*chip).value_or(MenuModel{}); };
        host.popUpMenu({MenuPointerEvent::Type::rightDown, false, point}, this, global);
    }
}

} // namespace wrenfold
