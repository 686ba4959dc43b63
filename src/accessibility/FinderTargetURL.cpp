#include "accessibility/FinderTargetURL.h"

#include "platform/Volumes.h"

#include <QString>

namespace wrenfold {

std::optional<QUrl> finderTargetURL(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (text.starts_with("file://")) {
        QUrl url(string, QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        return url;
    }
    if (text.starts_with('/'))
        return QUrl::fromLocalFile(string);
    return std::nullopt;
}

std::optional<QUrl> validDirectoryURL(const QUrl& url) {
    if (!url.isLocalFile())
        return std::nullopt;
    if (!platform::isExistingDirectory(url.toLocalFile().toStdString()))
        return std::nullopt;
    return url;
}

} // namespace wrenfold
