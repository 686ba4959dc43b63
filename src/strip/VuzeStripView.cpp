#include "strip/VuzeStripView.h"

#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"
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

// How a chip names itself in the animation trace.
std::string_view traceKind(const StripChip& chip) {
    if (chip.window) {
        return chip.window->labelled ? "window" : "icon";
    }
    return "launcher";
}

// Puts the list's frames into `map`, which ends up holding exactly their ids: a frame of ids the map holds
// is written in place and only ids that came or went are added or removed, so that following a frame, or a
// change of one chip among thousands, allocates next to nothing. Of frames with one id the last counts.
// While the chips stay the same (`sameChips`), the order that sorts the list by id is the last one's, and a
// frame sorts nothing.
void refreshFrames(StripFrameBox::Frames& map, VuzeStripView::FrameList& list, bool sameChips) {
    auto& [frames, sorted] = list;
    if (!sameChips || sorted.size() != frames.size()) {
        sorted.resize(frames.size());
        std::iota(sorted.begin(), sorted.end(), std::uint32_t{0});
        std::ranges::stable_sort(sorted, {}, [&](std::uint32_t i) { return frames[i].first; });
    }
    auto next = map.begin();
    auto written = map.end();
    for (const std::uint32_t i : sorted) {
        const auto& [id, frame] = frames[i];
        if (written != map.end() && written->first == id) {
            written->second = frame;
            continue;
        }
        while (next != map.end() && next->first < id) {
            next = map.erase(next);
        }
        if (next != map.end() && next->first == id) {
            next->second = frame;
            written = next++;
        } else {
            written = map.emplace_hint(next, std::string(id), frame);
        }
    }
    map.erase(next, map.end());
}

constexpr platform::TimeInterval kFrameInterval = 1.0 / 60;
constexpr double kMargin = StripRowMetrics::kPanelMargin;

Animation labelAnimation(const platform::Environment& environment) {
    const auto curve = LabelAnimationCurve::parse(stringValue(EnvironmentSwitch::labelAnim, environment))
                           .value_or(LabelAnimationCurve{});
    return Animation::timed(curve.duration, {curve.x1, curve.y1, curve.x2, curve.y2});
}

} // namespace

// The animated values of one chip, kept while its entry exists.
struct VuzeStripView::ChipAnimation {
    platform::ui::AnimatedValue<double> hover;
    platform::ui::AnimatedValue<double> quietScale;
    platform::ui::AnimatedValue<double> press;
    // The shelf's and the Trash's drop-target look: 0 idle, 1 while dragged files hover it.
    platform::ui::AnimatedValue<double> drop;
    std::optional<platform::ui::AnimatedValue<double>> labelBox;
    // Coming and going: 0 gone, 1 in place; the landing grow; the shift from the previous slot.
    platform::ui::AnimatedValue<double> appear;
    platform::ui::AnimatedValue<double> landing;
    platform::ui::AnimatedValue<double> slide;
    platform::ui::AnimatedValue<double> lift;
    platform::TimerHandle entrance;
    // A launching application's icon rises and falls every 0.25 s: 1 raised, 0 resting.
    platform::ui::AnimatedValue<double> bounce;
    platform::TimerHandle bounceTimer;
    bool bounceUp = false;
    ChipPressGesture gesture;

    ChipAnimation(const platform::Clock& clock, platform::Scheduler& scheduler, bool pressDownMode,
                  std::function<void(bool)> onPress)
        : hover(clock, 0), quietScale(clock, 1), press(clock, 1), drop(clock, 0), appear(clock, 1),
          landing(clock, 1), slide(clock, 0), lift(clock, 0), bounce(clock, 0),
          gesture({clock, scheduler, pressDownMode}, std::move(onPress)) {}

    bool isAnimating() const {
        return hover.isAnimating() || quietScale.isAnimating() || press.isAnimating() || drop.isAnimating() ||
               (labelBox && labelBox->isAnimating()) || appear.isAnimating() || landing.isAnimating() ||
               slide.isAnimating() || lift.isAnimating() || entrance.isActive() || bounce.isAnimating() ||
               bounceTimer.isActive();
    }
};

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

StripProjectionInput VuzeStripView::projectionInput() const {
    const AppRuntime& runtime = stores_.runtime;
    const AppSettingsStore& settings = stores_.settings;
    StripProjectionInput input;
    input.publishedSnapshot = &runtime.snapshot();
    input.publishedItems = &runtime.items();
    input.optimisticStates = runtime.optimisticStatesByWindowID();
    input.heldLabelTitlesByChipID = runtime.heldLabelTitlesByChipID();
    input.noWindowHomeByBundle = runtime.noWindowHomeByBundle();
    input.showTrash = settings.showTrash();
    input.showShelf = settings.showShelf();
    input.frontWindowBar = settings.frontWindowBar();
    input.placement = settings.taskbarScreenPlacement().mode;
    input.keptBundleIDs = stores_.kept.bundleIDs();
    input.runningBundleIDs = stores_.running.runningBundleIDs();
    input.messagingBundleIDs = stores_.messaging.bundleIDs();
    input.drawerBundleIDs = stores_.drawer.bundleIDs();
    input.displayTable = stores_.topology.table();
    input.stripSurfaceID = surface_.stripSurfaceID;
    input.displayUUID = surface_.displayUUID;
    input.externalDropGhost = externalDrop_.ghost();
    input.folderPaths = pinnedFolderPaths_;
    input.drag = lastDragState_;
    input.previous = projection_.get();
    return input;
}

