#include "diagnostics/TaskbarDebugReport.h"

#include "model/UnicodeText.h"
#include "model/WindowMatching.h"
#include "platform/Processes.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace wrenfold {

namespace {

constexpr platform::TimeInterval kAXReadTimeout = 0.1;

TaskbarDebugRect debugRect(const platform::Rect& rect) {
    return {rect.origin.x, rect.origin.y, rect.width(), rect.height()};
}

std::optional<std::string> bundleIdentifier(const platform::Workspace& workspace, platform::Pid pid) {
    const auto application = workspace.runningApplication(pid);
    return application ? application->bundleIdentifier : std::nullopt;
}

// Half away from zero, printed without a fraction even beyond the range of a 64-bit integer; a value that
// rounds to zero from below is 0, not -0.
std::string rounded(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value) + 0.0);
    return buffer;
}

std::optional<std::int64_t> integer(const platform::WindowInfo& info, std::string_view key) {
    const auto found = info.find(key);
    if (found == info.end())
        return std::nullopt;
    const auto* value = found->second.getIf<std::int64_t>();
    return value ? std::optional(*value) : std::nullopt;
}

std::optional<std::string> windowName(const platform::WindowInfo& info) {
    const auto found = info.find(platform::windowlist::kName);
    const auto* name = found == info.end() ? nullptr : found->second.getIf<std::string>();
    if (!name)
        return std::nullopt;
    auto trimmed = unicodetext::toUtf8(unicodetext::trimmed(unicodetext::fromUtf8(*name)));
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

std::optional<platform::Rect> windowBounds(const platform::WindowInfo& info) {
    const auto found = info.find(platform::windowlist::kBounds);
    const auto* dictionary =
        found == info.end() ? nullptr : found->second.getIf<platform::PropertyDictionary>();
    return dictionary ? platform::windowlist::rectFromDictionary(*dictionary) : std::nullopt;
}

std::optional<platform::Rect> rect(const std::optional<TaskbarDebugRect>& bounds) {
    if (!bounds)
        return std::nullopt;
    return platform::Rect(bounds->x, bounds->y, bounds->width, bounds->height);
}

// Fills the card's six counts from the live windows of the record's process.
void countMatches(TaskbarDebugCard& card, const WindowRecord& record,
                  const std::vector<TaskbarDebugLiveWindow>& live) {
    for (const auto& window : live) {
        if (window.pid != record.pid)
            continue;
        const bool titleMatches = titlesMatch(record.title, window.title.value_or(""));
        const auto bounds = rect(window.bounds);
        const bool frameMatches =
            record.bounds && bounds && framesMatch(*record.bounds, *bounds, kFrameMatchTolerance);
        if (window.source == "ax") {
            card.liveAXTitleMatches += titleMatches;
            card.liveAXMinimizedTitleMatches += titleMatches && window.isMinimized.value_or(false);
            card.liveAXFrameMatches += frameMatches;
            card.liveAXTitleFrameMatches += frameMatches && titleMatches;
        } else {
            card.liveCGFrameMatches += frameMatches;
            card.liveCGTitleFrameMatches += frameMatches && titleMatches;
        }
    }
}

std::string classification(const TaskbarDebugCard& card, WindowStatus status, bool sharedKey) {
    if (sharedKey)
        return "duplicate-candidate-same-pid-bundle-frame";
    if (!card.processAlive)
        return "stale-process-dead";
    if (status == WindowStatus::hidden && (card.liveAXFrameMatches > 0 || card.liveAXTitleMatches == 1)) {
        return "retained-hidden-ax-present";
    }
    if (status == WindowStatus::minimized &&
        (card.liveAXFrameMatches > 0 || card.liveAXMinimizedTitleMatches > 0)) {
        return "retained-minimized-ax-present";
    }
    if (card.liveAXTitleFrameMatches > 0 || card.liveCGTitleFrameMatches > 0)
        return "live-title-frame-match";
    if (card.liveAXFrameMatches > 0 || card.liveCGFrameMatches > 0)
        return "title-drift-candidate";
    return "missing-live-window-candidate";
}

} // namespace

std::string TaskbarDebugReport::frameKey(const WindowRecord& record) {
    if (!record.bounds)
        return "no-frame";
    const auto& bounds = *record.bounds;
    return rounded(bounds.origin.x) + ":" + rounded(bounds.origin.y) + ":" + rounded(bounds.width()) + ":" +
           rounded(bounds.height());
}

