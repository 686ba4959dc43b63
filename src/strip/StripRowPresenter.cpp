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

constexpr double kMargin = StripRowMetrics::kPanelMargin;

} // namespace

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

} // namespace wrenfold
