#include "panels/TaskbarScreenMenuPresentation.h"

#include <map>
#include <set>

namespace wrenfold {
namespace {

using Mode = TaskbarScreenPlacement::Mode;
using Selection = TaskbarScreenMenuPresentation::Selection;

constexpr std::string_view kScreenPrefix = "screen:";

std::string pinnedTitle(const std::string& name) {
    return "Pinned to " + name;
}

} // namespace

std::string Selection::identifier() const {
    switch (kind) {
    case Kind::screen:
        return std::string(kScreenPrefix) + uuid;
    case Kind::followMouse:
        return "followMouse";
    case Kind::allScreens:
        return "allScreens";
    case Kind::allScreensPerDisplay:
        return "allScreensPerDisplay";
    }
    return {};
}

std::optional<Selection> Selection::fromIdentifier(std::string_view identifier) {
    if (identifier == "followMouse")
        return Selection{Kind::followMouse, {}};
    if (identifier == "allScreens")
        return Selection{Kind::allScreens, {}};
    if (identifier == "allScreensPerDisplay")
        return Selection{Kind::allScreensPerDisplay, {}};
    if (identifier.starts_with(kScreenPrefix) && identifier.size() > kScreenPrefix.size())
        return screen(std::string(identifier.substr(kScreenPrefix.size())));
    return std::nullopt;
}

TaskbarScreenMenuPresentation
TaskbarScreenMenuPresentation::make(const TaskbarScreenPlacement& placement,
                                    const std::vector<ConnectedScreen>& screens) {
    TaskbarScreenMenuPresentation presentation;
    const bool pinned = placement.mode == Mode::pinned;
    presentation.isHidden = screens.size() < 2 && !pinned && placement.mode == Mode::followMouse;

    auto& rows = presentation.rows;
    rows.emplace_back(Header{"Single-display mode"});
    rows.emplace_back(Item{Selection{Selection::Kind::followMouse, {}}, "Follows the pointer",
                           "Hover a screen's bottom edge to switch", placement.mode == Mode::followMouse});
    bool pinnedIsConnected = false;
    for (const auto& screen : screens) {
        const bool checked = pinned && placement.pinnedSelection.uuid == screen.uuid;
        pinnedIsConnected = pinnedIsConnected || checked;
        rows.emplace_back(
            Item{Selection::screen(screen.uuid), pinnedTitle(screen.name), std::nullopt, checked});
    }
    if (pinned && !pinnedIsConnected) {
        rows.emplace_back(Item{Selection::screen(placement.pinnedSelection.uuid),
                               pinnedTitle(placement.pinnedSelection.name + " (disconnected)"), std::nullopt,
                               true});
    }
    rows.emplace_back(Separator{});
    rows.emplace_back(Header{"Multi-display mode"});
    rows.emplace_back(Item{Selection{Selection::Kind::allScreens, {}}, "Mirrored bars", std::nullopt,
                           placement.mode == Mode::allScreens});
    rows.emplace_back(Item{Selection{Selection::Kind::allScreensPerDisplay, {}}, "Separate bar per display",
                           std::nullopt, placement.mode == Mode::allScreensPerDisplay});
    return presentation;
}

std::vector<std::string> disambiguatedDisplayNames(const std::vector<std::string>& names) {
    // Every name a display carries is reserved, so a suffixed name never equals another display's own name
    // (two displays named "N" beside one named "N (2)" give "N", "N (3)" and "N (2)").
    std::set<std::string> taken(names.begin(), names.end());
    std::map<std::string, int> seen;
    std::vector<std::string> result;
    result.reserve(names.size());
    for (const auto& name : names) {
        const int k = ++seen[name];
        if (k == 1) {
            result.push_back(name);
            continue;
        }
        std::string candidate;
        for (int suffix = k; taken.contains(candidate = name + " (" + std::to_string(suffix) + ")");
             ++suffix) {
        }
        taken.insert(candidate);
        result.push_back(std::move(candidate));
    }
    return result;
}

std::optional<ResolvedScreenIndex>
resolveScreenIndex(const std::string& displayUUID, const std::vector<std::optional<std::string>>& screenUUIDs,
                   std::optional<std::size_t> mainScreenIndex) {
    if (screenUUIDs.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < screenUUIDs.size(); ++i)
        if (screenUUIDs[i] == displayUUID)
            return ResolvedScreenIndex{i, true};
    if (mainScreenIndex && *mainScreenIndex < screenUUIDs.size())
        return ResolvedScreenIndex{*mainScreenIndex, false};
    return ResolvedScreenIndex{0, false};
}

} // namespace wrenfold
