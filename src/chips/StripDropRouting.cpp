#include "chips/StripDropRouting.h"

#include "chips/TrashLocations.h"

#include "platform/ApplicationLocation.h"
#include "platform/Volumes.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>

namespace wrenfold {

std::optional<std::string> bundleIdentifierAt(const platform::Workspace& workspace, const std::string& path) {
    const auto info = workspace.infoDictionary(path);
    const auto found = info ? info->find("CFBundleIdentifier") : decltype(info->find("")){};
    const auto* text = info && found != info->end() ? found->second.getIf<std::string>() : nullptr;
    return text && !text->empty() ? std::optional(*text) : std::nullopt;
}

std::optional<QUrl> resolveDroppedApplicationURL(const QUrl& url, const TrashLocations& trash) {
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
    const auto path = std::filesystem::path(info.absoluteFilePath().toStdString());
    std::error_code error;
    auto type = std::filesystem::status(path, error).type();
    // An item that cannot be read (a simulated application's bundle) counts by its name, as it always did.
    if (type == std::filesystem::file_type::not_found)
        type = info.suffix().compare(u"desktop", Qt::CaseInsensitive) == 0
                   ? std::filesystem::file_type::regular
                   : std::filesystem::file_type::directory;
    if (trash.contains(resolved) || !platform::isApplicationLocation(path, type)) {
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
                                  const std::vector<QUrl>& fallback, const TrashLocations& trash) {
    std::vector<QUrl> urls;
    for (const auto& url : loaded) {
        if (url) {
            urls.push_back(*url);
        }
    }
    if (urls.empty()) {
        urls = fallback;
    }
    std::erase_if(urls, [&](const QUrl& url) { return trash.contains(url); });
    return urls;
}

std::string resolvedDropPath(const QUrl& url) {
    const std::filesystem::path path = url.toLocalFile().toStdString();
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    std::string text = (error ? path.lexically_normal() : resolved).string();
    if (text.size() > 1 && text.ends_with('/'))
        text.pop_back();
    return text;
}

Partition partitionDroppedURLs(const std::vector<QUrl>& urls,
                               const std::function<std::optional<QUrl>(const QUrl&)>& resolveApplication,
                               const std::set<std::string>& knownPaths) {
    Partition partition;
    for (const auto& url : urls) {
        // A volume's root may come with a trailing "/", which the mount check must not see.
        std::string dropped = url.toLocalFile().toStdString();
        while (dropped.size() > 1 && dropped.ends_with('/'))
            dropped.pop_back();
        if (url.isLocalFile() && resolvedDropPath(url) != "/" && platform::isMountPoint(dropped)) {
            partition.volumes.push_back(url);
        } else if (const auto application = resolveApplication(url); !application) {
            partition.others.push_back(url);
        } else if (knownPaths.contains(resolvedDropPath(*application))) {
            partition.knownApplications.push_back(url);
        } else {
            partition.newApplications.push_back(url);
        }
    }
    return partition;
}

CommitPlan planCommit(const Target& target, const Target& fileTarget, const std::vector<QUrl>& urls,
                      const TrashLocations& trash) {
    CommitPlan plan;
    if (std::holds_alternative<Trash>(target)) {
        plan.trash = urls;
        return plan;
    }
    std::vector<QUrl> others;
    for (const auto& url : urls) {
        (resolveDroppedApplicationURL(url, trash) ? plan.applications : others).push_back(url);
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
