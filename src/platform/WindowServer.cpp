#include "platform/WindowServer.h"

namespace wrenfold::platform::windowlist {

PropertyDictionary boundsDictionary(const Rect& bounds) {
    return PropertyDictionary{{"X", bounds.origin.x},
                              {"Y", bounds.origin.y},
                              {"Width", bounds.size.width},
                              {"Height", bounds.size.height}};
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

} // namespace wrenfold::platform::windowlist
