#pragma once

#include "panels/PanelFullscreenAssembly.h"
#include "stores/ScreenTopologySnapshot.h"

#include "platform/Workspace.h"

#include <functional>
#include <memory>

namespace wrenfold {

namespace platform {
class Pointer;
} // namespace platform

class DiagnosticVisibilityRecorder;
class IssueLog;
class SystemResizeCursor;
class TaskbarScreenOrchestrator;
struct PanelFullscreenServices;
struct PanelServices;

// The taskbar units and what they share: the resize cursor, the visibility recorder, the panel services, the
// full-screen services and the orchestrator over one unit per display. The orchestrator goes first, then what
// it was built from. Main thread only.
class TaskbarUnits final {
public:
    // The panel services over the shared pieces; the caller fills in the stores and the view factories.
    using MakePanelServices =
        std::function<PanelServices(SystemResizeCursor& cursor, DiagnosticVisibilityRecorder& recorder,
                                    const PanelFullscreenServices* fullscreen)>;

    explicit TaskbarUnits(PanelFullscreenAssembly::Services fullscreen);
    ~TaskbarUnits();
    TaskbarUnits(const TaskbarUnits&) = delete;
    TaskbarUnits& operator=(const TaskbarUnits&) = delete;

    // Builds the units on the pointer's screens and starts them. Once. `topology` reads the displays and
    // `observeTopology` hears them change (TaskbarScreenOrchestrator).
    void start(platform::Pointer& pointer, IssueLog& issueLog, const MakePanelServices& makeServices,
               std::function<ScreenTopologySnapshot()> topology,
               std::function<platform::WorkspaceObservation(std::function<void()>)> observeTopology);
    // Puts the units away and the full-screen overlay space with them.
    void stop();

    // None before start().
    TaskbarScreenOrchestrator* orchestrator() const { return orchestrator_.get(); }
    // Weakly, for window lift: the host that says where the strips lie.
    std::weak_ptr<TaskbarScreenOrchestrator> weakOrchestrator() const { return orchestrator_; }
    const DiagnosticVisibilityRecorder* visibilityRecorder() const { return visibilityRecorder_.get(); }

private:
    std::unique_ptr<SystemResizeCursor> resizeCursor_;
    std::unique_ptr<DiagnosticVisibilityRecorder> visibilityRecorder_;
    std::unique_ptr<PanelServices> panelServices_;
    std::unique_ptr<PanelFullscreenAssembly> fullscreen_;
    // Shared so that window lift can hold it weakly.
    std::shared_ptr<TaskbarScreenOrchestrator> orchestrator_;
};

} // namespace wrenfold
