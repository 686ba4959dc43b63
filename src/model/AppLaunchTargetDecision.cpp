#include "model/AppLaunchTargetDecision.h"

#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <system_error>

namespace wrenfold::AppLaunchTargetDecision {

namespace {

std::string lowercasedAscii(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isTrueValue(const platform::PropertyValue& value) {
    if (const auto* flag = value.getIf<bool>())
        return *flag;
    if (const auto* number = value.getIf<std::int64_t>())
        return *number != 0;
    if (const auto* number = value.getIf<double>())
        return *number != 0;
    if (const auto* text = value.getIf<std::string>()) {
        const std::string lowered = lowercasedAscii(*text);
        return lowered == "1" || lowered == "true" || lowered == "yes";
    }
    return false;
}

bool isUsable(const Candidate& candidate) {
    return !candidate.isNested && !candidate.declaresNoWindow;
}

} // namespace

std::filesystem::path resolvedLocation(const std::filesystem::path& url) {
    std::filesystem::path standardized = url.lexically_normal();
    // Unreadable parts compare as written.
    std::filesystem::path resolved = platform::resolveSymbolicLinks(standardized).lexically_normal();
    // A directory written with a trailing separator is the same location.
    if (!resolved.has_filename() && resolved.has_relative_path())
        resolved = resolved.parent_path();
    return resolved;
}

bool isNestedBundle(const std::filesystem::path& url) {
    const std::filesystem::path container = resolvedLocation(url).parent_path();
    return std::ranges::any_of(container, [](const std::filesystem::path& component) {
        return lowercasedAscii(component.extension().string()) == ".app";
    });
}

bool declaresNoWindow(const platform::PropertyDictionary* infoDictionary) {
    if (!infoDictionary)
        return false;
    for (const char* key : {"LSUIElement", "LSBackgroundOnly"}) {
        const auto it = infoDictionary->find(key);
        if (it != infoDictionary->end() && isTrueValue(it->second))
            return true;
    }
    return false;
}

Candidate makeCandidate(const std::filesystem::path& url,
                        const platform::PropertyDictionary* infoDictionary) {
    return {url, isNestedBundle(url), declaresNoWindow(infoDictionary)};
}

std::optional<Candidate> choose(const std::vector<Candidate>& candidates,
                                const std::optional<Candidate>& preferred) {
    if (preferred && isUsable(*preferred))
        return preferred;

    std::vector<Candidate> ordered;
    std::set<std::filesystem::path> seen;
    auto add = [&](const Candidate& candidate) {
        if (seen.insert(resolvedLocation(candidate.url)).second)
            ordered.push_back(candidate);
    };
    std::ranges::for_each(candidates, add);
    if (preferred)
        add(*preferred);
    if (ordered.empty())
        return std::nullopt;

    if (const auto usable = std::ranges::find_if(ordered, isUsable); usable != ordered.end())
        return *usable;
    return preferred ? preferred : std::optional<Candidate>(ordered.front());
}

} // namespace wrenfold::AppLaunchTargetDecision
