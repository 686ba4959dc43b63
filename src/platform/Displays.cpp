#include "platform/Displays.h"

namespace wrenfold::platform::spacekeys {

PropertyDictionary spaceDictionary(SpaceID space, bool fullscreen) {
    const auto id = static_cast<std::int64_t>(space);
    return PropertyDictionary{{std::string(kManagedSpaceID), id},
                              {std::string(kId64), id},
                              {std::string(kType), fullscreen ? kTypeFullscreen : kTypeUser}};
}

} // namespace wrenfold::platform::spacekeys
