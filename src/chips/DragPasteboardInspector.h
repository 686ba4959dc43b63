#pragma once

#include "chips/TrashLocations.h"

#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Workspace;
}

// What an external drag carries, as the drop event reports it: the URLs and a count that changes with every
// new drag.
struct DragPasteboard {
    std::int64_t changeCount = 0;
    std::vector<QUrl> urls;
};

// The facts every routing decision of one external drag needs, read once per drag: the strip asks many times
// a second and the file-system reads would otherwise repeat. Main thread.
class DragPasteboardInspector {
public:
    struct Session {
        std::int64_t changeCount = 0;
        // Something was dragged and all of it lies inside a Trash.
        bool containsOnlyTrashItems = false;
        // At least one item outside the Trash is, or links to, an application bundle.
        bool containsApplication = false;
        std::optional<std::string> applicationBundleID;
        // Distinct, in item order.
        std::vector<std::string> applicationBundleIDs;
        // Every file URL, Trash items included.
        std::vector<QUrl> draggedURLs;
        // The non-application items outside the Trash are all folders (and there is one).
        bool pinsFolders = false;
        // The items outside the Trash are all mounted volumes other than "/" (and there is one).
        bool ejectsVolumes = false;
        bool operator==(const Session&) const = default;
    };

    DragPasteboardInspector(const platform::Workspace& workspace, TrashLocations trash)
        : workspace_(workspace), trash_(std::move(trash)) {}

    // The cached session while the change count is the same; read afresh otherwise.
    const Session& inspect(const DragPasteboard& pasteboard);
    // The session of the drag inspected last, if any.
    const std::optional<Session>& lastSession() const { return cached_; }

private:
    Session read(const DragPasteboard& pasteboard) const;

    const platform::Workspace& workspace_;
    TrashLocations trash_;
    std::optional<Session> cached_;
};

} // namespace wrenfold
