#include "panels/DiagnosticVisibilityRecorder.h"

#include "diagnostics/IssueLog.h"
#include "platform/Paths.h"

namespace wrenfold {

void DiagnosticVisibilityRecorder::record(DiagnosticVisibilityChange change, bool lastKnownVisible,
                                          bool hiddenForFullscreen) {
    const auto known = history_.visibilityByUnit.find(change.unit);
    const bool previous = known == history_.visibilityByUnit.end() ? lastKnownVisible : known->second;
    history_.visibilityByUnit[change.unit] = change.visible;
    if (change.visible == previous)
        return;
    const std::string unit = change.unit;
    const bool visible = change.visible;
    const platform::Date at = change.at;
    history_.changes.push_back(std::move(change));
    while (history_.changes.size() > DiagnosticVisibilityHistory::kLimit)
        history_.changes.pop_front();
    const auto occurrence = bursts_[unit].noteHide(visible, hiddenForFullscreen, at);
    if (issueLog_)
        issueLog_->record(occurrence, std::string(platform::kBundleIdentifier), at);
}

void DiagnosticVisibilityRecorder::forget(const std::string& unit) {
    history_.visibilityByUnit.erase(unit);
    bursts_.erase(unit);
}

} // namespace wrenfold
