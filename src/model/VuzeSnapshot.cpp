#include "model/VuzeSnapshot.h"

namespace wrenfold {

void bringUpToDate(VuzeSnapshot& published, const VuzeSnapshot& latest) {
    auto& windows = published.windows;
    const auto less = windows.key_comp();
    auto at = windows.begin();
    for (const auto& [id, record] : latest.windows) {
        while (at != windows.end() && less(at->first, id)) {
            at = windows.erase(at);
        }
        const bool sameWindow = at != windows.end() && !less(id, at->first);
        if (sameWindow && at->first.rawValue == id.rawValue) {
            at->second = record; // an unchanged record is copied over itself without allocating
            ++at;
            continue;
        }
        if (sameWindow) {
            at = windows.erase(at); // the same window under other bytes takes the new ones
        }
        windows.emplace_hint(at, id, record);
    }
    windows.erase(at, windows.end());
    published.orderedWindowIDs = latest.orderedWindowIDs;
}

} // namespace wrenfold
