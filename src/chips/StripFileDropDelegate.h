#pragma once

#include "chips/DragPasteboardInspector.h"
#include "chips/StripDropRouting.h"
#include "platform/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

class HoverTrace;

namespace platform {
class Scheduler;
}

// The drag operation the strip answers: a drop that goes nowhere is refused, every other one copies. The
// drop badge overlay may show a routable drop without the copy badge (`generic`).
enum class StripDropOperation { none, copy, generic };

// What files, folders and applications dragged in from other applications do over the strip: each pointer
// move is routed to a target (into a folder, a new pin, the shelf, the Trash, the kept applications or
// nowhere) that the strip shows, and a drop commits the dropped items, split by kind. Frames are in the
// strip's own coordinates; only x is compared. Main thread.
class StripFileDropDelegate {
public:
    using Target = StripDropRouting::Target;

    struct Inputs {
        std::function<std::optional<platform::Rect>()> shelfFrame;
        std::function<std::optional<platform::Rect>()> trashFrame;
        // Keyed by "folder-" and the folder's path.
        std::function<std::map<std::string, platform::Rect>()> folderFrames;
        std::vector<std::string> orderedPaths;
        double headSlack = 0;
        std::optional<StripDropRouting::OpenFolderGap> openFolderGap;
        std::function<void(const Target&)> onHoverBegan;
        std::function<void(const Target&)> onHoverMoved;
        // True after a drop that pins folders or keeps an application.
        std::function<void(bool)> onHoverEnded;
        std::function<void(const Target&, const std::vector<QUrl>&)> onCommit;
        std::function<void(const std::vector<QUrl>&)> onCommitTrash;
        std::function<void(const std::vector<QUrl>&, platform::Point)> onCommitApplications;
        std::function<void(const Target&, const std::optional<std::string>&, bool, platform::Point)>
            onGhostMoved;
        std::function<std::optional<std::int64_t>()> currentGhostIndex;
        std::function<std::optional<double>()> currentFrozenWidth;
        std::function<platform::Rect()> currentStripRect;
    };

    // A drop pointer: where it is and what the drag carries.
    struct DropInfo {
        platform::Point location;
        DragPasteboard pasteboard;
    };

    static constexpr double kPinReach = 24;

    StripFileDropDelegate(DragPasteboardInspector& inspector, platform::Scheduler& scheduler,
                          TrashLocations trash, HoverTrace* hoverTrace)
        : inspector_(inspector), scheduler_(scheduler), trash_(std::move(trash)), hoverTrace_(hoverTrace) {}

    // The strip supplies fresh inputs on every redraw.
    void setInputs(Inputs inputs) { inputs_ = std::move(inputs); }

    // True when at least one dragged item is a file URL.
    static bool validate(const DropInfo& info);
    Target route(const DropInfo& info, bool containsApplication);

    void entered(const DropInfo& info);
    StripDropOperation updated(const DropInfo& info);
    void exited(const DropInfo& info);
    // False when the drop goes nowhere or would commit nothing; the commit runs on the next turn.
    bool perform(const DropInfo& info);

    // What the drag carries, read once per drag.
    const DragPasteboardInspector::Session& session(const DragPasteboard& pasteboard) {
        return inspector_.inspect(pasteboard);
    }
    // The target of the drag in progress, for the drop badge; nothing between drags.
    const std::optional<Target>& lastRoutedTarget() const { return lastRoutedTarget_; }

private:
    void hover(const DropInfo& info, bool began);
    bool canCommit(const Target& target) const;
    void trace(std::string_view phase, const DropInfo& info, const Target& target);
    void commit(const StripDropRouting::CommitPlan& plan, platform::Point location);

    DragPasteboardInspector& inspector_;
    platform::Scheduler& scheduler_;
    TrashLocations trash_;
    HoverTrace* hoverTrace_;
    Inputs inputs_;
    std::optional<Target> lastRoutedTarget_;
    // A commit queued for the next turn is dropped when the delegate has gone by then.
    std::shared_ptr<StripFileDropDelegate*> self_ = std::make_shared<StripFileDropDelegate*>(this);
};

// The operation the drop badge overlay answers in place of the strip's: a copy that pins folders, keeps an
// application or trashes shows no badge when the drag source allows the generic operation.
StripDropOperation dropBadgeOperation(StripDropOperation answered, bool sourceAllowsGeneric,
                                      const std::optional<StripDropRouting::Target>& lastRoutedTarget,
                                      bool pinsFolders);

} // namespace wrenfold
