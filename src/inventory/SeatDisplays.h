#pragma once

#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "inventory/TrackedApps.h"
#include "inventory/WindowMoveBookkeeping.h"
#include "model/WindowDisplayAttribution.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
    // True when a seat's display key changed; a key seen on a new display is taken on the second pass. Over
    // the very capture of the pass before, with the same table and nothing pending, only the seats of
    // processes touched since, or holding a key, are looked at again: the others would come out as they did.
    bool reattribute(const SharedCGWindowSnapshot& cgSnapshot);

    bool noteWindowMoved(platform::Pid pid, platform::WindowNumber window,
                         const std::optional<std::string>& displayUUID,
                         WindowMoveBookkeeping::DisplayKeyHold hold);
    WindowMoveBookkeeping::FailedMoveVerdict
    noteMoveFailed(platform::Pid pid, platform::WindowNumber window,
                   const std::optional<std::string>& targetDisplayUUID,
                   const std::optional<std::string>& originDisplayUUID, const WindowNumberSet& lastOnScreen);
    void noteNoWindowHome(std::string_view bundleIdentifier, const std::string& displayUUID);

private:
    // The display key a seat takes now, when it changes.
    using Attribution = std::function<std::optional<platform::InternedText>(const WindowEntry&)>;
    struct Walk {
        bool changed = false;
        // The processes with a visible seat whose key is held.
        std::set<platform::Pid> holding;
    };
    // What the last re-keying left with nothing pending: a process not touched since and holding no key
    // keeps its keys over this capture and table.
    struct Settled {
        SharedCGWindowSnapshot::Reference cgSnapshot;
        TrackedApps::Mark mark = 0;
        std::set<platform::Pid> holding;
    };

    // Runs `attribute` for every visible seat of these processes whose display key is not held, and gives
    // each seat the key it returns.
    Walk forEachAttributableSeat(const std::vector<platform::Pid>& pids, platform::Date now,
                                 const Attribution& attribute);
    // The processes whose keys may come out otherwise than at the last re-keying; every one when not known.
    std::vector<platform::Pid> unsettled(const SharedCGWindowSnapshot& cgSnapshot) const;
    WindowMoveBookkeeping::AppLookup entryLookup();

    Services services_;
    TrackedApps& apps_;
    WindowDisplayAttribution::Table table_;
    std::map<platform::WindowNumber, std::string> pendingCGDisplayKeys_;
    std::optional<Settled> settled_;
    WindowMoveBookkeeping moveBookkeeping_;
};

} // namespace wrenfold