void VuzeStripView::setPinnedFolderPaths(std::vector<std::string> paths) {
    if (paths == pinnedFolderPaths_)
        return;
    pinnedFolderPaths_ = std::move(paths);
    // An unpinned folder plays its entrance again when it is pinned again; the shelf and Trash keep theirs.
    std::erase_if(animatedEntryIDs_, [this](const std::string& id) {
        return id != "shelf" && id != "trash" &&
               std::ranges::none_of(pinnedFolderPaths_,
                                    [&id](const std::string& path) { return id == "folder-" + path; });
    });
    rebuild();
}

void VuzeStripView::accessoryVisibilityChanged(bool shown, const std::string& entryID) {
    // A hidden shelf or Trash plays its entrance again when shown again.
    if (!shown) {
        animatedEntryIDs_.erase(entryID);
    }
    // The drop routing's frames changed under any hover from outside.
    externalDrop_.endHover(false);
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

void VuzeStripView::syncStripOrder() {
    // Kept whole while the order store places its chips, which may render the strip again meanwhile.
    const auto shown = projection_;
    syncedLiveOrderIDs_ = shown->liveOrderIDs;
    const auto& messaging = stores_.messaging.bundleIDs();
    const StripOrdering::KeySet head(messaging.begin(), messaging.end());
    // Placing may publish a new live order, which renders the strip again unless the strip already shows
    // the chips in that order (the placement commits what the projection foresaw).
    orderChangedWhileSyncing_ = false;
    syncingOrder_ = true;
    stores_.order.project(shown->liveOrderIDs, shown->appKeyByChipID, head, std::nullopt);
    syncingOrder_ = false;
    if (orderChangedWhileSyncing_ &&
        (projection_ != shown || stores_.order.projectedOrder(shown->liveOrderIDs, shown->appKeyByChipID,
                                                              head) != shown->projectedLiveOrder)) {
        rebuild();
    }
}

void VuzeStripView::animateTransitions(
    const std::unordered_map<std::string_view, platform::Rect>& previousFrames,
    const std::vector<StripChip>& previousChips) {
    // The row's layout animation: the spring, or ease-in-out when the application placeholder just came or
    // went.
    const auto ghost = externalDrop_.ghost() && externalDrop_.ghost()->zone == StripDropGhost::Zone::live
                           ? externalDrop_.ghost()
                           : std::nullopt;
    const auto layoutAnimation =
        ghost == lastAppGhost_ ? Animation::spring(0.28, 0.82) : Animation::easeInOut(0.22);
    lastAppGhost_ = ghost;
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const StripChip& chip = chips_[i];
        const double x = layout_.slots[i].frame.origin.x;
        if (const auto before = previousFrames.find(chip.entryID); before != previousFrames.end()) {
            if (before->second.origin.x != x) {
                auto& slide = animation(chip.entryID).slide;
                slide.set(slide.value() + before->second.origin.x - x);
                slideReach_ = std::max(slideReach_, std::abs(slide.value()));
                slide.set(0, layoutAnimation);
            }
            continue;
        }
        departing_.erase(chip.entryID);
        if (!hasRendered_) {
            continue; // the first render shows everything in place
        }
        auto& motion = animation(chip.entryID);
        if (landingEntryIDs_.contains(chip.entryID)) {
            motion.landing.set(0.01);
            motion.landing.set(1, Animation::timed(0.23, {0.4, 0.4, 0.7, 1.0}));
        } else {
            motion.appear.set(0);
            motion.appear.set(1, layoutAnimation);
        }
        const bool entrance = chip.kind == StripChip::Kind::pinnedFolder ||
                              chip.kind == StripChip::Kind::shelf || chip.kind == StripChip::Kind::trash;
        if (entrance && animatedEntryIDs_.insert(chip.entryID).second) {
            // Rises 8 points into place once per entry for the life of the strip.
            motion.lift.set(8);
            motion.appear.set(0);
            // Folders arrive one after another, 18 ms apart by their place, from the sixth on together.
            double delay = 0;
            if (chip.kind == StripChip::Kind::pinnedFolder) {
                const auto place = std::ranges::find_if(pinnedFolderPaths_, [&](const std::string& path) {
                    return chip.entryID == "folder-" + path;
                });
                const auto position =
                    place == pinnedFolderPaths_.end() ? 1 : place - pinnedFolderPaths_.begin() + 1;
                delay = static_cast<double>(std::min<std::ptrdiff_t>(position, 6)) * 0.018;
            }
            motion.entrance = services_.scheduler.after(0.05 + delay, [this, id = chip.entryID] {
                auto& m = animation(id);
                m.lift.set(0, Animation::spring(0.3, 0.8));
                m.appear.set(1, Animation::spring(0.3, 0.8));
                m.entrance.cancel();
                scheduleFrames();
            });
        }
    }
    // Entries that are gone fade and shrink where they stood.
    std::unordered_set<std::string_view> shown;
    shown.reserve(chips_.size());
    for (const StripChip& chip : chips_) {
        shown.insert(chip.entryID);
    }
    for (const StripChip& chip : previousChips) {
        const std::string& id = chip.entryID;
        if (!shown.insert(id).second) {
            continue; // still shown, or already leaving
        }
        auto node = animations_.extract(id);
        auto gone = node.empty() ? std::make_unique<ChipAnimation>(services_.clock, services_.scheduler,
                                                                   false, nullptr)
                                 : std::move(node.mapped());
        gone->appear.set(0, layoutAnimation);
        gone->bounceTimer.cancel(); // a chip leaving the screen stops bouncing where it is
        const auto& f = previousFrames.at(id);
        departing_.insert_or_assign(
            id,
            Departing{chip, QRectF(f.origin.x, f.origin.y, f.size.width, f.size.height), std::move(gone)});
    }
    hasRendered_ = true;
}

