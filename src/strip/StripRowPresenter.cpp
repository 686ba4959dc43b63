#include "strip/StripRowPresenter.h"

#include "appearance/AppearanceOverrides.h"
#include "strip/StripChipAnimator.h"
#include "strip/StripDropReceiver.h"
#include "strip/StripProjectionFeed.h"
#include "strip/StripSurface.h"
#include "strip/StripTitlePaintTrace.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <ranges>

namespace wrenfold {

namespace {

// Puts the list's frames into `map`, which ends up holding exactly their ids, in the memory of the entries it
// held: following a frame, or a change of one chip among thousands, allocates next to nothing. Of frames with
// one id the last counts. While the chips stay the same (`sameChips`), the order that sorts the list by id is
// the last one's, and a frame sorts nothing; a chip that came or went is placed among the others.
void refreshFrames(StripFrameBox::Frames& map, StripRowPresenter::FrameList& list, bool sameChips) {
    auto& [frames, order] = list;
    const auto& sorted =
        sameChips && order.sorted().size() == frames.size() ? order.sorted() : order.update(frames);
    map.assignSorted(sorted |
                     std::views::transform([&](std::uint32_t i) -> const auto& { return frames[i]; }));
}

constexpr double kMargin = StripRowMetrics::kPanelMargin;

} // namespace

StripRowPresenter::StripRowPresenter(Services services)
    : services_(std::move(services)), theme_(&VuzeThemeTokens::forColorScheme(services_.surface.colorScheme)),
      wheelScroll_(services_.environment,
                   {.scrollArea = [this] -> std::optional<ScrollGeometry> {
                        return ScrollGeometry{layout_.contentWidth, layout_.barSize.width, scrollOriginX_};
                    },
                    .scrollTo =
                        [this](double originX) {
                            scrollOriginX_ = originX;
                            services_.scrolled();
                        },
                    .printLine = services_.printLine}),
      titlePaintTrace_(
          StripTitlePaintTrace::make(services_.environment, services_.clock, services_.printLine)) {}

StripRowPresenter::~StripRowPresenter() = default;

void StripRowPresenter::letGoOfSpares() {
    // Assigning new containers, not emptying them, gives their memory back.
    slotFrames_ = SlotFrames();
    rowWidths_ = std::vector<std::pair<platform::SharedText, double>>();
    slotIndex_ = StringKeyedMap<std::size_t>();
    framesGeneration_.reset();
}

std::size_t StripRowPresenter::pinnedZoneStart(const std::vector<StripChip>& chips) {
    using Kind = StripChip::Kind;
    const auto first = std::ranges::find_if(chips, [](const StripChip& chip) {
        return chip.kind == Kind::pinnedFolder || chip.kind == Kind::trash;
    });
    auto start = static_cast<std::size_t>(first - chips.begin());
    if (start == chips.size())
        return start;
    // A placeholder opened before its first folder, and the zone's divider, go with it.
    if (start > 0 && chips[start - 1].kind == Kind::dropGhost)
        --start;
    if (start > 0 && chips[start - 1].kind == Kind::divider)
        --start;
    return start;
}

void StripRowPresenter::layOut(std::optional<double> hostedBarWidth) {
    const std::vector<StripChip>& chips = services_.feed.chips();
    const StripRowMetrics& metrics = services_.feed.metrics();
    // A retitle or a focus move keeps every slot's id: the tables' orders by id and the index stand.
    const bool sameChips = framesGeneration_ == services_.feed.chipIDsGeneration();
    framesGeneration_ = services_.feed.chipIDsGeneration();
    if (!sameChips)
        indexSlots();
    rowWidths_.resize(chips.size());
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const StripChip& chip = chips[i];
        if (!sameChips)
            rowWidths_[i].first = chip.entryID;
        rowWidths_[i].second = chip.width(metrics.scale);
    }
    // A moving label box widens or narrows its chip by how far it is from its width; the few moving boxes
    // are found by the index rather than each of thousands of chips in the animations.
    services_.animator.forEachLabelBox([&](const std::string& id, double box) {
        const auto found = slotIndex_.find(id);
        if (found == slotIndex_.end())
            return;
        const StripChip& chip = chips[found->second];
        if (chip.window && chip.window->labelled)
            rowWidths_[found->second].second += box - chip.window->labelBoxWidth;
    });
    layout_.assign(rowWidths_, metrics);
    // Hosted in a panel narrower than the row, the row scrolls inside the bar the panel gives. The bar's
    // width is held while something from outside hovers the strip: a gap opened for it is taken from the
    // chips that scroll, and the folders and the Trash stay at the bar's end.
    std::optional<double> barWidth = hostedBarWidth;
    if (const auto& frozen = services_.drops.state().frozenStripWidth())
        barWidth = std::min(barWidth.value_or(*frozen), *frozen);
    if (barWidth) {
        layout_.scroll(*barWidth, scrollOriginX_, pinnedZoneStart(chips));
        scrollOriginX_ = std::clamp(scrollOriginX_, 0.0, layout_.scrollRange());
    } else {
        scrollOriginX_ = 0;
    }

