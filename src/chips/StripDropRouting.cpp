#include "chips/StripDropRouting.h"

#include "chips/StandardizedPath.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace wrenfold {

namespace {

std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts{"/"};
    for (const auto& part : QString::fromStdString(path).split(u'/', Qt::SkipEmptyParts)) {
        parts.push_back(part.toStdString());
    }
    return parts;
}

} // namespace

bool isInsideTrash(const QUrl& url, const std::string& home) {
    if (!url.isLocalFile()) {
        return false;
    }
    const auto path = components(standardizedPath(url.toLocalFile().toStdString(), home));
    const auto homeParts = components(standardizedPath(home, home));
    if (path.size() > homeParts.size() + 1 && std::equal(homeParts.begin(), homeParts.end(), path.begin()) &&
        path[homeParts.size()] == ".Trash") {
        return true;
    }
    if (path.size() > 3 && path[1] == ".Trashes") {
        return true;
    }
    return path.size() > 5 && path[1] == "Volumes" && path[3] == ".Trashes";
}

std::optional<QUrl> resolveDroppedApplicationURL(const QUrl& url, const std::string& home) {
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    QFileInfo info(url.toLocalFile());
    if (info.isSymLink()) {
        // An alias counts only when what it points at is there.
        info = QFileInfo(info.symLinkTarget());
        if (!info.exists()) {
            return std::nullopt;
        }
    }
    const auto resolved = QUrl::fromLocalFile(info.absoluteFilePath());
    if (isInsideTrash(resolved, home) || info.suffix().compare(u"app", Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return resolved;
}

namespace StripDropRouting {

std::string describe(const Target& target) {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, MoveInto>) {
                return "moveInto(path: \"" + value.path + "\")";
            } else if constexpr (std::is_same_v<T, Pin>) {
                return "pin(insertIndex: " + std::to_string(value.insertIndex) + ")";
            } else if constexpr (std::is_same_v<T, Stash>) {
                return "stash";
            } else if constexpr (std::is_same_v<T, Trash>) {
                return "trash";
            } else if constexpr (std::is_same_v<T, KeepApp>) {
                return "keepApp";
            } else {
                return "none";
            }
        },
        target);
}

std::vector<QUrl> droppedFileURLs(const std::vector<std::optional<QUrl>>& loaded,
                                  const std::vector<QUrl>& fallback, const std::string& home) {
    std::vector<QUrl> urls;
    for (const auto& url : loaded) {
        if (url) {
            urls.push_back(*url);
        }
    }
    if (urls.empty()) {
        urls = fallback;
    }
    std::erase_if(urls, [&](const QUrl& url) { return isInsideTrash(url, home); });
    return urls;
}

CommitPlan planCommit(const Target& target, const Target& fileTarget, const std::vector<QUrl>& urls,
                      const std::string& home) {
    CommitPlan plan;
    if (std::holds_alternative<Trash>(target)) {
        plan.trash = urls;
        return plan;
    }
    std::vector<QUrl> others;
    for (const auto& url : urls) {
        (resolveDroppedApplicationURL(url, home) ? plan.applications : others).push_back(url);
    }
    if (others.empty() || std::holds_alternative<None>(fileTarget)) {
        return plan;
    }
    if (std::holds_alternative<Trash>(fileTarget)) {
        plan.trash = std::move(others);
    } else {
        plan.commit.emplace(fileTarget, std::move(others));
    }
    return plan;
}

} // namespace StripDropRouting

} // namespace wrenfold
