#include "platform/Displays.h"

namespace wrenfold::platform::spacekeys {

PropertyDictionary spaceDictionary(SpaceID space, bool fullscreen) {
    const auto id = static_cast<std::int64_t>(space);
    return PropertyDictionary{{std::string(kManagedSpaceID), id},
                              {std::string(kId64), id},
                              {std::string(kType), fullscreen ? kTypeFullscreen : kTypeUser}};
}

std::optional<std::int64_t> spaceID(const PropertyDictionary& space) {
    for (const auto key : {kManagedSpaceID, kId64})
        if (const auto it = space.find(key); it != space.end())
            if (const auto* id = it->second.getIf<std::int64_t>())
                return *id;
    return std::nullopt;
}

} // namespace wrenfold::platform::spacekeys

namespace wrenfold::platform {

std::string displayIdentity(const DisplayFacts& facts) {
    return facts.connector.empty() ? std::string("screen") : facts.connector;
}

std::string displayShownName(const DisplayFacts& facts) {
    return facts.model.empty() ? displayIdentity(facts) : facts.model;
}

} // namespace wrenfold::platform