    StripFrameBox& box = *services_.surface.frames;
    // Every slot's id is its entry's id.
    auto& [hover, chipFrames, folderFrames, messagingFrames] = slotFrames_;
    for (FrameList* list : {&hover, &chipFrames, &folderFrames, &messagingFrames}) {
        list->frames.clear();
    }
    for (const auto& slot : layout_.slots) {
        hover.frames.emplace_back(slot.id, slot.frame);
    }
    const StripProjection& projection = services_.feed.projection();
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const auto& entry = projection.entries[i];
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
    refreshFrames(box.stripHoverFrames, hover, sameChips);
    refreshFrames(box.chipFrames, chipFrames, sameChips);
    refreshFrames(box.folderChipFrames, folderFrames, sameChips);
    refreshFrames(box.messagingChipFrames, messagingFrames, sameChips);
}

QSize StripRowPresenter::naturalSize() const {
    const double width = services_.drops.state().frozenStripWidth().value_or(layout_.contentWidth);
    return {static_cast<int>(std::ceil(width + 2 * kMargin)),
            static_cast<int>(std::ceil(layout_.barSize.height + 2 * kMargin))};
}

QRectF StripRowPresenter::barRect() const {
    return {kMargin, kMargin, layout_.barSize.width, layout_.barSize.height};
}

ChipPaintStyle StripRowPresenter::chipPaintStyle() const {
    return {*theme_, services_.overrides.resolvedLabelInactive(*theme_),
            services_.overrides.resolvedChipPillFill(*theme_), services_.icons, &labelCache_};
}

void StripRowPresenter::paint(QPainter& painter, const std::optional<QRegion>& area) const {
    // The carrier's snapshot paints at its own scale, so only the row keeps chip surfaces between paints.
    ChipPaintStyle style = chipPaintStyle();
    style.surfaces = &surfaceCache_;
    ChipPaintedHook onChipPainted;
    if (titlePaintTrace_) {
        onChipPainted = std::bind_front(&StripTitlePaintTrace::chipPainted, titlePaintTrace_.get());
    }
    const StripChipAnimator& animator = services_.animator;
    paintStripRow(painter,
                  {.layout = layout_,
                   .chips = services_.feed.chips(),
                   .metrics = services_.feed.metrics(),
                   .style = style,
                   .motion = [&animator](const StripChip& chip) { return animator.motion(chip); },
                   .usesLiquidGlass = services_.surface.usesLiquidGlass,
                   .departing = animator.departingChips(),
                   .paintFolderChip = services_.paintFolderChip,
                   .paintZoneChip = services_.paintZoneChip
                                        ? std::bind_front(&StripRowPresenter::paintZoneChip, this)
                                        : ZoneChipPainter{},
                   .zoneLook = [&animator](const StripChip& chip) { return animator.zoneLook(chip); },
                   .colorScheme = services_.surface.colorScheme,
                   .slideReach = animator.slideReach(),
                   .onChipPainted = std::move(onChipPainted),
                   .area = area});
}

