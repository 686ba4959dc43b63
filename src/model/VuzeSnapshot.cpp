#include "model/VuzeSnapshot.h"

#include <algorithm>
#include <string_view>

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

bool sameWindowIDs(const std::vector<WindowID>& a, const std::vector<WindowID>& b) {
    if (std::ranges::equal(a, b, {}, &WindowID::rawValue, &WindowID::rawValue)) {
        return true; // the usual case, read without allocating
    }
    const auto sortedRaw = [](const std::vector<WindowID>& ids) {
        std::vector<std::string_view> raw;
        raw.reserve(ids.size());
        for (const WindowID& id : ids) {
            raw.emplace_back(id.rawValue);
        }
        std::ranges::sort(raw);
        const auto [first, last] = std::ranges::unique(raw);
        raw.erase(first, last);
        return raw;
    };
    return sortedRaw(a) == sortedRaw(b);
}

} // namespace wrenfold
