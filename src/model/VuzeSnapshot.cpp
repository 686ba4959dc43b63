#include "model/VuzeSnapshot.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <span>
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
    const auto bytes = [](const WindowID& id) -> std::string_view { return id.rawValue; };
    const auto [aFrom, bFrom] = std::ranges::mismatch(a, b, {}, bytes, bytes);
    if (aFrom == a.end() && bFrom == b.end()) {
        return true; // the usual case, read without allocating
    }
    // Mostly a window came or went in one place: the orders differ only between their alike fronts and backs,
    // and each id there is looked for in the other order without sorting either.
    const auto [aTo, bTo] = std::ranges::mismatch(
        std::ranges::subrange(a.rbegin(), std::make_reverse_iterator(aFrom)),
        std::ranges::subrange(b.rbegin(), std::make_reverse_iterator(bFrom)), {}, bytes, bytes);
    const std::span<const WindowID> aMiddle(aFrom, aTo.base());
    const std::span<const WindowID> bMiddle(bFrom, bTo.base());
    constexpr std::size_t fewDifferences = 8;
    if (aMiddle.size() + bMiddle.size() <= fewDifferences) {
        const auto listedIn = [&](std::string_view id, std::span<const WindowID> middle) {
            const auto is = [id](const WindowID& other) { return other.rawValue == id; };
            // The alike front and back are the same ids in both orders.
            return std::ranges::any_of(middle, is) || std::ranges::any_of(a.begin(), aFrom, is) ||
                   std::ranges::any_of(aTo.base(), a.end(), is);
        };
        return std::ranges::all_of(aMiddle,
                                   [&](const WindowID& id) { return listedIn(id.rawValue, bMiddle); }) &&
               std::ranges::all_of(bMiddle,
                                   [&](const WindowID& id) { return listedIn(id.rawValue, aMiddle); });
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
