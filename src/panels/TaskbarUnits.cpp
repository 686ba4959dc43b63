#include "panels/TaskbarUnits.h"

#include "panels/DiagnosticVisibilityRecorder.h"
#include "panels/PanelServices.h"
#include "panels/SystemResizeCursor.h"
#include "panels/TaskbarScreenOrchestrator.h"

namespace wrenfold {

TaskbarUnits::TaskbarUnits(PanelFullscreenAssembly::Services fullscreen)
    : fullscreen_(std::make_unique<PanelFullscreenAssembly>(std::move(fullscreen))) {}

TaskbarUnits::~TaskbarUnits() = default;

void TaskbarUnits::start(
    platform::Pointer& pointer, IssueLog& issueLog, const MakePanelServices& makeServices,
    std::function<ScreenTopologySnapshot()> topology,
    std::function<platform::WorkspaceObservation(std::function<void()>)> observeTopology) {
    resizeCursor_ = std::make_unique<SystemResizeCursor>(pointer);
    visibilityRecorder_ = std::make_unique<DiagnosticVisibilityRecorder>(&issueLog);
    panelServices_ = std::make_unique<PanelServices>(
        makeServices(*resizeCursor_, *visibilityRecorder_, fullscreen_->unitServices()));
    orchestrator_ = std::make_shared<TaskbarScreenOrchestrator>(*panelServices_, std::move(topology),
                                                                std::move(observeTopology));
    orchestrator_->start();
}

void TaskbarUnits::stop() {
    if (orchestrator_)
        orchestrator_->stop();
    fullscreen_->teardownOverlaySpace();
}

} // namespace wrenfold
