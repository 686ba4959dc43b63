#include "chips/DragPasteboardInspector.h"

#include "chips/StripDropRouting.h"
#include "platform/Volumes.h"
#include "platform/Workspace.h"

#include <algorithm>
#include <filesystem>

namespace wrenfold {

namespace {

// The item itself must be a folder: a link to one does not count, as the link is what is dragged.
bool isDirectoryItem(const QUrl& url) {
    if (!url.isLocalFile()) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_directory(
               std::filesystem::symlink_status(url.toLocalFile().toStdString(), ec)) &&
           !ec;
}

bool isEjectableVolume(const QUrl& url) {
    if (!url.isLocalFile()) {
        return false;
    }
    std::error_code ec;
    auto path = std::filesystem::weakly_canonical(url.toLocalFile().toStdString(), ec).string();
    if (ec) {
        return false;
    }
    if (path.size() >= 2 && path.ends_with('/')) {
        path.pop_back();
    }
    return path != "/" && platform::isMountPoint(path);
}

} // namespace

const DragPasteboardInspector::Session& DragPasteboardInspector::inspect(const DragPasteboard& pasteboard) {
    if (!cached_ || cached_->changeCount != pasteboard.changeCount) {
        cached_ = read(pasteboard);
    }
    return *cached_;
}

DragPasteboardInspector::Session DragPasteboardInspector::read(const DragPasteboard& pasteboard) const {
    Session session;
    session.changeCount = pasteboard.changeCount;
    const auto& all = pasteboard.urls;
    std::vector<QUrl> outside;
    std::ranges::copy_if(all, std::back_inserter(outside),
                         [&](const QUrl& url) { return !trash_.contains(url); });

    std::vector<QUrl> items;
    std::vector<std::optional<std::string>> identifiers;
    for (const auto& url : outside) {
        const auto app = resolveDroppedApplicationURL(url, trash_);
        if (!app) {
            items.push_back(url);
            continue;
        }
        std::optional<std::string> identifier;
        if (const auto info = workspace_.infoDictionary(app->toLocalFile().toStdString())) {
            if (const auto found = info->find("CFBundleIdentifier"); found != info->end()) {
                if (const auto* text = found->second.getIf<std::string>()) {
                    identifier = *text;
                }
            }
        }
        identifiers.push_back(identifier);
    }
    session.containsOnlyTrashItems = !all.empty() && outside.empty();
    session.containsApplication = !identifiers.empty();
    session.applicationBundleID = identifiers.empty() ? std::nullopt : identifiers.front();
    for (const auto& identifier : identifiers) {
        if (identifier && std::ranges::find(session.applicationBundleIDs, *identifier) ==
                              session.applicationBundleIDs.end()) {
            session.applicationBundleIDs.push_back(*identifier);
        }
    }
    std::ranges::copy_if(all, std::back_inserter(session.draggedURLs),
                         [](const QUrl& url) { return url.isLocalFile(); });
    session.pinsFolders = !items.empty() && std::ranges::all_of(items, isDirectoryItem);
    session.ejectsVolumes = !outside.empty() && std::ranges::all_of(outside, isEjectableVolume);
    return session;
}

} // namespace wrenfold
