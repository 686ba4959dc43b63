#include "settings/DiagnosticsSession.h"

#include "diagnostics/IssueList.h"
#include "diagnostics/IssueLog.h"
#include "platform/Clock.h"

#include <QTimeZone>

namespace wrenfold {

DiagnosticsSession::DiagnosticsSession(platform::Clock& clock, platform::Scheduler& scheduler)
    : clock_(clock), scheduler_(scheduler) {}

void DiagnosticsSession::setIncludesTitles(bool value) {
    if (value == includesTitles_)
        return;
    includesTitles_ = value;
    Q_EMIT changed();
}

void DiagnosticsSession::setIssuesExpanded(bool value) {
    if (value == issuesExpanded_)
        return;
    issuesExpanded_ = value;
    Q_EMIT issuesExpandedChanged();
    Q_EMIT changed();
}

void DiagnosticsSession::close() {
    isOpen_ = false;
    includesTitles_ = false;
    invalidate();
}

void DiagnosticsSession::advance() {
    ++generation_;
    ++copiedToken_;
    report_.reset();
    collectedAt_.reset();
    showsCopied_ = false;
    collectionFailed_ = false;
}

std::optional<std::pair<std::uint64_t, bool>> DiagnosticsSession::beginCollection() {
    if (!isOpen_ || isCollecting_)
        return std::nullopt;
    advance();
    isCollecting_ = true;
    Q_EMIT changed();
    return std::pair{generation_, includesTitles_};
}

bool DiagnosticsSession::complete(std::uint64_t generation, bool includesTitles, const std::string& report) {
    if (!isOpen_ || !isCollecting_ || generation != generation_ || includesTitles != includesTitles_)
        return false;
    isCollecting_ = false;
    if (report.empty()) {
        collectionFailed_ = true;
    } else {
        report_ = report;
        collectedAt_ = clock_.now();
    }
    Q_EMIT changed();
    return true;
}

void DiagnosticsSession::invalidate() {
    advance();
    isCollecting_ = false;
    Q_EMIT changed();
}

bool DiagnosticsSession::isReady(bool includeDiagnostics) const {
    if (!includeDiagnostics)
        return true;
    return isOpen_ && !isCollecting_ && !collectionFailed_ && report_.has_value();
}

void DiagnosticsSession::refreshIssueRows(IssueLog* log, const QTimeZone& zone) {
    setIssueRows(log && log->enabled() ? IssueList::groups(log->recentEntries(), zone)
                                       : std::vector<IssueLogEntry>{});
}

void DiagnosticsSession::setIssueRows(std::vector<IssueLogEntry> rows) {
    issueRows_ = std::move(rows);
    Q_EMIT changed();
}

void DiagnosticsSession::markCopied() {
    ++copiedToken_;
    showsCopied_ = true;
    Q_EMIT changed();
    clearCopiedAfterDelay(copiedToken_);
}

void DiagnosticsSession::clearCopiedAfterDelay(std::uint64_t token) {
    // The timer belongs to the session, so a session that is gone clears nothing.
    copiedTimer_ = scheduler_.after(kCopiedDuration, [this, token] {
        if (copiedToken_ != token || !showsCopied_)
            return;
        showsCopied_ = false;
        Q_EMIT changed();
    });
}

} // namespace wrenfold
