#include "strip/VuzeStripView.h"

#include "appearance/AppearanceOverrides.h"
#include "appearance/ThemePainting.h"
#include "appearance/VuzePanelBackdrop.h"
#include "chips/ChipIntents.h"
#include "chips/ChipLabelMetrics.h"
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

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace wrenfold {

namespace {

using platform::ui::Animation;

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
    std::optional<platform::ui::AnimatedValue<double>> labelBox;
    ChipPressGesture gesture;

    ChipAnimation(const platform::Clock& clock, platform::Scheduler& scheduler, bool pressDownMode,
                  std::function<void(bool)> onPress)
        : hover(clock, 0), quietScale(clock, 1), press(clock, 1),
          gesture({clock, scheduler, pressDownMode}, std::move(onPress)) {}

    bool isAnimating() const {
        return hover.isAnimating() || quietScale.isAnimating() || press.isAnimating() ||
               (labelBox && labelBox->isAnimating());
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
    void mouseMoveEvent(QMouseEvent* event) override { view_.pointerMoved(point(event)); }
    void leaveEvent(QEvent*) override { view_.pointerMoved(std::nullopt); }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::MetaModifier)) {
            view_.pointerPressed(point(event));
        } else {
            view_.secondaryClick(point(event), event->globalPosition().toPoint());
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            view_.pointerReleased(point(event));
        }
    }

private:
    static platform::Point point(const QMouseEvent* event) {
        return {event->position().x(), event->position().y()};
    }
    VuzeStripView& view_;
};

VuzeStripView::VuzeStripView(Stores stores, Services services, Surface surface, Callbacks callbacks,
                             QWidget* parent)
    : QWidget(parent), stores_(stores), services_(std::move(services)), surface_(std::move(surface)),
      callbacks_(std::move(callbacks)), theme_(&VuzeThemeTokens::forColorScheme(surface_.colorScheme)) {
    setAttribute(Qt::WA_TranslucentBackground);
    backdrop_ = new VuzePanelBackdrop({services_.overrides, services_.glassLook, services_.printLine}, this);
    canvas_ = new Canvas(*this);

    // Any published change re-renders the strip; the stores signal only when a value changed.
    const auto re = [this] { rebuild(); };
    auto& runtime = stores_.runtime;
    for (auto signal : {&AppRuntime::snapshotChanged, &AppRuntime::optimisticStatesChanged,
                        &AppRuntime::heldLabelTitlesChanged, &AppRuntime::launchingBundleIDsChanged,
                        &AppRuntime::noWindowHomeByBundleChanged}) {
        connect(&runtime, signal, this, re);
    }
    for (auto signal :
         {&AppSettingsStore::showShelfChanged, &AppSettingsStore::showTrashChanged,
          &AppSettingsStore::frontWindowBarChanged, &AppSettingsStore::vuzePanelHeightChanged,
          &AppSettingsStore::hoverStyleChanged, &AppSettingsStore::taskbarScreenPlacementChanged}) {
        connect(&stores_.settings, signal, this, re);
    }
    connect(&stores_.kept, &KeptAppStore::bundleIDsChanged, this, re);
    connect(&stores_.running, &RunningApplicationStore::runningBundleIDsChanged, this, re);
    connect(&stores_.running, &RunningApplicationStore::hiddenBundleIDsChanged, this, re);
    connect(&stores_.messaging, &MessagingAppStore::bundleIDsChanged, this, re);
    connect(&stores_.drawer, &DrawerStore::bundleIDsChanged, this, re);
    connect(&stores_.badges, &BadgeStore::badgesChanged, this, re);
    connect(&stores_.order, &StripOrderStore::liveOrderChanged, this, re);
    connect(&stores_.topology, &DisplayTopologyStore::tableChanged, this, re);
    rebuild();
}

VuzeStripView::~VuzeStripView() {
    StripProjectionRegistry::shared().removeRecord(surface_.stripSurfaceID);
}

StripProjectionInput VuzeStripView::projectionInput() const {
    const AppRuntime& runtime = stores_.runtime;
    const AppSettingsStore& settings = stores_.settings;
    StripProjectionInput input;
    input.snapshot = runtime.snapshot();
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
    return input;
}