void VuzeStripView::relayout() {
    rowWidths_.resize(chips_.size());
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const StripChip& chip = chips_[i];
        double width = chip.width(metrics_.scale);
        if (chip.window && chip.window->labelled) {
            const auto it = animations_.find(chip.entryID);
            if (it != animations_.end() && it->second->labelBox) {
                width += it->second->labelBox->value() - chip.window->labelBoxWidth;
            }
        }
        rowWidths_[i].first = chip.entryID;
        rowWidths_[i].second = width;
    }
    const auto previousSize = sizeHint();
    layout_.assign(rowWidths_, metrics_);
    if (const auto frozen = externalDrop_.frozenStripWidth()) {
        // held while something from outside hovers the strip
        layout_.barSize.width = *frozen;
        layout_.contentWidth = *frozen;
    }
    // Hosted in a panel narrower than the row, the row scrolls inside the bar the panel gives.
    if (parentWidget()) {
        layout_.scroll(width() - 2 * kMargin, scrollOriginX_);
        scrollOriginX_ = std::clamp(scrollOriginX_, 0.0, layout_.scrollRange());
    } else {
        scrollOriginX_ = 0;
    }

    StripFrameBox& box = *surface_.frames;
    // Every slot's id is its entry's id.
    auto& [hover, chipFrames, folderFrames, messagingFrames] = slotFrames_;
    for (FrameList* list : {&hover, &chipFrames, &folderFrames, &messagingFrames}) {
        list->frames.clear();
    }
    for (const auto& slot : layout_.slots) {
        hover.frames.emplace_back(slot.id, slot.frame);
    }
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const auto& entry = projection_->entries[i];
        const auto& [id, frame] = layout_.slots[i];
        if (entry.windowItem() || entry.is<StripEntry::KeptApp>()) {
            chipFrames.frames.emplace_back(id, frame);
        } else if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
            messagingFrames.frames.emplace_back(app->bundleID, frame);
        } else if (entry.is<StripEntry::PinnedFolder>()) {
            folderFrames.frames.emplace_back(id, frame);
        } else if (entry.is<StripEntry::Shelf>()) {
            box.shelfFrame = frame;
        } else if (entry.is<StripEntry::Trash>()) {
            box.trashFrame = frame;
        }
    }
    const bool sameChips = framesGeneration_ == chipsGeneration_;
    framesGeneration_ = chipsGeneration_;
    refreshFrames(box.stripHoverFrames, hover, sameChips);
    refreshFrames(box.chipFrames, chipFrames, sameChips);
    refreshFrames(box.folderChipFrames, folderFrames, sameChips);
    refreshFrames(box.messagingChipFrames, messagingFrames, sameChips);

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
    backdrop_->configure(*theme_, surface_.colorScheme, metrics_.cornerRadius, surface_.usesLiquidGlass,
                         true);
    backdrop_->setGeometry(bar);
    canvas_->setGeometry(bar);
    canvas_->raise();
    canvas_->update();
    if (screenRectReader_)
        screenRectReader_->layoutDidChange();
}

QSize VuzeStripView::sizeHint() const {
    return {static_cast<int>(std::ceil(layout_.contentWidth + 2 * kMargin)),
            static_cast<int>(std::ceil(layout_.barSize.height + 2 * kMargin))};
}

QRectF VuzeStripView::barRect() const {
    return {kMargin, kMargin, layout_.barSize.width, layout_.barSize.height};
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

std::optional<WindowTitleTooltipRequest> VuzeStripView::titleTooltipRequest() const {
    if (stores_.settings.hoverStyle() != HoverStyle::standard || !hoveredEntryID_ || !hoveredAnchor_) {
        return std::nullopt;
    }
    const auto entry = std::ranges::find(projection_->entries, *hoveredEntryID_, &StripEntry::id);
    if (entry == projection_->entries.end()) {
        return std::nullopt;
    }
    auto title = tooltipTitle(*entry);
    if (!title) {
        return std::nullopt;
    }
    return WindowTitleTooltipRequest{*hoveredEntryID_, std::move(*title), *hoveredAnchor_};
}

std::optional<std::string> VuzeStripView::tooltipTitle(const StripEntry& entry) const {
    const auto appName = [this](const std::string& bundleID) {
        std::string name = services_.displayNames.displayName(bundleID, services_.resolveDisplayName);
        // This program's own chip names the taskbar rather than its process.
        return name == "wrenfold-v2" ? std::string("Taskbar") : name;
    };
    if (const auto* item = entry.windowItem()) {
        return appName(item->bundleIdentifier.value_or(item->appID));
    }
    if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
        return appName(app->bundleID);
    }
    if (const auto* app = entry.as<StripEntry::KeptApp>()) {
        return appName(app->bundleID);
    }
    if (const auto* folder = entry.as<StripEntry::PinnedFolder>()) {
        const std::filesystem::path path(folder->path);
        const auto name = path.filename().empty() ? path.parent_path().filename() : path.filename();
        return name.empty() ? folder->path : name.string();
    }
    if (entry.is<StripEntry::Shelf>()) {
        const std::size_t count = services_.shelfItemCount ? services_.shelfItemCount() : 0;
        return count == 0 ? std::string("Shelf") : "Shelf · " + std::to_string(count);
    }
    if (entry.is<StripEntry::Trash>()) {
        return "Trash";
    }
    return std::nullopt;
}

