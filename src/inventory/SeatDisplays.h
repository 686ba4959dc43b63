#pragma once

#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/TrackedApps.h"
#include "inventory/WindowMoveBookkeeping.h"
#include "model/WindowDisplayAttribution.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wrenfold {

// Which display each seat belongs to: the display table, the window-list passes that move a seat's key to a
// new display once it is seen there twice, and the runtime's moves with their holds. Main thread only.
class SeatDisplays {
public:
    struct Services {
        platform::Clock& clock;
        const platform::Environment& environment;
        platform::SystemLog& systemLog;
        // The display topology store's current table; without one no display is known.
        DisplayTableProvider tableProvider;
    };

    // `republish` runs whenever a move changed a display key.
    SeatDisplays(Services services, TrackedApps& apps, std::function<void()> republish);
    SeatDisplays(const SeatDisplays&) = delete;
    SeatDisplays& operator=(const SeatDisplays&) = delete;

    // Stays the same object while the table is re-read, so a reference to it keeps up.
    const WindowDisplayAttribution::Table& table() const { return table_; }
    void readTable();

    // The displays changed: every visible seat without a hold takes the display of its frame. True when a key
    // changed.
    bool screenParametersChanged();
    // True when a seat's display key changed; a key seen on a new display is taken on the second pass.
    bool reattribute(const AppTrackerCGWindowSnapshot& cgSnapshot);

    bool noteWindowMoved(platform::Pid pid, platform::WindowNumber window,
                         const std::optional<std::string>& displayUUID,
                         WindowMoveBookkeeping::DisplayKeyHold hold);
    WindowMoveBookkeeping::FailedMoveVerdict
    noteMoveFailed(platform::Pid pid, platform::WindowNumber window,
                   const std::optional<std::string>& targetDisplayUUID,
                   const std::optional<std::string>& originDisplayUUID, const WindowNumberSet& lastOnScreen);
    void noteNoWindowHome(std::string_view bundleIdentifier, const std::string& displayUUID);

private:
    // Runs `attribute` for every visible seat whose display key is not held; true when one changed.
    bool forEachAttributableSeat(platform::Date now, const std::function<bool(WindowEntry&)>& attribute);
    WindowMoveBookkeeping::AppLookup entryLookup();

    Services services_;
    TrackedApps& apps_;
    WindowDisplayAttribution::Table table_;
    std::map<platform::WindowNumber, std::string> pendingCGDisplayKeys_;
    WindowMoveBookkeeping moveBookkeeping_;
};

} // namespace wrenfold
