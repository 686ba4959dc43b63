#include "model/ChipLabelText.h"

#include "model/UnicodeText.h"

#include <QCoreApplication>

namespace wrenfold {

using namespace unicodetext;

std::string chipAppDisplayName(const std::optional<std::string>& name, const std::string& fallback) {
    const std::string& candidate = name && !trimmed(fromUtf8(*name)).isEmpty() ? *name : fallback;
    if (candidate == kOwnProcessName) {
        return toUtf8(QCoreApplication::translate("Taskbar", "Taskbar"));
    }
    return candidate;
}

std::string windowTitleWithoutAppName(const std::string& title, const std::string& appName) {
    static const QString kSeparators[] = {
        QStringLiteral(" - "),    QStringLiteral(" \u2014 "), QStringLiteral(" \u2013 "),
        QStringLiteral(" | "),    QStringLiteral(" \u00B7 "), QStringLiteral("-"),
        QStringLiteral("\u2014"), QStringLiteral("\u2013"),   QStringLiteral("|"),
    };
    const QString text = fromUtf8(title);
    const QString name = trimmed(fromUtf8(appName));
    if (name.isEmpty() || !hasGraphemeSuffix(text, name) || canonicallyEqual(text, name)) {
        return title;
    }
    const QString rest = droppingLastGraphemes(text, graphemeCount(name));
    for (const QString& separator : kSeparators) {
        if (hasGraphemeSuffix(rest, separator)) {
            const QString remaining = trimmed(droppingLastGraphemes(rest, graphemeCount(separator)));
            return remaining.isEmpty() ? title : toUtf8(remaining);
        }
    }
    return title;
}

} // namespace wrenfold
