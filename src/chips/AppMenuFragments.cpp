#include "chips/AppMenuFragments.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include "chips/AppActivation.h"
#include "chips/DocumentUsageStore.h"
#include "platform/FileOpener.h"
#include "platform/RecentDocuments.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace wrenfold {

namespace {

std::string lastComponent(const std::filesystem::path& path) {
    auto name = path.filename().string();
    return name.empty() ? path.string() : name;
}

} // namespace

std::vector<RecentMenuEntry> AppMenuFragments::recentFolders(std::size_t limit) const {
    std::vector<RecentMenuEntry> entries;
    for (const auto& folder : services_.recentDocuments.allDocuments(limit, true)) {
        entries.push_back({lastComponent(folder), folder});
    }
    return entries;
}

void AppMenuFragments::appendRecentEntries(MenuModel& menu, const std::string& title,
                                           const std::vector<RecentMenuEntry>& entries,
                                           const std::function<void(const std::filesystem::path&)>& onOpen) {
    if (entries.empty()) {
        return;
    }
    menu.add(ClosureMenuItem::heading(title));
    for (const auto& entry : entries) {
        auto& item =
            menu.add(ClosureMenuItem::action(entry.title, [onOpen, url = entry.url] { onOpen(url); }));
        item.iconFile = entry.url.string();
        item.isVerbatim = true;
    }
    menu.addSeparator();
}

void AppMenuFragments::appendRecentFolders(MenuModel& menu) {
    appendRecentEntries(
        menu, "Recent Folders", recentFolders(kRecentFolderLimit),
        [&opener = services_.fileOpener](const std::filesystem::path& url) { opener.open(url); });
}

void AppMenuFragments::appendMostUsedFiles(MenuModel& menu, const std::optional<std::string>& bundleID) {
    // An identifier that could name a path outside the lists is never looked up.
    if (!bundleID || !DocumentUsageStore::isUsableListName(*bundleID)) {
        return;
    }
    const auto application = services_.workspace.urlForApplication(*bundleID);
    std::vector<std::string> paths;
    for (const auto& document :
         services_.recentDocuments.documents(*bundleID, DocumentUsageStore::kRecentListLimit, false)) {
        paths.push_back(document.string());
    }
    if (auto* usage = services_.documentUsage) {
        usage->noteTopDocument(*bundleID, paths.empty() ? std::nullopt : std::optional(paths.front()));
        paths = usage->mostUsedFiles(*bundleID, paths, DocumentUsageStore::kMenuLimit);
    } else if (paths.size() > DocumentUsageStore::kMenuLimit) {
        paths.resize(DocumentUsageStore::kMenuLimit);
    }
    std::vector<RecentMenuEntry> entries;
    for (const auto& path : paths) {
        entries.push_back({lastComponent(path), path});
    }
    appendRecentEntries(menu, "Most Used Files", entries,
                        [this, bundleID = *bundleID, application](const std::filesystem::path& url) {
                            if (auto* usage = services_.documentUsage) {
                                usage->recordOpen(bundleID, url.string());
                            }
                            openDocument(url, application);
                        });
}

void AppMenuFragments::openDocument(const std::filesystem::path& file,
                                    const std::optional<std::filesystem::path>& application) {
    auto& opener = services_.fileOpener;
    if (!application) {
        opener.open(file);
        return;
    }
    opener.open(file, *application, [&opener, file](bool opened) {
        if (!opened) {
            opener.open(file);
        }
    });
}

void AppMenuFragments::appendFinderEntries(MenuModel& menu) {
    menu.add(ClosureMenuItem::action("Go to Folder\u2026", [this] { sendFinderShortcut(); }));
    menu.add(ClosureMenuItem::action("Connect to Server\u2026", [this] { sendFinderShortcut(); }));
    menu.addSeparator();
}

void AppMenuFragments::sendFinderShortcut() {
    const auto finders = services_.workspace.runningApplications(platform::fileManagerBundleIdentifier());
    if (finders.empty()) {
        return;
    }
    const auto finder = finders.front();
    services_.workspace.activate(finder, platform::kActivateIgnoringOtherApps);
    finderShortcut_ = services_.scheduler.after(kFinderShortcutDelay, [this, pid = finder.pid] {
        // A key down, then its key up; an event that cannot be made is not posted.
        for (const bool keyDown : {true, false}) {
            if (auto event = services_.windowServer.createKeyboardEvent(kLKey, keyDown)) {
                event->flags = platform::kCommandFlag;
                services_.windowServer.postKeyboardEvent(pid, *event);
            }
        }
    });
}

void AppMenuFragments::appendQuitItems(MenuModel& menu, const std::optional<std::string>& bundleID,
                                       std::function<void()> forceQuitOverride, std::function<void()> quit) {
    menu.add(ClosureMenuItem::action("Quit App", std::move(quit)));
    if (!bundleID || (services_.ownBundleID && *services_.ownBundleID == *bundleID)) {
        return;
    }
    auto& forceQuitItem = menu.add(ClosureMenuItem::action(
        "Force Quit", [this, bundleID = *bundleID, forceQuitOverride = std::move(forceQuitOverride)] {
            forceQuit(bundleID, forceQuitOverride);
        }));
    forceQuitItem.keyEquivalentModifierMask = kMenuModifierOption;
    forceQuitItem.isAlternate = true;
}

void AppMenuFragments::forceQuit(const std::string& bundleID, const std::function<void()>& override) {
    if (override) {
        override();
        return;
    }
    const auto apps = services_.workspace.runningApplications(bundleID);
    if (!apps.empty()) {
        services_.workspace.forceTerminate(apps.front());
    }
}

} // namespace wrenfold
