#include "fullscreen/SpaceLayouts.h"

#include <algorithm>
#include <string>

namespace wrenfold::spacelayouts {

using platform::PropertyArray;
using platform::PropertyDictionary;
namespace keys = platform::spacekeys;

namespace {

const PropertyDictionary* dictionaryAt(const PropertyDictionary& dictionary, std::string_view key) {
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : it->second.getIf<PropertyDictionary>();
}

// A list whose every element is a dictionary; none otherwise.
std::optional<std::vector<const PropertyDictionary*>> dictionaries(const PropertyArray& list) {
    std::vector<const PropertyDictionary*> out;
    for (const auto& value : list) {
        const auto* dictionary = value.getIf<PropertyDictionary>();
        if (!dictionary)
            return std::nullopt;
        out.push_back(dictionary);
    }
    return out;
}

} // namespace

std::optional<SpaceLayoutSnapshot> spaceLayout(platform::Displays& displays, std::string_view displayUUID) {
    if (!displays.hasSpaceFunction(platform::SpaceFunction::copyManagedDisplaySpaces) ||
        !displays.hasSpaceFunction(platform::SpaceFunction::mainConnectionID))
        return std::nullopt;
    const auto answer = displays.copyManagedDisplaySpaces();
    if (!answer)
        return std::nullopt;
    const auto list = dictionaries(*answer);
    if (!list)
        return std::nullopt;
    for (const auto* display : *list) {
        const auto identifier = display->find(keys::kDisplayIdentifier);
        if (identifier == display->end() || !identifier->second.getIf<std::string>() ||
            *identifier->second.getIf<std::string>() != displayUUID)
            continue;
        const auto spacesValue = display->find(keys::kSpaces);
        const auto* spaces =
            spacesValue == display->end() ? nullptr : spacesValue->second.getIf<PropertyArray>();
        const auto spaceList = spaces ? dictionaries(*spaces) : std::nullopt;
        const auto* current = dictionaryAt(*display, keys::kCurrentSpace);
        const auto currentID = current ? keys::spaceID(*current) : std::nullopt;
        if (!spaceList || !currentID)
            continue;
        SpaceLayoutSnapshot layout;
        layout.currentSpaceID = *currentID;
        for (const auto* space : *spaceList) {
            const auto id = keys::spaceID(*space);
            if (!id)
                continue;
            layout.orderedSpaceIDs.push_back(*id);
            if (const auto type = space->find(keys::kType); type != space->end())
                if (const auto* value = type->second.getIf<std::int64_t>();
                    value && *value == keys::kTypeFullscreen)
                    layout.fullscreenSpaceIDs.insert(*id);
        }
        if (layout.orderedSpaceIDs.empty())
            return std::nullopt;
        return layout;
    }
    return std::nullopt;
}

std::vector<std::int64_t> expectedSpaceIDs(const SpaceLayoutSnapshot& layout) {
    std::vector<std::int64_t> ids;
    std::ranges::copy_if(layout.orderedSpaceIDs, std::back_inserter(ids),
                         [&](std::int64_t id) { return !layout.fullscreenSpaceIDs.contains(id); });
    return ids;
}

std::optional<std::vector<std::int64_t>> spacesOfWindow(platform::Displays& displays, int mask,
                                                        platform::WindowNumber window) {
    if (!displays.hasSpaceFunction(platform::SpaceFunction::copySpacesForWindows))
        return std::nullopt;
    const auto answer = displays.copySpacesForWindows(mask, {window});
    if (!answer)
        return std::nullopt;
    std::vector<std::int64_t> ids;
    for (const auto& value : *answer)
        if (const auto* id = value.getIf<std::int64_t>())
            ids.push_back(*id);
    return ids;
}

} // namespace wrenfold::spacelayouts
