#include "diagnostics/ProcessDiagnostics.h"

#include "diagnostics/ClickLatencyTrace.h"
#include "diagnostics/DiagnosticsSwitches.h"
#include "diagnostics/HoverTrace.h"
#include "diagnostics/IssueLog.h"
#include "diagnostics/MainLoopStallProbe.h"
#include "diagnostics/RandomUuid.h"
#include "diagnostics/WindowInventoryAnomalyLog.h"
#include "diagnostics/WindowInventoryLogConfiguration.h"

namespace wrenfold {

ProcessDiagnostics::ProcessDiagnostics(Services services)
    : services_(services),
      inventoryLog_(std::make_unique<WindowInventoryAnomalyLog>(
          makeInventoryLogConfiguration(services_.environment, services_.defaults, services_.paths),
          services_.queues, services_.clock, services_.log, randomUuidString())),
      clickTrace_(std::make_unique<ClickLatencyTrace>(
          DiagnosticsSwitches::fromEnvironment(services_.environment), services_.paths, services_.clock,
          services_.queues, services_.log)) {}

ProcessDiagnostics::~ProcessDiagnostics() = default;

IssueLog& ProcessDiagnostics::issueLog() {
    if (!issueLog_) {
        issueLog_ = std::make_unique<IssueLog>(services_.environment, services_.paths, services_.clock,
                                               services_.scheduler, services_.queues, services_.log);
    }
    return *issueLog_;
}

void ProcessDiagnostics::installStallProbe() {
    hoverTrace_ =
        std::make_unique<HoverTrace>(DiagnosticsSwitches::fromEnvironment(services_.environment),
                                     services_.paths, services_.clock, services_.queues, services_.log);
    if (!hoverTrace_->isEnabled())
        return;
    mainLoopStallProbe_ = std::make_unique<MainLoopStallProbe>(services_.scheduler, services_.clock,
                                                               *hoverTrace_, services_.mainThreadSchedule);
}

} // namespace wrenfold
