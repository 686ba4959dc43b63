#include "settings/SettingsWindowContent.h"

#include "diagnostics/IssueKind.h"
#include "diagnostics/IssueLogEntry.h"
#include "settings/DiagnosticsSession.h"
#include "settings/SettingsText.h"

#include <QDateTime>
#include <QLocale>

namespace wrenfold {

namespace {

QDateTime localTime(platform::Date date, const QTimeZone& zone) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970 * 1000), zone);
}

} // namespace

DiagnosticsTabModel SettingsWindowContent::diagnosticsTab() const {
    const auto& session = objects_.diagnostics;
    DiagnosticsTabModel model{.report = reportModel(),
                              .statusText = diagnosticsStatusText(),
                              .canCopy = session.report().has_value(),
                              .showsCopied = session.showsCopied(),
                              .rows = {},
                              .countText = std::nullopt,
                              .moreLine = std::nullopt,
                              .issuesExpanded = session.issuesExpanded()};
    const auto& rows = session.issueRows();
    if (rows.empty())
        return model;
    // The count is of rows (groups), not of occurrences.
    model.countText = settingsText("%1 in the last two weeks").arg(rows.size()).toStdString();
    for (std::size_t i = 0; i < rows.size() && i < DiagnosticsTabModel::kMaximumVisibleIssueRows; ++i)
        model.rows.push_back({issueRowLine(rows[i]), issueStatusText(rows[i].kind).toStdString()});
    if (rows.size() > DiagnosticsTabModel::kMaximumVisibleIssueRows) {
        model.moreLine = settingsText("%1 more — Copy Report includes all of them.")
                             .arg(rows.size() - DiagnosticsTabModel::kMaximumVisibleIssueRows)
                             .toStdString();
    }
    return model;
}

void SettingsWindowContent::collectDiagnosticsIfMissing() {
    // A failure is retried here: showing the tab again tries once more.
    if (!objects_.diagnostics.report())
        startDiagnosticsCollection();
}

void SettingsWindowContent::copyDiagnosticReport() {
    const auto& report = objects_.diagnostics.report();
    if (!report)
        return;
    if (services_.copyToPasteboard)
        services_.copyToPasteboard(*report);
    objects_.diagnostics.markCopied();
}

void SettingsWindowContent::setIssuesExpanded(bool value) {
    objects_.diagnostics.setIssuesExpanded(value);
}

std::string SettingsWindowContent::diagnosticsStatusText() const {
    const auto& session = objects_.diagnostics;
    if (session.collectionFailed())
        return settingsString("Couldn’t collect diagnostics. Try collecting again.");
    if (session.isCollecting() || !session.collectedAt())
        return settingsString("Collecting…");
    const auto time =
        QLocale().toString(localTime(*session.collectedAt(), services_.zone).time(), QLocale::ShortFormat);
    return settingsText("Collected at %1").arg(time).toStdString();
}

std::string SettingsWindowContent::issueRowLine(const IssueLogEntry& row) const {
    const QString separator = QStringLiteral(" · ");
    const std::string name = services_.appDisplayName ? services_.appDisplayName(row.bundleID) : row.bundleID;
    return (localTime(row.ts, services_.zone).toString(QStringLiteral("MM-dd HH:mm")) + separator +
            QString::fromStdString(name) + separator + issueTitle(row.kind) + separator +
            settingsText("%1 times").arg(row.count))
        .toStdString();
}

} // namespace wrenfold
