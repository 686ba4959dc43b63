#include "platform/DesktopSettings.h"

#include <algorithm>

namespace wrenfold::platform {

std::optional<DesktopSettingValue> DesktopSettings::value(std::string_view name) const {
    const auto& all = values();
    if (auto found = all.find(name); found != all.end())
        return found->second;
    return std::nullopt;
}

std::optional<std::string> DesktopSettings::text(std::string_view name) const {
    const auto found = value(name);
    if (!found)
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*found))
        return *text;
    if (const auto* number = std::get_if<std::int32_t>(&*found))
        return std::to_string(*number);
    return std::nullopt;
}

std::optional<std::int32_t> DesktopSettings::integer(std::string_view name) const {
    const auto found = value(name);
    if (const auto* number = found ? std::get_if<std::int32_t>(&*found) : nullptr)
        return *number;
    return std::nullopt;
}

std::vector<std::string> changedSettingNames(const DesktopSettingValues& before,
                                             const DesktopSettingValues& after) {
    std::vector<std::string> names;
    for (const auto& [name, value] : before) {
        const auto now = after.find(name);
        if (now == after.end() || now->second != value)
            names.push_back(name);
    }
    for (const auto& [name, value] : after)
        if (!before.contains(name))
            names.push_back(name);
    std::ranges::sort(names);
    return names;
}

WorkspaceObservation
DesktopSettingsObservers::add(std::function<void(const std::vector<std::string>&)> handler) {
    const auto id = nextId_++;
    entries_.push_back(
        {id, std::make_shared<std::function<void(const std::vector<std::string>&)>>(std::move(handler))});
    return WorkspaceObservation([this, id, alive = std::weak_ptr<char>(alive_)] {
        if (alive.expired())
            return;
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    });
}

void DesktopSettingsObservers::notify(const std::vector<std::string>& names) {
    if (names.empty())
        return;
    // A copy: an observer may remove itself or another while it runs.
    const auto now = entries_;
    for (const auto& entry : now)
        if (std::ranges::any_of(entries_, [&](const Entry& kept) { return kept.id == entry.id; }))
            (*entry.handler)(names);
}

} // namespace wrenfold::platform
