#include "platform/LauncherBadges.h"

namespace wrenfold::platform {

std::optional<std::string> launcherBadgeText(const LauncherEntryState& state) {
    if (state.countVisible && state.count > 0)
        return std::to_string(state.count);
    if (state.urgent)
        return std::string("\u2022");
    return std::nullopt;
}

std::optional<std::string> launcherEntryApplicationId(std::string_view uri) {
    constexpr std::string_view scheme = "application://";
    constexpr std::string_view suffix = ".desktop";
    if (!uri.starts_with(scheme) || !uri.ends_with(suffix))
        return std::nullopt;
    uri.remove_prefix(scheme.size());
    uri.remove_suffix(suffix.size());
    if (uri.empty() || uri.find('/') != std::string_view::npos)
        return std::nullopt;
    return std::string(uri);
}

} // namespace wrenfold::platform