void VuzeStripView::refreshHover() {
    std::optional<std::string> hovered;
    const auto& ghost = externalDrop_.ghost();
    const auto& point = surface_.pointer->value;
    // Something dragged from outside over the strip hovers nothing; a placeholder among the folders does not
    // stop hovering.
    const bool dropHovering =
        externalDrop_.isHoverActive() || (ghost && ghost->zone == StripDropGhost::Zone::live);
    if (point && !dropHovering) {
        if (const auto index = layout_.hitTest(*point)) {
            const StripChip& chip = chips_[*index];
            if (chip.kind != StripChip::Kind::divider && chip.kind != StripChip::Kind::dropGhost) {
                hovered = chip.entryID;
            }
        }
    }
    // While a chip rides the carrier nothing else lights up under it, but the chip it belongs to.
    if (hovered && hoverSuppressed_ && hovered != hoverExemptEntryID_) {
        hovered.reset();
    }
    if (hovered != hoveredEntryID_) {
        traceEvent(hoveredEntryID_, "hoverExited");
        traceEvent(hovered, "hoverEntered");
        for (const auto& [entryID, state] :
             {std::pair(hoveredEntryID_, "false"), std::pair(hovered, "true")}) {
            if (const auto chip = launcherChipsShown_.find(entryID.value_or(""));
                chip != launcherChipsShown_.end())
                launchTrace_.write(chip->second.first, std::string("isHovering=") + state);
        }
        hoveredEntryID_ = hovered;
        updateHoverTargets();
        scheduleFrames();
    }
    const auto* slot = hovered ? layout_.slot(*hovered) : nullptr;
    hoveredAnchor_ = slot ? screenRect(slot->frame) : std::nullopt;
    refreshTitleTooltip();
}

void VuzeStripView::refreshTitleTooltip() {
    auto request = titleTooltipRequest();
    if (request == shownTooltip_) {
        return;
    }
    const auto previous = std::exchange(shownTooltip_, request);
    if (!callbacks_.onWindowTitleTooltipEvent) {
        return;
    }
    if (request) {
        callbacks_.onWindowTitleTooltipEvent(*request);
    } else {
        callbacks_.onWindowTitleTooltipEvent(WindowTitleTooltipExit{previous->chipID});
    }
}

VuzeStripView::ChipAnimation& VuzeStripView::animation(const std::string& entryID) {
    auto& slot = animations_[entryID];
    if (!slot) {
        slot = std::make_unique<ChipAnimation>(
            services_.clock, services_.scheduler,
            wrenfold::isEnabled(EnvironmentSwitch::chipPressDown, services_.environment),
            [this, entryID](bool pressed) {
                // Pressing eases out over 0.08 s; releasing springs back.
                animations_.at(entryID)->press.set(pressed ? WindowChipPresentation::kPressScale : 1.0,
                                                   pressed ? Animation::easeOut(0.08)
                                                           : Animation::spring(0.22, 0.5));
                scheduleFrames();
            });
    }
    return *slot;
}

void VuzeStripView::updateLaunchBounces() {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    std::map<std::string, std::pair<std::string, bool>> shown;
    for (const StripChip& chip : chips_) {
        if (chip.kind != StripChip::Kind::launcher) {
            continue;
        }
        if (const auto before = launcherChipsShown_.find(chip.entryID); before == launcherChipsShown_.end())
            launchTrace_.write(chip.bundleID, std::string("appear isLaunching=") + flag(chip.isLaunching));
        else if (before->second.second != chip.isLaunching)
            launchTrace_.write(chip.bundleID, std::string("isLaunching=") + flag(chip.isLaunching));
        shown.try_emplace(chip.entryID, chip.bundleID, chip.isLaunching);
        const auto found = animations_.find(chip.entryID);
        if (chip.isLaunching && (found == animations_.end() || !found->second->bounceTimer.isActive())) {
            auto& motion = animation(chip.entryID);
            const auto toggle = [this, &motion, flag, bundleID = chip.bundleID] {
                motion.bounceUp = !motion.bounceUp;
                motion.bounce.set(motion.bounceUp ? 1 : 0, Animation::easeInOut(0.25));
                launchTrace_.write(bundleID, std::string("bounceUp=") + flag(motion.bounceUp));
            };
            launchTrace_.write(chip.bundleID, "bounce timer started");
            toggle(); // starts raised
            motion.bounceTimer = services_.scheduler.every(0.25, [this, toggle] {
                toggle();
                scheduleFrames();
            });
        } else if (!chip.isLaunching && found != animations_.end() && found->second->bounceTimer.isActive()) {
            auto& motion = *found->second;
            motion.bounceTimer.cancel();
            launchTrace_.write(chip.bundleID, "bounce timer stopped");
            if (std::exchange(motion.bounceUp, false))
                launchTrace_.write(chip.bundleID, "bounceUp=false");
            motion.bounce.set(0, Animation::easeInOut(0.25));
        }
    }
    for (const auto& [entryID, chip] : launcherChipsShown_) {
        if (!shown.contains(entryID))
            launchTrace_.write(chip.first, "disappear cleanup");
    }
    launcherChipsShown_ = std::move(shown);
}

bool VuzeStripView::wheel(const WheelEventInfo& event) {
    return wheelScroll_.claims(event) && wheelScroll_.scrollWheel(event);
}

void VuzeStripView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
    refreshHover();
}

bool VuzeStripView::isChipPressed(const std::string& entryID) const {
    const auto it = animations_.find(entryID);
    return it != animations_.end() && it->second->gesture.isPressed();
}

double VuzeStripView::chipScale(const std::string& entryID) const {
    const auto it = animations_.find(entryID);
    return it == animations_.end() ? 1.0 : it->second->quietScale.value() * it->second->press.value();
}

