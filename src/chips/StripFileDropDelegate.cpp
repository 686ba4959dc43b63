#include "chips/StripFileDropDelegate.h"

#include "diagnostics/HoverTrace.h"
#include "platform/Scheduler.h"

#include <algorithm>

namespace wrenfold {

namespace {

using namespace StripDropRouting;

bool isZero(const platform::Rect& rect) {
    return rect.origin.x == 0 && rect.origin.y == 0 && rect.size.width == 0 && rect.size.height == 0;
}
double minX(const platform::Rect& r) {
    return r.origin.x;
}
double maxX(const platform::Rect& r) {
    return r.origin.x + r.size.width;
}
double midX(const platform::Rect& r) {
    return r.origin.x + r.size.width / 2;
}

} // namespace

bool StripFileDropDelegate::validate(const DropInfo& info) {
    return std::ranges::any_of(info.pasteboard.urls, [](const QUrl& url) { return url.isLocalFile(); });
}

StripFileDropDelegate::Target StripFileDropDelegate::route(const DropInfo& info, bool containsApplication) {
    const auto& session = inspector_.inspect(info.pasteboard);
    const double x = info.location.x;
    if (session.containsOnlyTrashItems) {
        return None{};
    }
    // Everything right of the Trash chip's left edge belongs to the Trash, except an application dropped
    // beyond its right edge.
    const auto trash = inputs_.trashFrame ? inputs_.trashFrame() : std::nullopt;
    const bool hasTrash = trash && !isZero(*trash);
    if (hasTrash && x >= minX(*trash)) {
        return containsApplication && x > maxX(*trash) ? Target{KeepApp{}} : Target{Trash{}};
    }
    if (containsApplication) {
        return KeepApp{};
    }
    if (const auto shelf = inputs_.shelfFrame ? inputs_.shelfFrame() : std::nullopt) {
        if (isZero(*shelf)) {
            return None{};
        }
        if (minX(*shelf) <= x && x <= maxX(*shelf)) {
            return Stash{};
        }
    }
    const auto frames =
        inputs_.folderFrames ? inputs_.folderFrames() : std::map<std::string, platform::Rect>{};
    std::vector<std::pair<std::string, platform::Rect>> folders;
    for (const auto& path : inputs_.orderedPaths) {
        if (const auto found = frames.find("folder-" + path); found != frames.end()) {
            folders.emplace_back(path, found->second);
        }
    }
    std::optional<double> leftEdge;
    for (const auto& [path, rect] : folders) {
        leftEdge = std::min(leftEdge.value_or(minX(rect)), minX(rect));
    }
    if (!leftEdge && hasTrash) {
        leftEdge = minX(*trash);
    }
    if (!leftEdge) {
        return None{};
    }
    const auto& gap = inputs_.openFolderGap;
    const double gapBefore = gap && gap->insertIndex <= 0 ? gap->width : 0;
    if (x < *leftEdge - inputs_.headSlack - gapBefore) {
        return None{};
    }
    // A drag of folders goes into a folder only over the middle half of its chip; the outer quarters pin.
    const double inset = session.pinsFolders ? 0.25 : 0;
    for (const auto& [path, rect] : folders) {
        if (minX(rect) + rect.size.width * inset <= x && x <= maxX(rect) - rect.size.width * inset) {
            return MoveInto{path};
        }
    }
    double rightEdge = *leftEdge;
    if (!folders.empty()) {
        rightEdge = maxX(std::ranges::max(folders, {}, [](const auto& f) { return maxX(f.second); }).second);
    }
    const double gapAfter =
        gap && gap->insertIndex >= static_cast<std::int64_t>(folders.size()) ? gap->width : 0;
    if (x <= rightEdge + kPinReach + gapAfter) {
        return Pin{std::ranges::count_if(folders, [x](const auto& f) { return midX(f.second) < x; })};
    }
    return None{};
}

void StripFileDropDelegate::hover(const DropInfo& info, bool began) {
    const auto& session = inspector_.inspect(info.pasteboard);
    const auto target = route(info, session.containsApplication);
    lastRoutedTarget_ = target;
    trace(began ? "entered" : "updated", info, target);
    const auto& callback = began ? inputs_.onHoverBegan : inputs_.onHoverMoved;
    if (callback) {
        callback(target);
    }
    if (inputs_.onGhostMoved) {
        inputs_.onGhostMoved(target, session.applicationBundleID, session.pinsFolders, info.location);
    }
}

void StripFileDropDelegate::entered(const DropInfo& info) {
    hover(info, true);
}

StripDropOperation StripFileDropDelegate::updated(const DropInfo& info) {
    hover(info, false);
    return canCommit(*lastRoutedTarget_) ? StripDropOperation::copy : StripDropOperation::none;
}

// A target whose handler the strip did not give cannot take the drop, so the drag shows it refused.
bool StripFileDropDelegate::canCommit(const Target& target) const {
    if (std::holds_alternative<None>(target)) {
        return false;
    }
    if (std::holds_alternative<KeepApp>(target)) {
        return static_cast<bool>(inputs_.onCommitApplications);
    }
    if (std::holds_alternative<Trash>(target)) {
        return static_cast<bool>(inputs_.onCommitTrash);
    }
    return static_cast<bool>(inputs_.onCommit);
}

void StripFileDropDelegate::exited(const DropInfo& info) {
    lastRoutedTarget_.reset();
    if (hoverTrace_ && hoverTrace_->isEnabled()) {
        trace("exited", info, route(info, inspector_.inspect(info.pasteboard).containsApplication));
    }
    if (inputs_.onHoverEnded) {
        inputs_.onHoverEnded(false);
    }
}

bool StripFileDropDelegate::perform(const DropInfo& info) {
    const auto session = inspector_.inspect(info.pasteboard);
    const auto target = route(info, session.containsApplication);
    const auto fileTarget = route(info, false);
    lastRoutedTarget_.reset();
    trace("perform", info, target);
    bool keep = false;
    if (std::holds_alternative<Pin>(target)) {
        keep = session.pinsFolders;
    } else if (std::holds_alternative<KeepApp>(target)) {
        if (inputs_.onGhostMoved) {
            inputs_.onGhostMoved(target, session.applicationBundleID, session.pinsFolders, info.location);
        }
        keep = true;
    }
    if (inputs_.onHoverEnded) {
        inputs_.onHoverEnded(keep);
    }
    if (std::holds_alternative<None>(target) || !validate(info)) {
        return false;
    }
    std::vector<std::optional<QUrl>> loaded;
    for (const auto& url : info.pasteboard.urls) {
        if (url.isLocalFile()) {
            loaded.emplace_back(url);
        }
    }
    // A drop that would commit nothing (or only what no handler takes) is refused, so it is never reported as
    // done.
    auto plan = planCommit(target, fileTarget, droppedFileURLs(loaded, session.draggedURLs, trash_), trash_);
    std::erase_if(plan.applications,
                  [&](const QUrl& url) { return !resolveDroppedApplicationURL(url, trash_); });
    if (!inputs_.onCommitTrash) {
        plan.trash.clear();
    }
    if (!inputs_.onCommitApplications) {
        plan.applications.clear();
    }
    if (!inputs_.onCommit) {
        plan.commit.reset();
    }
    if (plan.trash.empty() && plan.applications.empty() && !plan.commit) {
        return false;
    }
    // The drop is accepted now; its commit runs on the next turn, once the drag has finished.
    scheduler_.post([weak = std::weak_ptr(self_), plan = std::move(plan), location = info.location] {
        if (const auto self = weak.lock()) {
            (*self)->commit(plan, location);
        }
    });
    return true;
}

void StripFileDropDelegate::commit(const CommitPlan& plan, platform::Point location) {
    if (!plan.trash.empty() && inputs_.onCommitTrash) {
        inputs_.onCommitTrash(plan.trash);
    }
    std::vector<QUrl> apps;
    for (const auto& url : plan.applications) {
        if (const auto app = resolveDroppedApplicationURL(url, trash_)) {
            apps.push_back(*app);
        }
    }
    if (!apps.empty() && inputs_.onCommitApplications) {
        inputs_.onCommitApplications(apps, location);
    }
    if (plan.commit && inputs_.onCommit) {
        inputs_.onCommit(plan.commit->first, plan.commit->second);
    }
}

void StripFileDropDelegate::trace(std::string_view phase, const DropInfo& info, const Target& target) {
    if (!hoverTrace_ || !hoverTrace_->isEnabled()) {
        return;
    }
    const auto& session = inspector_.inspect(info.pasteboard);
    const auto rect = inputs_.currentStripRect ? inputs_.currentStripRect() : platform::Rect{};
    hoverTrace_->extdrop(phase, info.location.x, session.containsApplication, describe(target),
                         describe(route(info, false)),
                         std::holds_alternative<None>(target) ? "forbidden" : "copy",
                         inputs_.currentGhostIndex ? inputs_.currentGhostIndex() : std::nullopt,
                         inputs_.currentFrozenWidth ? inputs_.currentFrozenWidth() : std::nullopt,
                         rect.origin.x, rect.size.width);
}

StripDropOperation dropBadgeOperation(StripDropOperation answered, bool sourceAllowsGeneric,
                                      const std::optional<StripDropRouting::Target>& lastRoutedTarget,
                                      bool pinsFolders) {
    if (answered != StripDropOperation::copy || !sourceAllowsGeneric || !lastRoutedTarget) {
        return answered;
    }
    if (std::holds_alternative<Pin>(*lastRoutedTarget)) {
        return pinsFolders ? StripDropOperation::generic : StripDropOperation::copy;
    }
    if (std::holds_alternative<KeepApp>(*lastRoutedTarget) ||
        std::holds_alternative<Trash>(*lastRoutedTarget)) {
        return StripDropOperation::generic;
    }
    return StripDropOperation::copy;
}

} // namespace wrenfold
