#include "inventory/AppTrackerCGWindowSnapshot.h"

#include "platform/WindowListMemo.h"

#include <algorithm>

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

// The normal-layer numbers on screen, sorted and without repeats; nothing when the server gives no list.
std::optional<std::vector<platform::WindowNumber>> sortedOnScreenNumbers(platform::WindowServer& server) {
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
    std::ranges::sort(numbers);
    const auto repeats = std::ranges::unique(numbers);
    numbers.erase(repeats.begin(), repeats.end());
    return numbers;
}

WindowNumberSet setOf(const std::vector<platform::WindowNumber>& sorted) {
    // In order, each number goes in at the end without a search.
    WindowNumberSet ids;
    for (const auto number : sorted)
        ids.insert(ids.end(), number);
    return ids;
}

} // namespace

const WindowNumberSet& AppTrackerCGWindowSnapshot::windowIDs(platform::Pid pid) const {
    static const WindowNumberSet none;
    const auto it = windowIDsByPID.find(pid);
    return it == windowIDsByPID.end() ? none : it->second;
}

AppTrackerCGWindowSnapshot parseCGWindowList(const std::vector<platform::WindowListEntry>& windows,
                                             bool includeDiagnostics) {
    AppTrackerCGWindowSnapshot snapshot;
    for (const auto& window : windows) {
        if (includeDiagnostics) {
            snapshot.layerByWindowID[window.number] = window.layer;
            if (window.isOnscreen)
                snapshot.diagnosticOnScreenWindowIDs.insert(window.number);
        }
        if (window.layer < 0) {
            snapshot.belowNormalLayerWindowIDs.insert(window.number);
            continue;
        }
        if (window.layer != 0)
            continue;
        snapshot.allWindowIDs.insert(window.number);
        if (window.isOnscreen)
            snapshot.onScreenWindowIDs.insert(window.number);
        if (window.ownerPID)
            snapshot.windowIDsByPID[*window.ownerPID].insert(window.number);
        snapshot.alphaByWindowID[window.number] = window.alpha;
        snapshot.boundsByWindowID[window.number] = window.bounds;
    }
    return snapshot;
}

AppTrackerCGWindowSnapshot captureCGWindowSnapshot(platform::WindowServer& server) {
    return parseCapture(server.copyWindowList(wl::optionAll, 0));
}

AppTrackerCGWindowSnapshot captureCGWindowSnapshot(platform::WindowServer& server, platform::Pid owner) {
    return parseCapture(server.copyWindowListOfProcess(owner));
}

WindowNumberSet captureOnScreenWindowIDs(platform::WindowServer& server) {
    const auto numbers = sortedOnScreenNumbers(server);
    return numbers ? setOf(*numbers) : WindowNumberSet{};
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
                        const auto numbers = sortedOnScreenNumbers(server);
                        if (!numbers)
                            return std::make_shared<const std::optional<WindowNumberSet>>();
                        // An activation moves the generation but mostly only reorders the windows: the
                        // same numbers hand back the kept set rather than a new one.
                        if (Made kept = onScreen->kept();
                            kept && *kept && std::ranges::equal(**kept, *numbers))
                            return kept;
                        return std::make_shared<const std::optional<WindowNumberSet>>(setOf(*numbers));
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

ProcessCGSnapshotProvider defaultProcessCGSnapshotProvider(platform::WindowServer& server) {
    return [&server](platform::Pid owner) { return captureCGWindowSnapshot(server, owner); };
}

} // namespace wrenfold