void VuzeStripView::updateHoverTargets() {
    const bool quiet = stores_.settings.hoverStyle() == HoverStyle::quiet;
    const auto dropTarget = dropTargetKind();
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const StripChip& chip = chips_[i];
        const bool zone = chip.kind == StripChip::Kind::shelf || chip.kind == StripChip::Kind::trash;
        if (zone) {
            const double drop = dropTarget == chip.kind ? 1.0 : 0.0;
            if (drop > 0 || animations_.contains(chip.entryID)) {
                auto& motion = animation(chip.entryID);
                if (motion.drop.target() != drop) {
                    motion.drop.set(drop, Animation::easeInOut(0.12));
                }
            }
        } else if (chip.kind != StripChip::Kind::window && chip.kind != StripChip::Kind::launcher) {
            continue;
        }
        const bool hovered = hoveredEntryID_ == chip.entryID;
        const double width = chip.width(metrics_.scale);
        // The shelf and the Trash only grow: they have no pill.
        const double pill = hovered && !quiet && !zone ? 1.0 : 0.0;
        const double grow =
            hovered && quiet ? WindowChipPresentation::quietHoverScale(width, metrics_.scale) : 1.0;
        if (!hovered && !animations_.contains(chip.entryID)) {
            continue; // never hovered: nothing to animate back
        }
        auto& motion = animation(chip.entryID);
        if (motion.hover.target() != pill) {
            motion.hover.set(pill, Animation::easeInOut(0.18));
        }
        if (motion.quietScale.target() != grow) {
            motion.quietScale.set(grow, Animation::easeOut(0.12));
        }
    }
}

bool VuzeStripView::isAnimating() const {
    return std::ranges::any_of(animations_, [](const auto& item) { return item.second->isAnimating(); }) ||
           !departing_.empty();
}

void VuzeStripView::scheduleFrames() {
    canvas_->update();
    if (stopFramesAtRest()) {
        return;
    }
    if (frameTimer_.isActive()) {
        return;
    }
    frameTimer_ = services_.scheduler.every(kFrameInterval, [this] {
        bool labelsMoving = false;
        for (const auto& [id, motion] : animations_) {
            if (motion->labelBox && motion->labelBox->isAnimating()) {
                labelsMoving = true;
                if (callbacks_.onLabelBoxWidthTick) {
                    callbacks_.onLabelBoxWidthTick(id, motion->labelBox->value());
                }
            }
        }
        std::erase_if(departing_, [](const auto& item) { return !item.second.animation->isAnimating(); });
        // Only label boxes change the slots' widths; other motion is drawn from the slots as they are. The
        // frame after the last moving one lays the boxes out at their final widths.
        if (labelsMoving || labelsMovedLastFrame_) {
            relayout();
        } else {
            canvas_->update();
        }
        labelsMovedLastFrame_ = labelsMoving;
        stopFramesAtRest();
    });
}

bool VuzeStripView::stopFramesAtRest() {
    if (isAnimating()) {
        return false;
    }
    slideReach_ = 0; // nothing slides any more
    frameTimer_.cancel();
    return true;
}

platform::Point VuzeStripView::notePointer(platform::Point stripPoint) {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    pointerOnScreen_ = {root.minX() + stripPoint.x, root.maxY() - stripPoint.y};
    return pointerOnScreen_;
}

void VuzeStripView::trackerEvent(platform::Point stripPoint, void (StripPointerTracker::*report)()) {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    eventPointOnScreen_ = {root.minX() + stripPoint.x, root.maxY() - stripPoint.y};
    (pointerTracker_.*report)();
}

std::optional<platform::Point> VuzeStripView::stripLocalPoint(platform::Point screenPoint) const {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (root == platform::Rect{}) {
        return std::nullopt;
    }
    return platform::Point{screenPoint.x - root.minX(), root.maxY() - screenPoint.y};
}

void VuzeStripView::handlePointerMove(std::optional<platform::Point> screenPoint) {
    pointerMoved(screenPoint ? stripLocalPoint(*screenPoint) : std::nullopt);
    if (auto* trace = services_.hoverTrace) {
        trace->pointer(screenPoint ? screenPoint->x : -1, hoveredEntryID_);
    }
}

void VuzeStripView::pointerMoved(std::optional<platform::Point> point) {
    const bool entered = point && !surface_.pointer->value;
    surface_.pointer->value = point;
    if (point) {
        notePointer(*point);
    }
    if (entered && callbacks_.onInteractiveResize) {
        callbacks_.onInteractiveResize({.kind = StripResizeGripEvent::Kind::pointerEnteredBar,
                                        .pointer = std::nullopt,
                                        .hitTest = [this](platform::Point screenPoint) {
                                            const platform::Rect& root = surface_.frames->stripRootScreenRect;
                                            const bool inContent =
                                                root != platform::Rect{} && root.contains(screenPoint);
                                            return std::pair(inContent, isInResizeGripZone(screenPoint));
                                        }});
    }
    if (grip_->isDragActive()) {
        grip_->mouseDragged();
    } else if (point && mouseButtonDown_ && dragPointerMoved(*point) && pressedEntryID_) {
        animation(*pressedEntryID_).gesture.cancel(); // the chip rides the carrier, not pressed
    }
    refreshHover();
    refreshGripHover();
}

void VuzeStripView::refreshGripHover() {
    const bool hovered = surface_.pointer->value && isResizeGripHoverPoint(pointerOnScreen_);
    if (hovered == gripHovered_ || grip_->isDragActive()) {
        return; // the drag reports where it ends itself
    }
    gripHovered_ = hovered;
    if (callbacks_.onInteractiveResize) {
        callbacks_.onInteractiveResize({.kind = StripResizeGripEvent::Kind::hover,
                                        .pointer = hovered ? std::optional(pointerOnScreen_) : std::nullopt,
                                        .hitTest = {}});
    }
}

std::vector<platform::Rect> VuzeStripView::allChipFrames() const {
    const StripFrameBox& box = *surface_.frames;
    std::vector<platform::Rect> frames;
    for (const auto* map : {&box.chipFrames, &box.folderChipFrames, &box.messagingChipFrames}) {
        for (const auto& [id, frame] : *map) {
            frames.push_back(frame);
        }
    }
    if (box.shelfFrame != platform::Rect{}) {
        frames.push_back(box.shelfFrame);
    }
    if (stores_.settings.showTrash() && box.trashFrame != platform::Rect{}) {
        frames.push_back(box.trashFrame);
    }
    return frames;
}

