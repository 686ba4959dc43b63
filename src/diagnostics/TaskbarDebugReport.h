#pragma once

#include "model/VuzeSnapshot.h"
#include "model/WindowRecord.h"
#include "platform/Geometry.h"
#include "platform/Processes.h"
#include "platform/Time.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace wrenfold::platform {
class Paths;
class Processes;
class WindowServer;
class Workspace;
} // namespace wrenfold::platform

namespace wrenfold {

// A frame as the report writes it: origin as given, width and height as non-negative extents.
struct TaskbarDebugRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const TaskbarDebugRect&) const = default;
};

// One tracked window set beside the live windows of its process.
struct TaskbarDebugCard {
    std::int64_t order = 0;
    std::string id;
    std::string title;
    std::string status;
    std::int32_t pid = 0;
    std::optional<std::string> bundleIdentifier;
    std::string appID;
    std::optional<TaskbarDebugRect> bounds;
    std::string duplicateKey;
    bool processAlive = false;
    std::int64_t liveAXTitleMatches = 0;
    std::int64_t liveAXMinimizedTitleMatches = 0;
    std::int64_t liveAXFrameMatches = 0;
    std::int64_t liveAXTitleFrameMatches = 0;
    std::int64_t liveCGFrameMatches = 0;
    std::int64_t liveCGTitleFrameMatches = 0;
    std::string classification;
};

// Tracked windows that share one duplicate key, in strip order.
struct TaskbarDebugDuplicateGroup {
    std::string key;
    std::int64_t count = 0;
    std::vector<std::string> ids;
    std::vector<std::string> titles;
    bool operator==(const TaskbarDebugDuplicateGroup&) const = default;
};

// One window that really exists, read through Accessibility ("ax") or from the window server ("cg").
struct TaskbarDebugLiveWindow {
    std::string source;
    std::int32_t pid = 0;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> title;
    std::optional<TaskbarDebugRect> bounds;
    std::optional<bool> isMinimized;
    bool operator==(const TaskbarDebugLiveWindow&) const = default;
};

// One window of a process as Accessibility reads it, as much as the report needs.
struct TaskbarDebugAXWindow {
    std::optional<std::string> title; // only when the title was read as a value
    std::optional<platform::Rect> bounds;
    bool isMinimized = false;
};

// Where the live side of the comparison comes from. `readWindows` reads one process's windows through
// Accessibility with the given messaging time-out; nothing when the read failed.
struct TaskbarDebugSources {
    std::function<std::optional<std::vector<TaskbarDebugAXWindow>>(platform::Pid, platform::TimeInterval)>
        readWindows;
    platform::Workspace& workspace;
    platform::WindowServer& windowServer;
    platform::Processes& processes;
};

enum class TaskbarDebugExportErrorKind {
    invalidValue, // a frame value the JSON form cannot hold (not finite)
    temporaryFolderUnavailable,
    writeFailed,
};

struct TaskbarDebugExportError {
    TaskbarDebugExportErrorKind kind = TaskbarDebugExportErrorKind::writeFailed;
    std::error_code code;
};

// A one-shot report that sets the chips the strip tracks beside the windows that exist right now, written as
// pretty-printed JSON on request. Building reads live windows synchronously, so its result depends on the
// moment of the call.
struct TaskbarDebugReport {
    std::int64_t schemaVersion = 1;
    platform::Date generatedAt;
    std::int64_t trackedCount = 0;
    std::int64_t visibleCount = 0;
    std::vector<TaskbarDebugCard> cards;
    std::vector<TaskbarDebugDuplicateGroup> duplicateGroups;
    std::vector<TaskbarDebugLiveWindow> liveWindows;

    static TaskbarDebugReport build(const TaskbarDebugSources& sources, const VuzeSnapshot::Windows& windows,
                                    const std::vector<WindowID>& orderedWindowIDs,
                                    platform::Date generatedAt);
    // The Accessibility windows of every tracked process, then the on-screen window-server windows of layer 0
    // of those processes.
    static std::vector<TaskbarDebugLiveWindow> collectLiveWindows(const TaskbarDebugSources& sources,
                                                                  const std::vector<WindowRecord>& tracked);
    // pid|bundle identifier (else app id)|frame key.
    static std::string duplicateKey(const WindowRecord& record);
    // "no-frame", or x:y:width:height rounded half away from zero, extents non-negative.
    static std::string frameKey(const WindowRecord& record);

    // The bytes of the files: pretty-printed, keys sorted, "/" escaped, no trailing newline.
    std::expected<std::string, TaskbarDebugExportError> encoded() const;

    // Builds the report and writes it to the per-user temporary folder as
    // "wrenfold-v2-debug-snapshot-<yyyyMMdd-HHmmss>.json" and then "wrenfold-v2-debug-snapshot-latest.json",
    // each replaced atomically. The path of the stamped file, or the first failure (a failed stamped write
    // leaves the latest file untouched).
    static std::expected<std::filesystem::path, TaskbarDebugExportError>
    exportSnapshot(const TaskbarDebugSources& sources, const platform::Paths& paths,
                   const VuzeSnapshot::Windows& windows, const std::vector<WindowID>& orderedWindowIDs,
                   platform::Date generatedAt);
};

} // namespace wrenfold