void VuzeStripView::rebuild() {
    const auto& order = stores_.order;
    projection_ = makeStripProjection(
        projectionInput(),
        {.projectedOrder = [&order](const auto& ids, const auto& keys,
                                    const auto& head) { return order.projectedOrder(ids, keys, head); },
         .displayNames = services_.displayNames,
         .resolveDisplayName = services_.resolveDisplayName,
         .appNames = services_.appNames,
         .messagingLog = services_.messagingLog});
    StripProjectionRegistry::shared().record(projection_, surface_.displayUUID, surface_.stripSurfaceID);

    metrics_ = StripRowMetrics::make(
        stores_.settings.vuzePanelHeight().points,
        wrenfold::isEnabled(EnvironmentSwitch::stripBalancedInsets, services_.environment));
    const double scale = metrics_.scale;
    chips_ = buildStripChips(projection_, {.scale = scale,
                                           .badgesByBundleID = {stores_.badges.badgesByBundleID().begin(),
                                                                stores_.badges.badgesByBundleID().end()},
                                           .runningBundleIDs = stores_.running.runningBundleIDs(),
                                           .launchingBundleIDs = stores_.runtime.launchingBundleIDs(),
                                           .messagingBundleIDs = stores_.messaging.bundleIDs(),
                                           .optimisticStates = stores_.runtime.optimisticStatesByWindowID(),
                                           .measureLabel = [scale](const std::string& title) {
                                               return chipLabelTextWidth(title, scale);
                                           }});

    // Label boxes move to their new widths along the label curve; the owner hears of the change first.
    std::map<std::string, double> changed;
    std::map<std::string, double> widths;
    for (const StripChip& chip : chips_) {
        if (!chip.window || !chip.window->labelled) {
            continue;
        }
        const double width = chip.window->labelBoxWidth;
        widths[chip.entryID] = width;
        const auto previous = labelWidths_.find(chip.entryID);
        if (previous == labelWidths_.end() || previous->second != width) {
            changed[chip.entryID] = width;
        }
    }
    if (!changed.empty() && callbacks_.onLabelWidthChange) {
        callbacks_.onLabelWidthChange(changed);
    }
    for (const auto& [id, width] : changed) {
        auto& box = animation(id).labelBox;
        if (!box || !labelWidths_.contains(id)) {
            box.emplace(services_.clock, width);
        } else {
            box->set(width, labelAnimation(services_.environment));
        }
    }
    labelWidths_ = std::move(widths);
    // Entries that are gone take their animations with them.
    std::erase_if(animations_, [this](const auto& item) {
        return std::ranges::none_of(chips_, [&](const StripChip& c) { return c.entryID == item.first; });
    });
    relayout();
    updateHoverTargets();
    scheduleFrames();
}

void VuzeStripView::relayout() {
    std::vector<std::pair<std::string, double>> widths;
    widths.reserve(chips_.size());
    for (const StripChip& chip : chips_) {
        double width = chip.width(metrics_.scale);
        if (chip.window && chip.window->labelled) {
            const auto it = animations_.find(chip.entryID);
            if (it != animations_.end() && it->second->labelBox) {
                width += it->second->labelBox->value() - chip.window->labelBoxWidth;
            }
        }
        widths.emplace_back(chip.entryID, width);
    }
    const auto previousSize = layout_.barSize;
    layout_ = StripRowLayout::make(widths, metrics_);

    StripFrameBox& box = *surface_.frames;
    box.stripHoverFrames = layout_.frames();
    box.chipFrames.clear();
    box.folderChipFrames.clear();
    box.messagingChipFrames.clear();
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const auto& entry = projection_.entries[i];
        const auto& frame = layout_.slots[i].frame;
        if (entry.windowItem() || entry.is<StripEntry::KeptApp>()) {
            box.chipFrames.insert_or_assign(entry.id(), frame);
        } else if (const auto* app = entry.as<StripEntry::MessagingApp>()) {
            box.messagingChipFrames.insert_or_assign(app->bundleID, frame);
        } else if (entry.is<StripEntry::PinnedFolder>()) {
            box.folderChipFrames.insert_or_assign(entry.id(), frame);
        } else if (entry.is<StripEntry::Shelf>()) {
            box.shelfFrame = frame;
        } else if (entry.is<StripEntry::Trash>()) {
            box.trashFrame = frame;
        }
    }

    const QSize size(static_cast<int>(std::ceil(layout_.barSize.width + 2 * kMargin)),
                     static_cast<int>(std::ceil(layout_.barSize.height + 2 * kMargin)));
    setFixedSize(size);
    const QRect bar = barRect().toAlignedRect();
    backdrop_->configure(*theme_, surface_.colorScheme, metrics_.cornerRadius, surface_.usesLiquidGlass,
                         true);
    backdrop_->setGeometry(bar);
    canvas_->setGeometry(bar);
    canvas_->raise();
    canvas_->update();
    if (previousSize != layout_.barSize) {
        Q_EMIT barSizeChanged();
    }
}