std::string TaskbarDebugReport::duplicateKey(const WindowRecord& record) {
    return std::to_string(record.pid) + "|" + record.bundleIdentifier.value_or(record.appID.rawValue).str() +
           "|" + frameKey(record);
}

std::vector<TaskbarDebugLiveWindow>
TaskbarDebugReport::collectLiveWindows(const TaskbarDebugSources& sources,
                                       const std::vector<WindowRecord>& tracked) {
    std::set<platform::Pid> pids;
    for (const auto& record : tracked)
        pids.insert(record.pid);

    std::vector<TaskbarDebugLiveWindow> live;
    for (const platform::Pid pid : pids) {
        const auto windows = sources.readWindows(pid, kAXReadTimeout);
        if (!windows)
            continue;
        const auto bundle = bundleIdentifier(sources.workspace, pid);
        for (const auto& window : *windows) {
            live.push_back({"ax", pid, bundle, window.title,
                            window.bounds ? std::optional(debugRect(*window.bounds)) : std::nullopt,
                            window.isMinimized});
        }
    }

    using namespace platform::windowlist;
    const auto list =
        sources.windowServer.copyWindowInfo(optionOnScreenOnly | optionExcludeDesktopElements, 0);
    for (const auto& info : list.value_or(std::vector<platform::WindowInfo>{})) {
        const auto layer = integer(info, kLayer);
        const auto owner = integer(info, kOwnerPID);
        if (layer != 0 || !owner || !pids.contains(static_cast<platform::Pid>(*owner)))
            continue;
        const auto pid = static_cast<platform::Pid>(*owner);
        const auto bounds = windowBounds(info);
        live.push_back({"cg", pid, bundleIdentifier(sources.workspace, pid), windowName(info),
                        bounds ? std::optional(debugRect(*bounds)) : std::nullopt, false});
    }
    return live;
}

TaskbarDebugReport TaskbarDebugReport::build(const TaskbarDebugSources& sources,
                                             const VuzeSnapshot::Windows& windows,
                                             const std::vector<WindowID>& orderedWindowIDs,
                                             platform::Date generatedAt) {
    std::vector<WindowRecord> tracked;
    for (const auto& id : orderedWindowIDs) {
        if (const auto found = windows.find(id); found != windows.end())
            tracked.push_back(found->second);
    }

    TaskbarDebugReport report;
    report.generatedAt = generatedAt;
    report.trackedCount = static_cast<std::int64_t>(tracked.size());
    report.visibleCount = std::ranges::count_if(
        tracked, [](const WindowRecord& record) { return record.status != WindowStatus::disappeared; });

    std::map<std::string, std::vector<const WindowRecord*>>
        byKey; // sorted by code point, as UTF-8 bytes sort
    for (const auto& record : tracked)
        byKey[duplicateKey(record)].push_back(&record);
    for (const auto& [key, records] : byKey) {
        if (records.size() < 2)
            continue;
        TaskbarDebugDuplicateGroup group{key, static_cast<std::int64_t>(records.size()), {}, {}};
        for (const auto* record : records) {
            group.ids.push_back(record->id.rawValue);
            group.titles.push_back(record->title);
        }
        report.duplicateGroups.push_back(std::move(group));
    }

    report.liveWindows = collectLiveWindows(sources, tracked);
    for (std::size_t index = 0; index < tracked.size(); ++index) {
        const auto& record = tracked[index];
        TaskbarDebugCard card;
        card.order = static_cast<std::int64_t>(index);
        card.id = record.id.rawValue;
        card.title = record.title;
        card.status = std::string(rawValue(record.status));
        card.pid = record.pid;
        card.bundleIdentifier = record.bundleIdentifier;
        card.appID = record.appID.rawValue;
        card.bounds = record.bounds ? std::optional(debugRect(*record.bounds)) : std::nullopt;
        card.duplicateKey = duplicateKey(record);
        card.processAlive = sources.processes.isAlive(record.pid);
        countMatches(card, record, report.liveWindows);
        card.classification = classification(card, record.status, byKey.at(card.duplicateKey).size() > 1);
        report.cards.push_back(std::move(card));
    }
    return report;
}

} // namespace wrenfold
