#include "inventory/AppTrackerCGWindowSnapshot.h"

#include "platform/WindowListMemo.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace wrenfold {

namespace {

namespace wl = platform::windowlist;

AppTrackerCGWindowSnapshot
parseCapture(const std::optional<std::vector<platform::WindowListEntry>>& windows) {
    if (!windows) {
        AppTrackerCGWindowSnapshot failed;
        failed.captureFailed = true;
        return failed;
    }
    return parseCGWindowList(*windows, false);
}

// The normal-layer numbers on screen; nothing when the server gives no list.
std::optional<WindowNumberSet> onScreenNumbers(platform::WindowServer& server) {
    // Numbers only: they are captured again on every hide, minimize and activation.
    const auto windows =
        server.copyWindowNumbers(wl::optionOnScreenOnly | wl::optionExcludeDesktopElements, 0);
    if (!windows)
        return std::nullopt;
    std::vector<platform::WindowNumber> numbers;
    numbers.reserve(windows->size());
    for (const auto& window : *windows) {
        if (window.layer == 0)
            numbers.push_back(window.number);
    }
    return WindowNumberSet(std::move(numbers));
}

} // namespace

const WindowNumberSet& AppTrackerCGWindowSnapshot::windowIDs(platform::Pid pid) const {
    static const WindowNumberSet none;
    const auto it = windowIDsByPID.find(pid);
    return it == windowIDsByPID.end() ? none : it->second;
}

AppTrackerCGWindowSnapshot parseCGWindowList(const std::vector<platform::WindowListEntry>& windows,
                                             bool includeDiagnostics) {
    // Gathered in list order and sorted once: inserting thousands of numbers one by one into sorted arrays
    // would move each array's tail every time.
    std::vector<platform::WindowNumber> all, onScreen, below, diagnosticOnScreen;
    std::vector<std::pair<platform::Pid, platform::WindowNumber>> owned;
    std::vector<std::pair<platform::WindowNumber, double>> alphas;
    std::vector<std::pair<platform::WindowNumber, platform::Rect>> bounds;
    std::vector<std::pair<platform::WindowNumber, std::int64_t>> layers;
    for (const auto& window : windows) {
        if (includeDiagnostics) {
            layers.emplace_back(window.number, window.layer);
            if (window.isOnscreen)
                diagnosticOnScreen.push_back(window.number);
        }
        if (window.layer < 0) {
            below.push_back(window.number);
            continue;
        }
        if (window.layer != 0)
            continue;
        all.push_back(window.number);
        if (window.isOnscreen)
            onScreen.push_back(window.number);
        if (window.ownerPID)
            owned.emplace_back(*window.ownerPID, window.number);
        alphas.emplace_back(window.number, window.alpha);
        bounds.emplace_back(window.number, window.bounds);
    }
    std::ranges::sort(owned);
    std::vector<std::pair<platform::Pid, WindowNumberSet>> byPID;
    for (auto first = owned.begin(); first != owned.end();) {
        const auto last =
            std::ranges::find_if(first, owned.end(), [&](const auto& o) { return o.first != first->first; });
        std::vector<platform::WindowNumber> numbers;
        numbers.reserve(static_cast<std::size_t>(last - first));
        for (auto it = first; it != last; ++it)
            numbers.push_back(it->second);
        byPID.emplace_back(first->first, WindowNumberSet(std::move(numbers)));
        first = last;
    }
    return {.allWindowIDs = WindowNumberSet(std::move(all)),
            .onScreenWindowIDs = WindowNumberSet(std::move(onScreen)),
            .windowIDsByPID = platform::FlatMap<platform::Pid, WindowNumberSet>(std::move(byPID)),
            .alphaByWindowID = platform::FlatMap<platform::WindowNumber, double>(std::move(alphas)),
            .boundsByWindowID = platform::FlatMap<platform::WindowNumber, platform::Rect>(std::move(bounds)),
            .belowNormalLayerWindowIDs = WindowNumberSet(std::move(below)),
            .captureFailed = false,
            .layerByWindowID = platform::FlatMap<platform::WindowNumber, std::int64_t>(std::move(layers)),
            .diagnosticOnScreenWindowIDs = WindowNumberSet(std::move(diagnosticOnScreen))};
}

AppTrackerCGWindowSnapshot captureCGWindowSnapshot(platform::WindowServer& server) {
    return parseCapture(server.copyWindowList(wl::optionAll, 0));
}

AppTrackerCGWindowSnapshot captureCGWindowSnapshot(platform::WindowServer& server, platform::Pid owner) {
    return parseCapture(server.copyWindowListOfProcess(owner));
}

WindowNumberSet captureOnScreenWindowIDs(platform::WindowServer& server) {
    return onScreenNumbers(server).value_or(WindowNumberSet{});
}

WindowListCaptures windowListCaptures(platform::WindowServer& server) {
    auto captures = std::make_shared<platform::WindowListMemo<AppTrackerCGWindowSnapshot>>();
    auto onScreen = std::make_shared<platform::WindowListMemo<std::optional<WindowNumberSet>>>();
    return {
        .snapshot =
            [&server, captures] {
                // A failed capture is never kept: the next one tries again.
                return SharedCGWindowSnapshot(captures->get(
                    server,
                    [&server] {
                        return std::make_shared<const AppTrackerCGWindowSnapshot>(
                            captureCGWindowSnapshot(server));
                    },
                    [](const AppTrackerCGWindowSnapshot& capture) { return !capture.captureFailed; }));
            },
        .onScreen =
            [&server, onScreen] {
                const auto listed = onScreen->get(
                    server,
                    [&server, onScreen] {
                        using Made = std::shared_ptr<const std::optional<WindowNumberSet>>;
                        auto numbers = onScreenNumbers(server);
                        if (!numbers)
                            return std::make_shared<const std::optional<WindowNumberSet>>();
                        // An activation moves the generation but mostly only reorders the windows: the
                        // same numbers hand back the kept set rather than a new one.
                        if (Made kept = onScreen->kept(); kept && *kept && **kept == *numbers)
                            return kept;
                        return std::make_shared<const std::optional<WindowNumberSet>>(std::move(numbers));
                    },
                    [](const std::optional<WindowNumberSet>& ids) { return ids.has_value(); });
                if (!*listed)
                    return SharedWindowNumberSet();
                // Shares the kept set: the polls at rest compare it with the last one by address.
                return SharedWindowNumberSet(std::shared_ptr<const WindowNumberSet>(listed, &**listed));
            },
        .snapshotIsCurrent = [&server, captures] { return captures->isCurrent(server); },
    };
}