QRectF VuzeStripView::barRect() const {
    return {kMargin, kMargin, layout_.barSize.width, layout_.barSize.height};
}

void VuzeStripView::setColorScheme(ColorScheme scheme) {
    surface_.colorScheme = scheme;
    theme_ = &VuzeThemeTokens::forColorScheme(scheme);
    relayout();
}

void VuzeStripView::setStripRootScreenRect(const platform::Rect& screenRect) {
    surface_.frames->stripRootScreenRect = screenRect;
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
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const StripChip& chip = chips_[i];
        if (chip.kind != StripChip::Kind::window && chip.kind != StripChip::Kind::launcher) {
            continue;
        }
        const bool hovered = hoveredEntryID_ == chip.entryID;
        const double width = chip.width(metrics_.scale);
        const double pill = hovered && !quiet ? 1.0 : 0.0;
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
    return std::ranges::any_of(animations_, [](const auto& item) { return item.second->isAnimating(); });
}

void VuzeStripView::scheduleFrames() {
    canvas_->update();
    if (!isAnimating()) {
        frameTimer_.cancel();
        return;
    }
    if (frameTimer_.isActive()) {
        return;
    }
    frameTimer_ = services_.scheduler.every(kFrameInterval, [this] {
        for (const auto& [id, motion] : animations_) {
            if (motion->labelBox && motion->labelBox->isAnimating() && callbacks_.onLabelBoxWidthTick) {
                callbacks_.onLabelBoxWidthTick(id, motion->labelBox->value());
            }
        }
        relayout();
        if (!isAnimating()) {
            frameTimer_.cancel();
        }
    });
}

void VuzeStripView::pointerMoved(std::optional<platform::Point> point) {
    surface_.pointer->value = point;
    std::optional<std::string> hovered;
    if (point) {
        if (const auto index = layout_.hitTest(*point)) {
            const StripChip& chip = chips_[*index];
            if (chip.kind != StripChip::Kind::divider && chip.kind != StripChip::Kind::dropGhost) {
                hovered = chip.entryID;
            }
        }
    }
    if (hovered == hoveredEntryID_) {
        return;
    }
    hoveredEntryID_ = hovered;
    updateHoverTargets();
    scheduleFrames();
}

void VuzeStripView::pointerPressed(platform::Point point) {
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
}

void VuzeStripView::pointerReleased(platform::Point point) {
    const auto pressed = std::exchange(pressedEntryID_, std::nullopt);
    if (!pressed) {
        return;
    }
    if (const auto it = animations_.find(*pressed); it != animations_.end()) {
        it->second->gesture.pointerUp();
    }
    // A click is a release over the chip it pressed.
    const auto index = layout_.hitTest(point);
    if (index && chips_[*index].entryID == *pressed) {
        tap(chips_[*index]);
    }
}

void VuzeStripView::secondaryClick(platform::Point point, QPoint global) {
    if (!layout_.hitTest(point) && callbacks_.onRequestTaskbarMenu) {
        callbacks_.onRequestTaskbarMenu(global);
    }
}

