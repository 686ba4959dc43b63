#pragma once

#include "diagnostics/IssueLogEntry.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QTimeZone;

namespace wrenfold {

class IssueLog;

namespace platform {
class Clock;
}

// The diagnostics report of one opening of the settings window, shared by the Feedback and Diagnostics tabs.
// A slow collection never overwrites newer state: every begin and every invalidation advances `generation`,
// and a result is taken only for the current collection and the titles setting it began with. Main thread.
class DiagnosticsSession final : public QObject {
    Q_OBJECT

public:
    static constexpr platform::TimeInterval kCopiedDuration = 2.0;

    DiagnosticsSession(platform::Clock& clock, platform::Scheduler& scheduler);

    bool includesTitles() const { return includesTitles_; }
    bool isCollecting() const { return isCollecting_; }
    bool collectionFailed() const { return collectionFailed_; }
    const std::optional<std::string>& report() const { return report_; }
    const std::optional<platform::Date>& collectedAt() const { return collectedAt_; }
    bool showsCopied() const { return showsCopied_; }
    std::uint64_t generation() const { return generation_; }
    std::uint64_t copiedToken() const { return copiedToken_; }
    bool isOpen() const { return isOpen_; }
    const std::vector<IssueLogEntry>& issueRows() const { return issueRows_; }
    bool issuesExpanded() const { return issuesExpanded_; }

    void setIncludesTitles(bool value);
    void setIssuesExpanded(bool value);
    // The window closed: no begin and no result is taken from now on.
    void close();

    // The generation and titles flag of a newly begun collection; nothing while closed or collecting.
    std::optional<std::pair<std::uint64_t, bool>> beginCollection();
    // Whether the result was taken; an empty text marks the collection failed.
    bool complete(std::uint64_t generation, bool includesTitles, const std::string& report);
    // Forgets the report and makes a running collection stale.
    void invalidate();
    // Whether a feedback send may go ahead as far as diagnostics go.
    bool isReady(bool includeDiagnostics) const;
    // The grouped recent issues; none from a disabled or absent log.
    void refreshIssueRows(IssueLog* log, const QTimeZone& zone);
    // Rows already grouped and ordered.
    void setIssueRows(std::vector<IssueLogEntry> rows);
    // Shows "Copied" for two seconds after the latest copy.
    void markCopied();

Q_SIGNALS:
    void changed();
    void issuesExpandedChanged();

private:
    void clearCopiedAfterDelay(std::uint64_t token);
    void advance();

    platform::Clock& clock_;
    platform::Scheduler& scheduler_;
    bool includesTitles_ = false;
    bool isCollecting_ = false;
    bool collectionFailed_ = false;
    std::optional<std::string> report_;
    std::optional<platform::Date> collectedAt_;
    bool showsCopied_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t copiedToken_ = 0;
    bool isOpen_ = true;
    std::vector<IssueLogEntry> issueRows_;
    bool issuesExpanded_ = false;
    platform::TimerHandle copiedTimer_;
};

} // namespace wrenfold