namespace {

// The entries of `kept` but those of the changed windows, merged with `fresh`'s (both sorted by number).
template <class Table, class Key>
Table merged(const Table& kept, const Table& fresh, const std::vector<platform::WindowNumber>& changed,
             Key key) {
    std::vector<typename Table::value_type> entries;
    entries.reserve(kept.size() + fresh.size());
    for (const auto& entry : kept) {
        if (!std::ranges::binary_search(changed, key(entry)))
            entries.push_back(entry);
    }
    const auto middle = static_cast<std::ptrdiff_t>(entries.size());
    entries.insert(entries.end(), fresh.begin(), fresh.end());
    std::inplace_merge(entries.begin(), entries.begin() + middle, entries.end(),
                       [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return Table(std::move(entries));
}

WindowNumberSet mergedSet(const WindowNumberSet& kept, const WindowNumberSet& fresh,
                          const std::vector<platform::WindowNumber>& changed) {
    return merged(kept, fresh, changed, [](platform::WindowNumber number) { return number; });
}

template <class Value>
platform::FlatMap<platform::WindowNumber, Value>
mergedMap(const platform::FlatMap<platform::WindowNumber, Value>& kept,
          const platform::FlatMap<platform::WindowNumber, Value>& fresh,
          const std::vector<platform::WindowNumber>& changed) {
    return merged(kept, fresh, changed, [](const auto& entry) { return entry.first; });
}

// Each process's last capture and the generation it was taken at.
class ProcessCaptures {
public:
    explicit ProcessCaptures(platform::WindowServer& server) : server_(server) {}

    SharedCGWindowSnapshot capture(platform::Pid owner) {
        const auto generation = server_.windowListGeneration();
        if (!generation)
            return captureCGWindowSnapshot(server_, owner);
        std::lock_guard lock(mutex_);
        const auto kept = captures_.find(owner);
        std::optional<SharedCGWindowSnapshot> made;
        if (kept != captures_.end()) {
            if (kept->second.first == *generation)
                return kept->second.second;
            if (const auto changes = server_.windowListOfProcessChangedSince(owner, kept->second.first))
                made = changes->changed.empty()
                           ? kept->second.second
                           : SharedCGWindowSnapshot(patchedCapture(kept->second.second, *changes));
        }
        if (!made)
            made = captureCGWindowSnapshot(server_, owner);
        // A failed capture is never kept, nor one of a process without windows: it is most often gone.
        if ((*made)->captureFailed ||
            ((*made)->allWindowIDs.empty() && (*made)->belowNormalLayerWindowIDs.empty()))
            captures_.erase(owner);
        else
            captures_.insert_or_assign(owner, std::pair(*generation, *made));
        return *made;
    }

private:
    platform::WindowServer& server_;
    std::mutex mutex_;
    std::unordered_map<platform::Pid, std::pair<std::uint64_t, SharedCGWindowSnapshot>> captures_;
};

} // namespace

AppTrackerCGWindowSnapshot patchedCapture(const AppTrackerCGWindowSnapshot& kept,
                                          const platform::ProcessWindowListChanges& changes) {
    auto changed = changes.changed;
    std::ranges::sort(changed);
    const auto fresh = parseCGWindowList(changes.entries, false);
    std::vector<std::pair<platform::Pid, WindowNumberSet>> byPID;
    for (const auto& [pid, numbers] : kept.windowIDsByPID)
        byPID.emplace_back(pid, mergedSet(numbers, fresh.windowIDs(pid), changed));
    for (const auto& [pid, numbers] : fresh.windowIDsByPID) {
        if (!kept.windowIDsByPID.contains(pid))
            byPID.emplace_back(pid, numbers);
    }
    std::erase_if(byPID, [](const auto& entry) { return entry.second.empty(); });
    return {.allWindowIDs = mergedSet(kept.allWindowIDs, fresh.allWindowIDs, changed),
            .onScreenWindowIDs = mergedSet(kept.onScreenWindowIDs, fresh.onScreenWindowIDs, changed),
            .windowIDsByPID = platform::FlatMap<platform::Pid, WindowNumberSet>(std::move(byPID)),
            .alphaByWindowID = mergedMap(kept.alphaByWindowID, fresh.alphaByWindowID, changed),
            .boundsByWindowID = mergedMap(kept.boundsByWindowID, fresh.boundsByWindowID, changed),
            .belowNormalLayerWindowIDs =
                mergedSet(kept.belowNormalLayerWindowIDs, fresh.belowNormalLayerWindowIDs, changed),
            .captureFailed = false,
            .layerByWindowID = {},
            .diagnosticOnScreenWindowIDs = {}};
}

ProcessCGSnapshotProvider defaultProcessCGSnapshotProvider(platform::WindowServer& server) {
    return [captures = std::make_shared<ProcessCaptures>(server)](platform::Pid owner) {
        return captures->capture(owner);
    };
}

} // namespace wrenfold
