#include "diagnostics/IssueKind.h"

#include <QCoreApplication>

namespace wrenfold {

bool isUserFacing(IssueKind kind) {
    return static_cast<int>(kind) <= static_cast<int>(IssueKind::windowLiftStopped);
}

QString issueTitle(IssueKind kind) {
    switch (kind) {
    case IssueKind::phantomHealed:
        return QCoreApplication::translate("IssueKind", "An extra cell appeared");
    case IssueKind::appUnreadable:
        return QCoreApplication::translate(
            "IssueKind", "Its windows couldn't be read for a while; its cells may have lagged");
    case IssueKind::fullscreenFlapping:
        return QCoreApplication::translate("IssueKind",
                                           "The taskbar kept showing and hiding around full screen");
    case IssueKind::windowLiftStopped:
        return QCoreApplication::translate(
            "IssueKind",
            "A maximized window couldn't be kept clear of the taskbar, so adjusting it was paused");
    default:
        break;
    }
    const std::string_view raw = rawValue(kind);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

QString issueStatusText(IssueKind kind) {
    switch (kind) {
    case IssueKind::phantomHealed:
        return QCoreApplication::translate("IssueKind", "Fixed automatically");
    case IssueKind::appUnreadable:
    case IssueKind::fullscreenFlapping:
    case IssueKind::windowLiftStopped:
        return QCoreApplication::translate("IssueKind", "Recorded");
    default:
        return {};
    }
}

} // namespace wrenfold
