#pragma once

#include "diagnostics/IssueFullscreenBurst.h"
#include "platform/Time.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace wrenfold {

class IssueLog;

// One flip of a unit's visibility, as the diagnostics report lists it.
struct DiagnosticVisibilityChange {
    platform::Date at;
    std::string unit;   // the unit's strip surface identifier
    std::string screen; // the display UUID, "?" when unknown
    bool visible = false;
    std::vector<std::string> reasons; // the hide reasons' names, sorted
    std::string source;
    bool operator==(const DiagnosticVisibilityChange&) const = default;
};

struct DiagnosticVisibilityHistory {
    static constexpr std::size_t kLimit = 40;
    // Oldest first.
    std::deque<DiagnosticVisibilityChange> changes;
    std::map<std::string, bool> visibilityByUnit;
};

// The last visibility flips of every unit of the process, and the fullscreen-flapping detector they feed.
// Main thread only.
class DiagnosticVisibilityRecorder {
public:
    // Without an issue log the flips are kept but no issue is recorded.
    explicit DiagnosticVisibilityRecorder(IssueLog* issueLog) : issueLog_(issueLog) {}

    // `lastKnownVisible`: what the unit showed before, for a unit not recorded yet.
    void record(DiagnosticVisibilityChange change, bool lastKnownVisible, bool hiddenForFullscreen);
    void forget(const std::string& unit);
    const DiagnosticVisibilityHistory& history() const { return history_; }

private:
    IssueLog* issueLog_;
    DiagnosticVisibilityHistory history_;
    std::map<std::string, IssueFullscreenBurst> bursts_;
};

} // namespace wrenfold
