#include "inventory/AppTrackerCGWindowSnapshot.h"

#include "platform/WindowListMemo.h"

#include <algorithm>
#include <limits>

namespace wrenfold {

namespace {

namespace wl = platform::windowlist;

const platform::PropertyValue* find(const platform::WindowInfo& window, std::string_view key) {
    const auto it = window.find(key);
    return it == window.end() ? nullptr : &it->second;
}

std::optional<std::int64_t> integerValue(const platform::WindowInfo& window, std::string_view key) {
    const auto* value = find(window, key);
    if (!value)
        return std::nullopt;
    if (const auto* integer = value->getIf<std::int64_t>())
        return *integer;
    return std::nullopt;
}

bool isOnScreen(const platform::WindowInfo& window) {
    const auto* value = find(window, wl::kIsOnscreen);
    const auto* flag = value ? value->getIf<bool>() : nullptr;
    return flag && *flag;
}

// Window numbers are 32-bit; a value outside that range names no window.
std::optional<platform::WindowNumber> windowNumber(const platform::WindowInfo& window) {
    const auto number = integerValue(window, wl::kNumber);
    if (!number || *number < 0 || *number > std::numeric_limits<platform::WindowNumber>::max()) {
        return std::nullopt;
    }
    return static_cast<platform::WindowNumber>(*number);
}

std::optional<double> numberValue(const platform::WindowInfo& window, std::string_view key) {
    const auto* value = find(window, key);
    if (!value)
        return std::nullopt;
    if (const auto* real = value->getIf<double>())
        return *real;
    if (const auto* integer = value->getIf<std::int64_t>())
        return static_cast<double>(*integer);
    return std::nullopt;
}

AppTrackerCGWindowSnapshot parseCapture(const std::optional<std::vector<platform::WindowInfo>>& windows) {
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

WindowNumberSet& SharedWindowNumberSet::edit() {
    if (!madeHere_ || numbers_.use_count() > 1)
        *this = SharedWindowNumberSet(get());
    // Made here as a changeable set, and held by no one else.
    return const_cast<WindowNumberSet&>(*numbers_);
}

const WindowNumberSet& SharedWindowNumberSet::none() {
    static const WindowNumberSet none;
    return none;
}

const WindowNumberSet& AppTrackerCGWindowSnapshot::windowIDs(platform::Pid pid) const {
    static const WindowNumberSet none;
    const auto it = windowIDsByPID.find(pid);
    return it == windowIDsByPID.end() ? none : it->second;
}

AppTrackerCGWindowSnapshot parseCGWindowList(const std::vector<platform::WindowInfo>& windows,
                                             bool includeDiagnostics) {
    AppTrackerCGWindowSnapshot snapshot;
    for (const auto& window : windows) {
        // Each key is looked up once per window: the list is parsed on every capture.
        const auto layer = integerValue(window, wl::kLayer);
        const auto number = windowNumber(window);
        if (includeDiagnostics && number) {
            if (layer) {
                snapshot.layerByWindowID[*number] = *layer;
            } else {
                snapshot.layerByWindowID.erase(*number);
            }
            if (isOnScreen(window))
                snapshot.diagnosticOnScreenWindowIDs.insert(*number);
        }
        if (layer && *layer < 0) {
            if (number)
                snapshot.belowNormalLayerWindowIDs.insert(*number);
            continue;
        }
        // The normal layer only: layer present as an integer and 0.
        if (layer != 0 || !number)
            continue;
        snapshot.allWindowIDs.insert(*number);
        if (isOnScreen(window))
            snapshot.onScreenWindowIDs.insert(*number);
        if (const auto owner = integerValue(window, wl::kOwnerPID);
            owner && *owner >= std::numeric_limits<platform::Pid>::min() &&
            *owner <= std::numeric_limits<platform::Pid>::max()) {
            snapshot.windowIDsByPID[static_cast<platform::Pid>(*owner)].insert(*number);
        }
        if (const auto alpha = numberValue(window, wl::kAlpha))
            snapshot.alphaByWindowID[*number] = *alpha;
        if (const auto* bounds = find(window, wl::kBounds)) {
            if (const auto* dictionary = bounds->getIf<platform::PropertyDictionary>()) {
                if (const auto rect = wl::rectFromDictionary(*dictionary)) {
                    snapshot.boundsByWindowID[*number] = *rect;
                }
            }
        }
    }
    return snapshot;
}

AppTrackerCGWindowSnapshot captureCGWindowSnapshot(platform::WindowServer& server) {
    return parseCapture(server.copyWindowInfo(wl::optionAll, 0));
}

AppTrackerCGWindowSnapshot captureCGWindowSnapshot(platform::WindowServer& server, platform::Pid owner) {
    return parseCapture(server.copyWindowInfoOfProcess(owner));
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
