#pragma once

#include "accessibility/AXWindowSnapshot.h"
#include "inventory/AppEntry.h"
#include "model/SharedTable.h"
#include "model/WindowDisplayAttribution.h"
#include "platform/WindowNumber.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace wrenfold {

struct AppTrackerCGWindowSnapshot;
struct PreloadedRead;

// A seat round that changed nothing and whose outcome rests on its inputs alone: every seat kept its own
// window, every eligible window has a seat, and no display hold runs out. A later round of the application
// with the same inputs (its entry, the eligible windows, its part of the window list and the displays) would
// end as this one did, so it need not run. The frontmost poll reads the same windows twice a second at rest.
class SettledRound {
public:
    // What the round started from and read, and the entry it stored; nothing when the round did not settle.
    static std::optional<SettledRound> of(const AppEntry& before, const AppEntry& after,
                                          const PreloadedRead& read, const platform::WindowNumberSet& listed,
                                          const WindowDisplayAttribution::Table& displays);

    // Whether a round with these inputs would end as the settled one did.
    bool holds(const AppEntry& entry, const PreloadedRead& read, const AppTrackerCGWindowSnapshot& cgSnapshot,
               const WindowDisplayAttribution::Table& displays) const;

    // Whether it keeps the very seats `entry` has, not a copy of them.
    bool sharesSeatsWith(const AppEntry& entry) const {
        return entry_.windowsByID.sharesWith(entry.windowsByID);
    }

    // The eligible windows the round read, in read order.
    const std::vector<AXWindowSnapshot>& windows() const { return *windows_; }
    // The seats' windows in seat order, each one of windows() (which the round keeps), and their numbers.
    const std::vector<const AXWindowSnapshot*>& seatWindows() const { return seatWindows_; }
    const platform::WindowNumberSet& seated() const { return seated_; }

    // What a repeat left as the settled round would: the element cache at `revision`, where each of the
    // application's numbers that has an entry, and each of the round's windows, has one exactly when the
    // window list had it. A store and prune against a list that says the same of them changes nothing ...
    struct ElementsCached {
        std::uint64_t revision = 0;
        std::vector<std::pair<platform::WindowNumber, bool>> entries;
    };
    std::optional<ElementsCached> elementsCached;
    // ... and the observer's ledger at this revision, in which every seat's subscription held and every
    // registration was a seat's.
    std::optional<std::uint64_t> subscriptionsHeldAt;

private:
    SettledRound(AppEntry entry, SharedTable<std::vector<AXWindowSnapshot>> windows,
                 platform::WindowNumberSet listed, WindowDisplayAttribution::Table displays);

    // Shares its seats with the tracker's entry while neither changes them, so the check at rest compares
    // them by address.
    AppEntry entry_;
    // The read's eligible windows, shared with the judgement kept with the read: the same judgement compares
    // by address.
    SharedTable<std::vector<AXWindowSnapshot>> windows_;
    platform::WindowNumberSet listed_;
    WindowDisplayAttribution::Table displays_;
    std::vector<const AXWindowSnapshot*> seatWindows_;
    platform::WindowNumberSet seated_;
    // Every seat's former numbers: what the check asks the window list about, without a walk of the seats.
    platform::WindowNumberSet formers_;
};

} // namespace wrenfold
