#include "stores/MessagingMainWindowDecision.h"

#include "model/AppNameRegistry.h"

namespace wrenfold::MessagingMainWindowDecision {

const std::map<std::string, std::set<std::string>>& auxiliaryTitlesByBundleID() {
    static const std::map<std::string, std::set<std::string>> titles{{"com.tencent.xinWeChat", {"笔记"}}};
    return titles;
}

std::optional<std::string> mainWindowID(const std::string& bundleID, const std::vector<WindowFact>& windows,
                                        AppNameRegistry& names) {
    const WindowFact* best = nullptr;
    for (const auto& window : windows) {
        if (!names.isKnownName(window.title, bundleID))
            continue;
        const bool replaces =
            !best || (best->isMinimized != window.isMinimized ? best->isMinimized : window.area > best->area);
        if (replaces)
            best = &window;
    }
    if (best)
        return best->id;

    const auto entry = auxiliaryTitlesByBundleID().find(bundleID);
    const WindowFact* only = nullptr;
    for (const auto& window : windows) {
        if (entry != auxiliaryTitlesByBundleID().end() &&
            entry->second.contains(AppNameRegistry::normalizedName(window.title))) {
            continue;
        }
        if (only)
            return std::nullopt;
        only = &window;
    }
    return only ? std::optional(only->id) : std::nullopt;
}

} // namespace wrenfold::MessagingMainWindowDecision
