#include "model/FinderTrashWindows.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include <map>
#include <vector>

namespace wrenfold {

namespace {

std::set<std::string>& knownTrashNames() {
    static std::set<std::string> names{"Trash",     "废纸篓",      "Trash Can",
                                       "trash:///", "Rubbish Bin", "Wastebasket"};
    return names;
}

} // namespace

const std::set<std::string>& trashDisplayNames() {
    return knownTrashNames();
}

void addTrashDisplayNames(const std::set<std::string>& names) {
    knownTrashNames().insert(names.begin(), names.end());
}

std::set<WindowID> finderTrashWindowIDs(const VuzeSnapshot::Windows& windows,
                                        const std::set<std::string>& trashNames) {
    std::map<std::string, std::vector<const WindowRecord*>> groups;
    for (const auto& [id, record] : windows) {
        if (platform::isFileManager(record.bundleIdentifier) && !record.groupID.starts_with("app-")) {
            groups[record.groupID].push_back(&record);
        }
    }
    std::set<WindowID> matches;
    for (const auto& [groupID, records] : groups) {
        if (records.size() == 1 && trashNames.contains(records.front()->title)) {
            matches.insert(records.front()->id);
        }
    }
    return matches.size() < groups.size() ? matches : std::set<WindowID>{};
}

VuzeSnapshot removingWindows(const VuzeSnapshot& snapshot, const std::set<WindowID>& windowIDs) {
    if (windowIDs.empty()) {
        return snapshot;
    }
    VuzeSnapshot result;
    for (const auto& [id, record] : snapshot.windows) {
        if (!windowIDs.contains(id)) {
            result.windows.emplace(id, record);
        }
    }
    for (const WindowID& id : snapshot.orderedWindowIDs) {
        if (!windowIDs.contains(id)) {
            result.orderedWindowIDs.push_back(id);
        }
    }
    return result;
}

} // namespace wrenfold
