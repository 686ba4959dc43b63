#include "runtime/AppRuntime.h"

#include "accessibility/AXWindowReader.h"
#include "diagnostics/TaskbarDebugReport.h"
#include "platform/Clock.h"

namespace wrenfold {

namespace {

std::string describe(const TaskbarDebugExportError& error) {
    switch (error.kind) {
    case TaskbarDebugExportErrorKind::invalidValue:
        return "invalid value";
    case TaskbarDebugExportErrorKind::temporaryFolderUnavailable:
        return "temporary folder unavailable: " + error.code.message();
    case TaskbarDebugExportErrorKind::writeFailed:
        break;
    }
    return "write failed: " + error.code.message();
}

} // namespace

void AppRuntime::exportDebugSnapshot() const {
    const AXWindowReader reader(accessibility_, clock_);
    const TaskbarDebugSources sources{
        .readWindows = [reader](platform::Pid pid, platform::TimeInterval timeout)
            -> std::optional<std::vector<TaskbarDebugAXWindow>> {
            const auto read = reader.readWindows(pid, timeout);
            if (!read)
                return std::nullopt;
            std::vector<TaskbarDebugAXWindow> windows;
            for (const auto& window : *read)
                windows.push_back({window.titleRead.text(), window.bounds, window.isMinimized});
            return windows;
        },
        .workspace = workspace_,
        .windowServer = windowServer_,
        .processes = processes_};
    const auto written = TaskbarDebugReport::exportSnapshot(sources, paths_, snapshot_.windows,
                                                            snapshot_.orderedWindowIDs, clock_.now());
    if (written)
        debugSnapshotLogger_.info("exported debug snapshot path={}", {platform::pub(written->string())});
    else
        debugSnapshotLogger_.error("export failed error={}", {platform::pub(describe(written.error()))});
}

} // namespace wrenfold
