#pragma once

#include "diagnostics/IssueLogEntry.h"

#include <QTimeZone>

#include <vector>

namespace wrenfold {

// The rows of the settings window's event list: one per user-facing kind, application and calendar day
// (midnight to midnight in `zone`), carrying that day's newest time and total count. Internal kinds are
// never listed. Rows come newest first, then by bundle identifier, then by kind.
struct IssueList {
    static std::vector<IssueLogEntry> groups(const std::vector<IssueLogEntry>& entries,
                                             const QTimeZone& zone);
};

} // namespace wrenfold