bool VuzeStripView::isInResizeGripZone(platform::Point screenPoint) const {
    const platform::Rect& root = surface_.frames->stripRootScreenRect;
    if (externalDrop_.ghost() || root == platform::Rect{}) {
        return false;
    }
    const double s = metrics_.scale;
    return stripgap::isPointInStripGap({screenPoint.x - root.minX(), root.maxY() - screenPoint.y},
                                       {0, 0, root.width(), root.height()}, allChipFrames(), 5 * s, 2.5 * s);
}

bool VuzeStripView::isResizeGripHoverPoint(platform::Point screenPoint) const {
    return !mouseButtonDown_ && isInResizeGripZone(screenPoint);
}

void VuzeStripView::pointerPressed(platform::Point point) {
    notePointer(point);
    mouseButtonDown_ = true;
    // A press in the grip zone drags the taskbar's height instead of pressing a chip.
    if (grip_->claims(StripResizeGripView::MouseEventType::leftDown, false)) {
        grip_->mouseDown();
        return;
    }
    const auto index = layout_.hitTest(point);
    if (!index || chips_[*index].kind == StripChip::Kind::divider || chips_[*index].slotHidden) {
        pressedEntryID_.reset();
        return;
    }
    const StripChip& chip = chips_[*index];
    pressedEntryID_ = chip.entryID;
    auto& motion = animation(chip.entryID);
    motion.gesture.setEnabled(!chip.isLaunching);
    motion.gesture.pointerDown();
    traceEvent(chip.entryID, "tapPressed");
    dragPressed(chip, point);
}

