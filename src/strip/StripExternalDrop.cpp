#include "strip/StripExternalDrop.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wrenfold {

std::vector<QUrl> droppedFoldersToPin(const std::vector<QUrl>& urls, const TrashLocations& trash) {
    std::vector<QUrl> folders;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || resolveDroppedApplicationURL(url, trash)) {
            continue;
        }
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        // An item that cannot be read counts as a folder when its path says so.
        if (info.exists() ? info.isDir() : path.endsWith(u'/')) {
            folders.push_back(url);
        }
    }
    return folders;
}

std::pair<std::optional<std::string>, bool> nearestFrameByMidX(const StripFrameBox::Frames& frames,
                                                               double x) {
    const StripFrameBox::Frames::value_type* best = nullptr;
    for (const auto& entry : frames) { // in identifier order, so the first of equals wins
        const auto& frame = entry.second;
        if (!(frame.width() > 0 && frame.height() > 0)) {
            continue;
        }
        if (!best || std::abs(x - frame.midX()) < std::abs(x - best->second.midX())) {
            best = &entry;
        }
    }
    if (!best) {
        return {std::nullopt, false};
    }
    return {best->first, x > best->second.midX()};
}

StripExternalDrop::StripExternalDrop(Services services) : services_(std::move(services)) {}

void StripExternalDrop::beginHover(const StripDropRouting::Target& target) {
    hoverActive_ = true;
    StripFrameBox& box = services_.frames;
    const bool stripKnown = box.stripRootScreenRect != platform::Rect();
    if (!frozenWidth_ && stripKnown) {
        frozenWidth_ = box.stripRootScreenRect.width();
    }
    std::optional<double> leftmost;
    for (const auto& [id, frame] : box.folderChipFrames) {
        leftmost = std::min(leftmost.value_or(frame.minX()), frame.minX());
    }
    if (services_.showTrash() && box.trashFrame != platform::Rect()) {
        leftmost = std::min(leftmost.value_or(box.trashFrame.minX()), box.trashFrame.minX());
    }
    const bool keepBoundary =
        ghost_ && ghost_->zone == StripDropGhost::Zone::live && box.dropRightZoneScreenMinX;
    if (!keepBoundary) {
        box.dropRightZoneScreenMinX =
            stripKnown && leftmost ? std::optional(box.stripRootScreenRect.minX() + *leftmost) : std::nullopt;
    }
    ghostTimeout_.cancel();
    setTarget(target);
}

void StripExternalDrop::setTarget(const StripDropRouting::Target& target) {
    target_ = target;
    heldAt_ = heldPointer();
    armWatchdog(++generation_);
    services_.changed();
}

std::optional<platform::Point> StripExternalDrop::heldPointer() const {
    return services_.heldPointer ? services_.heldPointer() : std::nullopt;
}

void StripExternalDrop::armWatchdog(std::uint64_t generation) {
    watchdog_ = services_.scheduler.after(kWatchdog, [this, generation] {
        if (generation_ != generation) {
            return;
        }
        // Held still where the last target came: the drag rests on the strip, it did not vanish.
        if (heldAt_ && heldPointer() == heldAt_) {
            armWatchdog(generation);
            return;
        }
        hoverActive_ = false;
        target_.reset();
        clearGhost();
        services_.changed();
    });
}

void StripExternalDrop::endHover(bool committed) {
    hoverActive_ = false;
    ++generation_;
    watchdog_.cancel();
    target_.reset();
    if (committed && ghost_) {
        scheduleGhostTimeout(); // the commit clears it, or the timeout does
    } else {
        clearGhost();
    }
    services_.changed();
}

void StripExternalDrop::scheduleGhostTimeout() {
    if (ghost_) {
        ghostTimeout_ = services_.scheduler.after(kGhostTimeout, [this] {
            clearGhost();
            services_.changed();
        });
    }
}

void StripExternalDrop::clearGhost() {
    ghostTimeout_.cancel();
    frozenWidth_.reset();
    setGhost(std::nullopt);
}

void StripExternalDrop::updateGhost(const StripDropRouting::Target& target,
                                    const std::optional<std::string>& bundleID, bool pinsFolders, double x) {
    if (!hoverActive_) {
        return;
    }
    const StripFrameBox& box = services_.frames;
    std::optional<StripDropGhost> ghost;
    if (bundleID) {
        const bool overRightZone =
            box.dropRightZoneScreenMinX && box.stripRootScreenRect.minX() + x >= *box.dropRightZoneScreenMinX;
        if (!std::holds_alternative<StripDropRouting::Trash>(target) && !overRightZone) {
            // Chips left to right (the earlier of equal positions first); the ghost goes before or after the
            // nearest one.
            std::vector<std::pair<std::string, platform::Rect>> ordered(box.chipFrames.begin(),
                                                                        box.chipFrames.end());
            std::ranges::stable_sort(ordered, {}, [](const auto& e) { return e.second.minX(); });
            const auto [nearest, right] = nearestFrameByMidX(box.chipFrames, x);
            const auto it =
                nearest ? std::ranges::find(ordered, *nearest, &std::pair<std::string, platform::Rect>::first)
                        : ordered.end();
            const int index = it == ordered.end() ? static_cast<int>(ordered.size())
                                                  : static_cast<int>(it - ordered.begin()) + (right ? 1 : 0);
            ghost = StripDropGhost{StripDropGhost::Zone::live, *bundleID, index};
        }
    } else if (pinsFolders) {
        if (const auto* pin = std::get_if<StripDropRouting::Pin>(&target)) {
            ghost = StripDropGhost{StripDropGhost::Zone::folder, "", static_cast<int>(pin->insertIndex)};
        } else if (std::holds_alternative<StripDropRouting::MoveInto>(target) && ghost_ &&
                   ghost_->zone == StripDropGhost::Zone::folder) {
            ghost = ghost_;
        }
    }
    setGhost(ghost);
    services_.changed();
}

void StripExternalDrop::setGhost(std::optional<StripDropGhost> ghost) {
    if (ghost == ghost_) {
        return;
    }
    ghostTimeout_.cancel();
    ghost_ = std::move(ghost);
    // The application placeholder as drawn; a folder ghost opens no gap among the applications.
    const auto rendered = ghost_ && ghost_->zone == StripDropGhost::Zone::live ? ghost_ : std::nullopt;
    const bool gapChanged = rendered.has_value() != services_.frames.renderedAppGhost.has_value();
    services_.frames.renderedAppGhost = rendered;
    if (gapChanged && services_.onAppGapPresenceChange) {
        services_.onAppGapPresenceChange();
    }
}

} // namespace wrenfold
