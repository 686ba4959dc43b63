#include "chips/StandardizedPath.h"

#include "platform/SystemLog.h"

#include <unordered_set>

namespace wrenfold {

namespace {

std::string expandingTilde(std::string_view path, std::string_view home) {
    if (path == "~" || path.starts_with("~/")) {
        std::string expanded(home);
        expanded.append(path.substr(1));
        return expanded;
    }
    return std::string(path);
}

} // namespace

std::string standardizedPath(std::string_view path, std::string_view home) {
    if (path.empty()) {
        return {};
    }
    const auto expanded = expandingTilde(path, home);
    const bool absolute = expanded.starts_with('/');
    std::vector<std::string_view> components;
    std::string_view rest(expanded);
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto component = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (component.empty() || component == ".") {
            continue;
        }
        // Only an absolute path can be resolved upwards; a relative one keeps its "..".
        if (component == ".." && absolute) {
            if (!components.empty()) {
                components.pop_back();
            }
            continue;
        }
        components.push_back(component);
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) {
            result += '/';
        }
        result.append(components[i]);
    }
    return result.empty() && !absolute ? std::string(".") : result;
}

std::optional<std::string> standardizedLocalPath(std::string_view path, std::string_view home) {
    if (path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    auto standardized = standardizedPath(path, home);
    if (!standardized.starts_with('/')) {
        return std::nullopt;
    }
    return standardized;
}

std::vector<std::string> storedLocalPaths(const std::vector<std::string>& stored, std::string_view home,
                                          const platform::Logger& logger, std::string_view key) {
    std::vector<std::string> paths;
    std::unordered_set<std::string> seen;
    for (const auto& path : stored) {
        auto local = standardizedLocalPath(path, home);
        if (!local) {
            logger.error("ignoring stored path {} under {}: not a local path",
                         {platform::priv(path), platform::pub(std::string(key))});
        } else if (!seen.insert(*local).second) {
            logger.error("ignoring stored path {} under {}: listed before",
                         {platform::priv(path), platform::pub(std::string(key))});
        } else {
            paths.push_back(std::move(*local));
        }
    }
    return paths;
}

} // namespace wrenfold
