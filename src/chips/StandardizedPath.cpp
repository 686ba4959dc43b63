#include "chips/StandardizedPath.h"

#include <vector>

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

} // namespace wrenfold
