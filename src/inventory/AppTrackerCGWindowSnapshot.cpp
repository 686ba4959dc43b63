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

ProcessCGSnapshotProvider defaultProcessCGSnapshotProvider(platform::WindowServer& server) {
    return [&server](platform::Pid owner) { return captureCGWindowSnapshot(server, owner); };
}

} // namespace wrenfold