void VuzeStripView::tap(const StripChip& chip) {
    AppRuntime& runtime = stores_.runtime;
    if (chip.window) {
        WindowChipIntents::handleTap(
            chip.window->item, nullptr,
            [&runtime](UserIntentAction action, const WindowID& id) { runtime.performIntent(action, id); });
        return;
    }
    if (chip.kind == StripChip::Kind::launcher) {
        // Launching reopens a running application without windows, and opens a stopped one.
        const std::string bundleID = chip.bundleID;
        clickLauncherChip(
            chip.isLaunching, nullptr, [&runtime, bundleID] { return runtime.launchApp(bundleID); }, nullptr);
    }
}

ChipMotion VuzeStripView::motion(const StripChip& chip) const {
    ChipMotion motion;
    const auto it = animations_.find(chip.entryID);
    if (it == animations_.end()) {
        return motion;
    }
    const ChipAnimation& animation = *it->second;
    motion.hoverProgress = animation.hover.value();
    motion.hoverScale = animation.quietScale.value();
    motion.pressScale = animation.press.value();
    if (animation.labelBox) {
        motion.labelBoxWidth = animation.labelBox->value();
    }
    return motion;
}

void VuzeStripView::paintRow(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, layout_.barSize.width, layout_.barSize.height);
    const double radius = metrics_.cornerRadius;
    const double dpr = painter.device()->devicePixelRatioF();

    // The row is drawn into a layer that fades out over F s at both ends and is clipped to the bar.
    QImage layer((bar.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter row(&layer);
        row.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(bar, radius, radius);
        row.setClipPath(clip);
        const ChipPaintStyle style{*theme_, services_.overrides.resolvedLabelInactive(*theme_),
                                   services_.overrides.resolvedChipPillFill(*theme_), services_.icons};
        for (std::size_t i = 0; i < chips_.size(); ++i) {
            const StripChip& chip = chips_[i];
            const auto& f = layout_.slots[i].frame;
            const QRectF slot(f.origin.x, f.origin.y, f.size.width, f.size.height);
            if (chip.slotHidden) {
                continue;
            }
            switch (chip.kind) {
            case StripChip::Kind::window:
                paintWindowChip(row, slot, *chip.window, motion(chip), style);
                break;
            case StripChip::Kind::launcher:
                paintLauncherChip(row, slot, chip.bundleID, chip.isRunning, chip.badgeText, metrics_.scale,
                                  motion(chip), style);
                break;
            case StripChip::Kind::divider: {
                const double h = 20 * metrics_.scale;
                row.fillRect(QRectF(slot.center().x() - 0.5, slot.center().y() - h / 2, 1, h),
                             tintColor(theme_->zoneDivider));
                break;
            }
            case StripChip::Kind::pinnedFolder:
            case StripChip::Kind::shelf:
            case StripChip::Kind::trash: {
                // Their own chips belong to the folders, shelf and Trash; until then a plain tile holds the
                // slot.
                const double s = metrics_.scale;
                const QRectF icon(slot.center().x() - 20 * s, slot.center().y() - 20 * s, 40 * s, 40 * s);
                paintChipIcon(row, icon, chip.entryID, {*theme_, {}, {}, nullptr});
                break;
            }
            case StripChip::Kind::dropGhost:
                break;
            }
        }
        row.setClipping(false);
        const double fade = metrics_.fade;
        row.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient mask(bar.left(), 0, bar.right(), 0);
        const double edge = bar.width() > 0 ? std::min(fade / bar.width(), 0.5) : 0;
        mask.setColorAt(0, Qt::transparent);
        mask.setColorAt(edge, Qt::black);
        mask.setColorAt(1 - edge, Qt::black);
        mask.setColorAt(1, Qt::transparent);
        row.fillRect(bar, mask);
    }
    painter.drawImage(bar.topLeft(), layer);

    // The rim over everything, inset by half its width.
    const double line = surface_.usesLiquidGlass ? 0 : theme_->panelRimLineWidth;
    if (line > 0) {
        const QRectF rim = bar.adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setPen(
            QPen(QBrush(panelRimGradient(*theme_, rim)), line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rim, radius - line / 2, radius - line / 2);
    }
}

} // namespace wrenfold
