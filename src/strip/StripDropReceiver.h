#pragma once

#include "chips/DragPasteboardInspector.h"
#include "chips/StripDropRouting.h"
#include "chips/StripFileDropDelegate.h"
#include "platform/Scheduler.h"
#include "strip/StripChip.h"
#include "strip/StripExternalDrop.h"
#include "strip/StripFrameBox.h"

#include <QUrl>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace wrenfold {

namespace platform {
class Workspace;
} // namespace platform
class HoverTrace;
class StripProjectionFeed;
struct StripStores;

// Files, folders and applications dragged onto the strip from other applications: what they are, where on
// the strip they would land (shelf, Trash, a folder, the pinned folders' gap, a new kept application), the
// placeholder and frozen width while they hover, and the drop itself. Dropped applications are kept where
// they were let go and grow in place for 0.6 s. Main thread only.
class StripDropReceiver {
public:
    struct Services {
        platform::Scheduler& scheduler;
        const platform::Workspace& workspace;
        TrashLocations trash;
        StripFrameBox& frames;
        const StripStores& stores;
        StripProjectionFeed& feed;
        // The bundle identifier of the application bundle at a path; none for anything else.
        std::function<std::optional<std::string>(const std::string& path)> bundleIdentifierAt;
        std::function<void(const std::vector<QUrl>&)> onCommitTrash;
        std::function<void(const StripDropRouting::Target&, const std::vector<QUrl>&)> onCommitDrop;
        // An application's placeholder appeared or went: the panels lay themselves out again.
        std::function<void()> onAppGapPresenceChange;
        // Renders the strip from the current stores.
        std::function<void()> render;
        // Where the pointer is while a mouse button is down; may be absent.
        std::function<std::optional<platform::Point>()> heldPointer = {};
        // The developer's hover trace, which follows drags from outside; may be absent.
        HoverTrace* hoverTrace = nullptr;
    };

    explicit StripDropReceiver(Services services);
    StripDropReceiver(const StripDropReceiver&) = delete;
    StripDropReceiver& operator=(const StripDropReceiver&) = delete;

    const StripExternalDrop& state() const { return externalDrop_; }
    // Where Qt's drag events over the strip go.
    StripFileDropDelegate& delegate() { return dropDelegate_; }
    // The delegate routes by the frames and folders shown now.
    void refreshInputs();
    // The drop routing's frames changed under any hover from outside: the hover ends.
    void endHover() { externalDrop_.endHover(false); }
    // The shelf or the Trash while files dragged from outside hover it.
    std::optional<StripChip::Kind> dropTargetKind() const;
    // Volumes dragged over the strip turn the Trash into the eject button.
    bool showsEject() const;
    // Dropped applications' chips, which grow in place rather than play their entrance.
    const std::set<std::string>& landingEntryIDs() const { return landingEntryIDs_; }

private:
    bool dragAddsNewAppChip(const std::string& bundleID) const;
    void keepDroppedApps(const std::vector<std::string>& bundleIDs, double x);

    Services services_;
    DragPasteboardInspector dropInspector_;
    StripFileDropDelegate dropDelegate_;
    StripExternalDrop externalDrop_;
    std::set<std::string> landingEntryIDs_;
    std::vector<platform::TimerHandle> landingTimers_;
};

} // namespace wrenfold
