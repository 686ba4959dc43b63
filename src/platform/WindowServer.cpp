#include "platform/WindowServer.h"

namespace wrenfold::platform::windowlist {

PropertyDictionary boundsDictionary(const Rect& bounds) {
    // Made in place in the keys' order: one is made for every window of every capture.
    PropertyDictionary dictionary;
    dictionary.emplace_hint(dictionary.end(), "Height", bounds.size.height);
    dictionary.emplace_hint(dictionary.end(), "Width", bounds.size.width);
    dictionary.emplace_hint(dictionary.end(), "X", bounds.origin.x);
    dictionary.emplace_hint(dictionary.end(), "Y", bounds.origin.y);
    return dictionary;
}

std::optional<Rect> rectFromDictionary(const PropertyDictionary& dictionary) {
    const auto number = [&dictionary](std::string_view key) -> std::optional<double> {
        const auto it = dictionary.find(key);
        if (it == dictionary.end())
            return std::nullopt;
        if (const auto* d = it->second.getIf<double>())
            return *d;
        if (const auto* i = it->second.getIf<std::int64_t>())
            return static_cast<double>(*i);
        return std::nullopt;
    };
    const auto x = number("X");
    const auto y = number("Y");
    const auto width = number("Width");
    const auto height = number("Height");
    if (!x || !y || !width || !height)
        return std::nullopt;
    return Rect(*x, *y, *width, *height);
}

std::vector<std::size_t> select(const std::vector<ListedWindow>& ordered, std::uint32_t options,
                                WindowNumber relativeTo) {
    const bool onScreenOnly = options & optionOnScreenOnly;
    const bool above = options & optionOnScreenAboveWindow;
    const bool below = options & optionOnScreenBelowWindow;
    const bool including = options & optionIncludingWindow;
    const bool excludeDesktop = options & optionExcludeDesktopElements;
    const bool relative = (above || below) && relativeTo != 0;
    const bool onlyTheWindow = including && !above && !below && !onScreenOnly;

    std::optional<std::size_t> target;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (ordered[i].number == relativeTo && ordered[i].onScreen)
            target = i;
    }
    if (relative && !target)
        return {};

    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const auto& window = ordered[i];
        if (excludeDesktop && window.layer < 0)
            continue;
        const bool isTarget = relativeTo != 0 && window.number == relativeTo;
        bool wanted = false;
        if (onlyTheWindow) {
            wanted = isTarget;
        } else if (relative) {
            wanted = (isTarget && including) ||
                     (window.onScreen && ((above && i < *target) || (below && i > *target)));
        } else {
            wanted = !(onScreenOnly || above || below) || window.onScreen;
        }
        if (wanted)
            selected.push_back(i);
    }
    return selected;
}

} // namespace wrenfold::platform::windowlist

namespace wrenfold::platform {

WindowInfo WindowListEntry::info() const {
    // Each value is made in its node, in the keys' order at the end.
    WindowInfo info;
    const auto add = [&info](std::string_view key, PropertyValue value) {
        info.emplace_hint(info.end(), key, std::move(value));
    };
    add(windowlist::kAlpha, alpha);
    add(windowlist::kBounds, windowlist::boundsDictionary(bounds));
    if (isOnscreen)
        add(windowlist::kIsOnscreen, true);
    add(windowlist::kLayer, layer);
    if (name)
        add(windowlist::kName, *name);
    add(windowlist::kNumber, static_cast<std::int64_t>(number));
    if (ownerName)
        add(windowlist::kOwnerName, *ownerName);
    if (ownerPID)
        add(windowlist::kOwnerPID, static_cast<std::int64_t>(*ownerPID));
    return info;
}

std::optional<std::vector<WindowInfo>> WindowServer::copyWindowInfo(std::uint32_t options,
                                                                    WindowNumber relativeToWindow) {
    const auto entries = copyWindowList(options, relativeToWindow);
    if (!entries)
        return std::nullopt;
    std::vector<WindowInfo> infos;
    infos.reserve(entries->size());
    for (const auto& entry : *entries)
        infos.push_back(entry.info());
    return infos;
}

} // namespace wrenfold::platform
