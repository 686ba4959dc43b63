#include "chips/WindowMenuEntry.h"

#include "chips/ClosureMenuItem.h"
#include "model/ChipLabelText.h"
#include "model/UnicodeText.h"

#include <algorithm>
#include <map>

namespace wrenfold {

std::vector<WindowMenuEntry> windowMenuEntries(const VuzeSnapshot::Windows& windows,
                                               const std::vector<WindowID>& orderedWindowIDs,
                                               const std::string& bundleID,
                                               const std::string& fallbackTitle) {
    std::vector<std::string> groupOrder;
    std::map<std::string, std::vector<const WindowRecord*>> groups;
    for (const auto& id : orderedWindowIDs) {
        const auto found = windows.find(id);
        if (found == windows.end()) {
            continue;
        }
        const auto& record = found->second;
        if (record.bundleIdentifier != bundleID || record.groupID.starts_with(WindowID::fallbackPrefix) ||
            record.status == WindowStatus::closedPending || record.status == WindowStatus::disappeared) {
            continue;
        }
        auto& group = groups[record.groupID];
        if (group.empty()) {
            groupOrder.push_back(record.groupID);
        }
        group.push_back(&record);
    }
    std::vector<WindowMenuEntry> entries;
    entries.reserve(groupOrder.size());
    for (const auto& groupID : groupOrder) {
        entries.push_back(windowMenuEntry(groups[groupID], fallbackTitle));
    }
    return entries;
}

WindowMenuEntry windowMenuEntry(const std::vector<const WindowRecord*>& group,
                                const std::string& fallbackTitle) {
    const auto withStatus = [&](auto predicate) { return std::ranges::find_if(group, predicate); };
    auto representative = withStatus([](const WindowRecord* r) { return r->status == WindowStatus::active; });
    if (representative == group.end()) {
        representative = withStatus([](const WindowRecord* r) {
            return r->status != WindowStatus::minimized && r->status != WindowStatus::hidden;
        });
    }
    const WindowRecord& chosen = representative == group.end() ? *group.front() : **representative;
    auto marker = WindowMenuEntry::Marker::none;
    if (chosen.status == WindowStatus::active) {
        marker = WindowMenuEntry::Marker::front;
    } else if (std::ranges::all_of(
                   group, [](const WindowRecord* r) { return r->status == WindowStatus::minimized; })) {
        marker = WindowMenuEntry::Marker::minimized;
    }
    const auto trimmed = unicodetext::toUtf8(unicodetext::trimmed(unicodetext::fromUtf8(chosen.title)));
    const auto title = trimmed.empty() ? fallbackTitle : trimmed;
    return WindowMenuEntry{chosen.id.rawValue, chipAppDisplayName(title, fallbackTitle), marker};
}

void appendWindowList(MenuModel& menu, const std::vector<WindowMenuEntry>& entries,
                      const std::function<void(const std::string&)>& onSelect, bool hasDiamondSymbol) {
    if (entries.empty()) {
        return;
    }
    for (const auto& entry : entries) {
        auto& item = menu.add(
            ClosureMenuItem::action(entry.title, [onSelect, id = entry.actionWindowID] { onSelect(id); }));
        item.isVerbatim = true;
        switch (entry.marker) {
        case WindowMenuEntry::Marker::none:
            break;
        case WindowMenuEntry::Marker::front:
            item.isOn = true;
            break;
        case WindowMenuEntry::Marker::minimized:
            if (hasDiamondSymbol) {
                item.isOn = true;
                item.onStateImage = "diamond";
                item.accessibilityDescription = "Minimized";
            } else {
                item.title = "\u25C7 " + entry.title;
            }
            break;
        }
    }
    menu.addSeparator();
}

} // namespace wrenfold