void VuzeStripView::pointerReleased(platform::Point point) {
    notePointer(point);
    mouseButtonDown_ = false;
    if (grip_->isDragActive()) {
        grip_->mouseUp();
        gripHovered_ = isResizeGripHoverPoint(pointerOnScreen_);
        return;
    }
    if (dragReleased()) {
        pressedEntryID_.reset();
        return;
    }
    const auto pressed = std::exchange(pressedEntryID_, std::nullopt);
    if (!pressed) {
        return;
    }
    if (const auto it = animations_.find(*pressed); it != animations_.end()) {
        it->second->gesture.pointerUp();
    }
    traceEvent(pressed, "tapReleased");
    // A click is a release over the chip it pressed.
    const auto index = layout_.hitTest(point);
    if (index && chips_[*index].entryID == *pressed) {
        tap(chips_[*index]);
    }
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

void VuzeStripView::tap(const StripChip& chip) {
    if ((chip.kind == StripChip::Kind::shelf || chip.kind == StripChip::Kind::trash) &&
        callbacks_.onZoneChipTap) {
        callbacks_.onZoneChipTap(chip);
        return;
    }
    AppRuntime& runtime = stores_.runtime;
    if (chip.window) {
        WindowChipIntents::handleTap(
            chip.window->item, nullptr,
            [&runtime](UserIntentAction action, const WindowID& id) { runtime.performIntent(action, id); });
        return;
    }
    if (chip.kind == StripChip::Kind::pinnedFolder) {
        toggleFolderPopup(chip.entryID);
        return;
    }
    if (chip.kind != StripChip::Kind::launcher) {
        return;
    }
    const std::string bundleID = chip.bundleID;
    const bool running = chip.isRunning;
    auto& activation = services_.activation;
    // A running application without a window opens one again; otherwise a click hides an active application,
    // brings a running one forward or launches a stopped one.
    std::function<void()> reopen;
    if (running && !projection_->hasWindowItem(bundleID)) {
        reopen = [&activation, bundleID] { reopenApplication(activation, bundleID); };
    }
    const auto trace = launchTrace_.forChip(bundleID);
    const auto click =
        clickLauncherChip(chip.isLaunching, reopen, [&activation, &runtime, bundleID, running, trace] {
            activateOrLaunch(
                activation, bundleID, running, false,
                [&runtime, bundleID, trace] {
                    const bool accepted = runtime.launchApp(bundleID);
                    if (trace)
                        trace(accepted ? "runtime accepted launch" : "runtime rejected launch");
                },
                nullptr);
        });
    if (click == LauncherClick::ignoredWhileLaunching && trace)
        trace("tap ignored while launching");
}

void VuzeStripView::toggleFolderPopup(const std::string& entryID) {
    const auto entry = std::ranges::find(projection_->entries, entryID, &StripEntry::id);
    const auto* folder =
        entry == projection_->entries.end() ? nullptr : entry->as<StripEntry::PinnedFolder>();
    const auto frame = surface_.frames->folderChipFrames.find(entryID);
    if (!folder || frame == surface_.frames->folderChipFrames.end() || !callbacks_.onFolderPopupToggle) {
        return;
    }
    // Nothing until the panel has told where the strip is.
    if (const auto anchor = screenRect(frame->second)) {
        callbacks_.onFolderPopupToggle(folder->path, *anchor);
    }
}

void VuzeStripView::handleGesture(platform::Point screenPoint) {
    const auto point = stripLocalPoint(screenPoint);
    if (!point) {
        return;
    }
    for (const auto& [id, frame] : surface_.frames->folderChipFrames) {
        if (frame.contains(*point)) {
            toggleFolderPopup(id);
            return;
        }
    }
    const auto& chipFrames = surface_.frames->chipFrames;
    const auto hit =
        std::ranges::find_if(chipFrames, [&](const auto& item) { return item.second.contains(*point); });
    if (hit == chipFrames.end()) {
        return;
    }
    const auto entry = std::ranges::find(projection_->entries, hit->first, &StripEntry::id);
    const StripItem* item = entry == projection_->entries.end() ? nullptr : entry->windowItem();
    if (!item || !platform::isFileManager(item->bundleIdentifier) || item->isAppLevelFallback) {
        return;
    }
    // The chip pulses as its window's folder opens.
    animation(hit->first).gesture.pulse();
    if (const auto anchor = screenRect(hit->second); anchor && callbacks_.onFinderWindowPreview) {
        callbacks_.onFinderWindowPreview(*item, *anchor);
    }
}

bool VuzeStripView::dragAddsNewAppChip(const std::string& bundleID) const {
    return !stores_.running.runningBundleIDs().contains(bundleID) &&
           std::ranges::find(stores_.messaging.bundleIDs(), bundleID) ==
               stores_.messaging.bundleIDs().end() &&
           !platform::isFileManager(bundleID) && projection_->chipIDs(bundleID).empty();
}

std::optional<StripChip::Kind> VuzeStripView::dropTargetKind() const {
    const auto& target = externalDrop_.target();
    if (!externalDrop_.isHoverActive() || !target)
        return std::nullopt;
    if (std::holds_alternative<StripDropRouting::Trash>(*target))
        return StripChip::Kind::trash;
    if (std::holds_alternative<StripDropRouting::Stash>(*target))
        return StripChip::Kind::shelf;
    return std::nullopt;
}

StripFileDropDelegate::Inputs VuzeStripView::dropInputs() {
    using Target = StripDropRouting::Target;
    const StripFrameBox& box = *surface_.frames;
    const bool showShelf = stores_.settings.showShelf();
    const bool showTrash = stores_.settings.showTrash();
    const auto& ghost = externalDrop_.ghost();
    const double s = metrics_.scale;
    StripFileDropDelegate::Inputs inputs;
    inputs.shelfFrame = [&box, showShelf] {
        return showShelf ? std::optional(box.shelfFrame) : std::nullopt;
    };
    inputs.trashFrame = [&box, showTrash] {
        return showTrash ? std::optional(box.trashFrame) : std::nullopt;
    };
    inputs.folderFrames = [&box] { return box.folderChipFrames; };
    inputs.orderedPaths = pinnedFolderPaths_;
    inputs.headSlack = 8 * s;
    if (ghost && ghost->zone == StripDropGhost::Zone::folder) {
        inputs.openFolderGap = StripDropRouting::OpenFolderGap{ghost->insertIndex, 42 * s};
    }
    inputs.onHoverBegan = [this](const Target& target) { externalDrop_.beginHover(target); };
    inputs.onHoverMoved = [this](const Target& target) {
        if (externalDrop_.isHoverActive()) {
            externalDrop_.setTarget(target);
        }
    };
    inputs.onHoverEnded = [this](bool committed) { externalDrop_.endHover(committed); };
    inputs.onGhostMoved = [this](const Target& target, const std::optional<std::string>& bundleID,
                                 bool pinsFolders, platform::Point location) {
        // A drag that adds an application chip leaves the width free for it.
        if (bundleID && dragAddsNewAppChip(*bundleID)) {
            externalDrop_.keepWidthFree();
        }
        externalDrop_.updateGhost(target, bundleID, pinsFolders, location.x);
    };
    inputs.onCommitTrash = callbacks_.onCommitTrash;
    if (callbacks_.onCommitDrop) {
        inputs.onCommit = [this](const Target& target, const std::vector<QUrl>& urls) {
            // Only folders are pinned, in their dragged order; files and applications among them are skipped.
            callbacks_.onCommitDrop(target, std::holds_alternative<StripDropRouting::Pin>(target)
                                                ? droppedFoldersToPin(urls, services_.trash)
                                                : urls);
        };
    }
    inputs.onCommitApplications = [this](const std::vector<QUrl>& urls, platform::Point location) {
        std::vector<std::string> bundleIDs;
        for (const QUrl& url : urls) {
            if (const auto id = services_.bundleIdentifierAt(url.toLocalFile().toStdString())) {
                bundleIDs.push_back(*id);
            }
        }
        if (bundleIDs.empty()) {
            externalDrop_.clearGhost();
        } else {
            keepDroppedApps(bundleIDs, location.x);
            externalDrop_.clearGhost();
        }
        rebuild();
    };
    inputs.currentGhostIndex = [this]() -> std::optional<std::int64_t> {
        const auto& g = externalDrop_.ghost();
        return g ? std::optional<std::int64_t>(g->insertIndex) : std::nullopt;
    };
    inputs.currentFrozenWidth = [this] { return externalDrop_.frozenStripWidth(); };
    inputs.currentStripRect = [&box] { return box.stripRootScreenRect; };
    return inputs;
}

void VuzeStripView::keepDroppedApps(const std::vector<std::string>& bundleIDs, double x) {
    std::set<std::string> landed;
    std::optional<std::pair<std::string, bool>> anchor; // chip id, after
    for (const std::string& bundleID : bundleIDs) {
        const auto normalized = KeptAppStore::normalizedBundleID(bundleID);
        if (!normalized) {
            continue; // blank after trimming
        }
        rebuild();
        const auto existingIDs = projection_->chipIDs(bundleID);
        const std::set<std::string> existing(existingIDs.begin(), existingIDs.end());
        if (!anchor) {
            auto others = surface_.frames->chipFrames;
            std::erase_if(others, [&](const auto& entry) { return existing.contains(entry.first); });
            if (const auto [nearest, after] = nearestFrameByMidX(others, x); nearest) {
                anchor = std::pair(*nearest, after);
            }
        }
        stores_.order.setExternalBlock(StripOrderStore::ExternalBlock{
            bundleID, anchor ? std::optional(anchor->first) : std::nullopt, anchor && anchor->second, {}});
        if (std::ranges::find(stores_.drawer.bundleIDs(), bundleID) != stores_.drawer.bundleIDs().end()) {
            stores_.drawer.remove(bundleID);
        }
        stores_.kept.add(bundleID);
        syncedLiveOrderIDs_.reset();
        rebuild();
        stores_.order.setExternalBlock(std::nullopt);
        std::string last = "app-" + bundleID;
        for (const std::string& id : projection_->chipIDs(bundleID)) {
            if (!existing.contains(id)) {
                landed.insert(id);
                last = id;
            }
        }
        anchor = std::pair(last, true); // the next application lands right after this one
    }
    if (!landed.empty()) {
        // Landing chips grow in place instead of playing their entrance, for 0.6 s.
        landingEntryIDs_.insert(landed.begin(), landed.end());
        landingTimers_.push_back(services_.scheduler.after(0.6, [this, landed] {
            for (const auto& id : landed) {
                landingEntryIDs_.erase(id);
            }
        }));
    }
}

ChipMotion VuzeStripView::chipMotion(const std::string& entryID) const {
    StripChip chip;
    chip.entryID = entryID;
    return motion(chip);
}

ChipMotion VuzeStripView::motion(const StripChip& chip) const {
    ChipMotion motion;
    const ChipAnimation* found = nullptr;
    if (const auto it = animations_.find(chip.entryID); it != animations_.end()) {
        found = it->second.get();
    } else if (const auto gone = departing_.find(chip.entryID); gone != departing_.end()) {
        found = gone->second.animation.get();
    }
    if (!found) {
        return motion;
    }
    const ChipAnimation& animation = *found;
    motion.hoverProgress = animation.hover.value();
    motion.hoverScale = animation.quietScale.value();
    motion.pressScale = animation.press.value();
    if (animation.labelBox) {
        motion.labelBoxWidth = animation.labelBox->value();
    }
    const double appear = animation.appear.value();
    motion.opacity = std::clamp(appear, 0.0, 1.0) * std::clamp(animation.landing.value(), 0.0, 1.0);
    motion.transitionScale = 0.88 + 0.12 * appear;
    motion.landingScale = std::max(animation.landing.value(), 0.01);
    motion.offsetX = animation.slide.value();
    // The launch bounce lifts the icon 6 points, unscaled.
    motion.offsetY = animation.lift.value() - 6 * animation.bounce.value();
    // Every frame of a hover animation is one sample of the trace.
    if (auto* trace = services_.animationTrace;
        trace && trace->isEnabled() && animation.hover.isAnimating()) {
        const double s = metrics_.scale;
        const bool pill = chip.window && chip.window->labelled;
        trace->recordVisual(traceKind(chip), chip.entryID,
                            {motion.hoverProgress, 40 * s, 34 * s, 22 * s, pill ? motion.hoverProgress : 0},
                            animation.gesture.isPressed(), hoveredEntryID_ == chip.entryID);
    }
    return motion;
}

ZoneChipLook VuzeStripView::zoneLook(const StripChip& chip) const {
    const ChipMotion moved = motion(chip);
    const auto it = animations_.find(chip.entryID);
    const auto& drag = dropInspector_.lastSession();
    return {.hoverScale = moved.hoverScale,
            .pressScale = moved.pressScale,
            .dropProgress = it == animations_.end() ? 0.0 : it->second->drop.value(),
            // Volumes dragged over the strip turn the Trash into the eject button.
            .showsEject = externalDrop_.isHoverActive() && drag && drag->ejectsVolumes};
}

void VuzeStripView::traceEvent(const std::optional<std::string>& entryID, std::string_view event) const {
    auto* trace = services_.animationTrace;
    if (!trace || !trace->isEnabled() || !entryID) {
        return;
    }
    const auto chip = std::ranges::find(chips_, *entryID, &StripChip::entryID);
    if (chip != chips_.end()) {
        trace->recordEvent(traceKind(*chip), chip->entryID, event, isChipPressed(chip->entryID),
                           hoveredEntryID_ == chip->entryID);
    }
}

ChipPaintStyle VuzeStripView::chipPaintStyle() const {
    return {*theme_, services_.overrides.resolvedLabelInactive(*theme_),
            services_.overrides.resolvedChipPillFill(*theme_), services_.icons, &labelCache_};
}

void VuzeStripView::paintRow(QPainter& painter) const {
    // The carrier's snapshot paints at its own scale, so only the row keeps chip surfaces between paints.
    ChipPaintStyle style = chipPaintStyle();
    style.surfaces = &surfaceCache_;
    ChipPaintedHook onChipPainted;
    if (titlePaintTrace_) {
        onChipPainted = std::bind_front(&StripTitlePaintTrace::chipPainted, titlePaintTrace_.get());
    }
    paintStripRow(painter, {.layout = layout_,
                            .chips = chips_,
                            .metrics = metrics_,
                            .style = style,
                            .motion = [this](const StripChip& chip) { return motion(chip); },
                            .usesLiquidGlass = surface_.usesLiquidGlass,
                            .departing = departingChips(),
                            .paintFolderChip = services_.paintFolderChip,
                            .paintZoneChip = services_.paintZoneChip,
                            .zoneLook = [this](const StripChip& chip) { return zoneLook(chip); },
                            .colorScheme = surface_.colorScheme,
                            .slideReach = slideReach_,
                            .onChipPainted = std::move(onChipPainted)});
}

std::vector<std::pair<StripChip, QRectF>> VuzeStripView::departingChips() const {
    std::vector<std::pair<StripChip, QRectF>> chips;
    for (const auto& [id, gone] : departing_) {
        chips.emplace_back(gone.chip, gone.frame);
    }
    return chips;
}

} // namespace wrenfold
