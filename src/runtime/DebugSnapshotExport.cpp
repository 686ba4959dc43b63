#include "runtime/DebugSnapshotExport.h"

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

DebugSnapshotExport::DebugSnapshotExport(Services services)
    : services_(services), logger_(services.systemLog, "debug-snapshot") {}

void DebugSnapshotExport::write(const VuzeSnapshot& snapshot) const {
    const AXWindowReader reader(services_.accessibility, services_.clock);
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
        .workspace = services_.workspace,
        .windowServer = services_.windowServer,
        .processes = services_.processes};
    const auto written = TaskbarDebugReport::exportSnapshot(sources, services_.paths, snapshot.windows,
                                                            snapshot.orderedWindowIDs, services_.clock.now());
    if (written)
        logger_.info("exported debug snapshot path={}", {platform::pub(written->string())});
    else
        logger_.error("export failed error={}", {platform::pub(describe(written.error()))});
}

} // namespace wrenfold