void StripRowPresenter::paintZoneChip(QPainter& painter, const QRectF& slot, const StripChip& chip,
                                      double scale, ColorScheme scheme, const ZoneChipLook& look) const {
    // Drawing these chips' art anew cost as much as the rest of the row at every full repaint (a panel
    // moving to a new width repaints the row each frame); at rest they are drawn from what was kept, moved
    // by whole pixels, so the kept image holds the slot's fraction of a pixel.
    const bool atRest = look.hoverScale == 1 && look.pressScale == 1 && look.dropProgress == 0;
    const QTransform& world = painter.worldTransform();
    if (!atRest || world.type() > QTransform::TxTranslate || painter.device()->devicePixelRatioF() != 1) {
        services_.paintZoneChip(painter, slot, chip, scale, scheme, look);
        return;
    }
    const QPointF at = world.map(slot.topLeft());
    const QPoint whole(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    const QPointF fraction = at - QPointF(whole);
    const int hints = static_cast<int>(painter.renderHints());
    KeptZoneChip& kept = zoneChips_[chip.entryID];
    if (kept.image.isNull() || kept.size != slot.size() || kept.fraction != fraction || kept.scale != scale ||
        kept.scheme != scheme || kept.showsEject != look.showsEject || kept.hints != hints) {
        // Room for what the art draws beside its slot.
        const int margin = static_cast<int>(std::ceil(slot.height() / 2));
        QImage image(static_cast<int>(std::ceil(slot.width() + fraction.x())) + 2 * margin,
                     static_cast<int>(std::ceil(slot.height() + fraction.y())) + 2 * margin,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter layer(&image);
        layer.setRenderHints(painter.renderHints());
        services_.paintZoneChip(layer, QRectF(QPointF(margin, margin) + fraction, slot.size()), chip, scale,
                                scheme, look);
        layer.end();
        kept = {slot.size(), fraction, scale, scheme, look.showsEject, hints, margin, std::move(image)};
        ++zoneChipImagesMade_;
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPoint(whole.x() - kept.margin, whole.y() - kept.margin), kept.image);
    painter.restore();
}

StripFramesBefore StripRowPresenter::framesBefore(const std::vector<StripChip>& chips,
                                                  bool samePlaces) const {
    // The layout still holds the slots of the chips shown until now, in their order.
    return StripFramesBefore(chips, slotFramesInOrder(), samePlaces);
}

std::vector<platform::Rect> StripRowPresenter::slotFramesInOrder() const {
    std::vector<platform::Rect> frames;
    frames.reserve(layout_.slots.size());
    for (const auto& slot : layout_.slots) {
        frames.push_back(slot.frame);
    }
    return frames;
}

void StripRowPresenter::indexSlots() {
    const std::vector<StripChip>& chips = services_.feed.chips();
    slotIndex_.clear();
    for (std::size_t i = 0; i < chips.size(); ++i)
        slotIndex_.insert_or_assign(chips[i].entryID, i);
}

std::vector<platform::Rect> StripRowPresenter::movedArea(const std::vector<platform::Rect>* slotsBefore) {
    const double height = layout_.barSize.height;
    // An index let go of at rest is made again for a frame that moves chips without laying the row out (the
    // chips are the layout's: every build lays the row out).
    if (!framesGeneration_ && slotIndex_.empty())
        indexSlots();
    std::vector<platform::Rect> spans;
    movingSpans_.beginFrame();
    services_.animator.forEachMovingChip([&](const std::string& id, const QRectF* departedFrame,
                                             const ChipMotion& motion) {
        QRectF slot;
        if (departedFrame) {
            slot = *departedFrame;
        } else if (const auto found = slotIndex_.find(id); found != slotIndex_.end()) {
            const platform::Rect& f = layout_.slots[found->second].frame;
            slot = QRectF(f.origin.x, f.origin.y, f.size.width, f.size.height);
        } else {
            return;
        }
        const QRectF reach = stripChipReach(slot, motion);
        movingSpans_.chip(id, chipSpan({reach.x(), reach.y(), reach.width(), reach.height()}, height), spans);
    });
    movingSpans_.endFrame(spans);
    if (slotsBefore) {
        for (std::size_t i = 0; i < std::min(slotsBefore->size(), layout_.slots.size()); ++i) {
            const platform::Rect& before = (*slotsBefore)[i];
            const platform::Rect& now = layout_.slots[i].frame;
            if (before != now) {
                spans.push_back(restingChipSpan(before, height));
                spans.push_back(restingChipSpan(now, height));
            }
        }
    }
    // At rest the row is drawn as it stands, so the next animation starts from nothing remembered.
    if (!services_.animator.isAnimating()) {
        movingSpans_.clear();
    }
    return visibleSpans(std::move(spans), layout_.barSize.width);
}

void StripRowPresenter::setColorScheme(ColorScheme scheme) {
    services_.surface.colorScheme = scheme;
    theme_ = &VuzeThemeTokens::forColorScheme(scheme);
}

bool StripRowPresenter::wheel(const WheelEventInfo& event) {
    if (wheelScroll_.claims(event))
        return wheelScroll_.scrollWheel(event);
    // A mostly sideways motion the row follows itself, as a scroll area does: a touchpad's pixels as they
    // are, a sideways wheel's notches as lines (positive to the left).
    const double range = layout_.scrollRange();
    if (range <= 0 || std::abs(event.deltaX) <= std::abs(event.deltaY))
        return false;
    constexpr double kLimit = WheelScrollInterceptor::kLineStepLimit;
    const double step = event.hasPreciseDeltas
                            ? -event.deltaX
                            : std::clamp(-event.deltaX * WheelScrollInterceptor::kLineStep, -kLimit, kLimit);
    const double target = std::clamp(scrollOriginX_ + step, 0.0, range);
    if (target != scrollOriginX_) {
        scrollOriginX_ = target;
        services_.scrolled();
    }
    return true;
}

// What reaches past its slot shows in the 6 pt margin.
std::optional<CarrierSnapshot> StripRowPresenter::renderChipSnapshot(const std::string& entryID,
                                                                     double devicePixelRatio) const {
    constexpr double kMargin = 6;
    const double scale = std::max(1.0, devicePixelRatio);
    const std::vector<StripChip>& chips = services_.feed.chips();
    const auto slot = std::ranges::find(layout_.slots, entryID, &StripRowLayout::Slot::id);
    const auto chip = std::ranges::find(chips, entryID, &StripChip::entryID);
    if (slot == layout_.slots.end() || chip == chips.end() || slot->frame.isEmpty())
        return std::nullopt;
    const platform::Size content = slot->frame.size;
    QImage image(static_cast<int>(std::lround((content.width + 2 * kMargin) * scale)),
                 static_cast<int>(std::lround((content.height + 2 * kMargin) * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChipPaintStyle style = chipPaintStyle();
    paintStripChip(painter, QRectF(kMargin, kMargin, content.width, content.height), *chip,
                   {.layout = layout_,
                    .chips = chips,
                    .metrics = services_.feed.metrics(),
                    .style = style,
                    .motion = {},
                    .usesLiquidGlass = services_.surface.usesLiquidGlass,
                    .departing = {},
                    .paintFolderChip = services_.paintFolderChip,
                    .paintZoneChip = services_.paintZoneChip,
                    .zoneLook = {},
                    .colorScheme = services_.surface.colorScheme,
                    .slideReach = std::nullopt},
                   ChipMotion{});
    painter.end();
    const platform::Size size{image.width() / scale, image.height() / scale};
    return CarrierSnapshot{std::move(image), scale, size, content};
}

} // namespace wrenfold
