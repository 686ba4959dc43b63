#include "fullscreen/OverlaySpaceHost.h"

#include "fullscreen/SpaceLayouts.h"

#include <algorithm>

namespace wrenfold {

using platform::SpaceFunction;

bool OverlaySpaceHost::isAvailable(const platform::Displays& displays) {
    return std::ranges::all_of(
        std::initializer_list<SpaceFunction>{
            SpaceFunction::mainConnectionID, SpaceFunction::spaceCreate, SpaceFunction::spaceDestroy,
            SpaceFunction::spaceSetAbsoluteLevel, SpaceFunction::showSpaces, SpaceFunction::hideSpaces,
            SpaceFunction::spaceAddWindowsAndRemoveFromSpaces, SpaceFunction::copySpacesForWindows},
        [&](SpaceFunction f) { return displays.hasSpaceFunction(f); });
}

bool OverlaySpaceHost::holds(platform::WindowNumber window) {
    if (!spaceID_ || window < 1)
        return false;
    const auto spaces = spacelayouts::spacesOfWindow(displays_, kQueryMask, window);
    return spaces && std::ranges::find(*spaces, static_cast<std::int64_t>(*spaceID_)) != spaces->end();
}

bool OverlaySpaceHost::pin(const std::vector<platform::WindowNumber>& windowNumbers) {
    if (!isAvailable(displays_))
        return false;
    std::vector<platform::WindowNumber> valid;
    std::ranges::copy_if(windowNumbers, std::back_inserter(valid), [](auto n) { return n > 0; });
    if (valid.empty())
        return false;
    if (!spaceID_) {
        const auto space = displays_.spaceCreate(1, 0);
        if (space == 0)
            return false;
        displays_.spaceSetAbsoluteLevel(space, 0);
        displays_.showSpaces({space});
        spaceID_ = space;
    }
    std::vector<platform::WindowNumber> missing;
    std::ranges::copy_if(valid, std::back_inserter(missing), [this](auto n) { return !holds(n); });
    if (missing.empty())
        return true;
    displays_.spaceAddWindowsAndRemoveFromSpaces(*spaceID_, missing, kMoveMask);
    return std::ranges::all_of(missing, [this](auto n) { return holds(n); });
}

void OverlaySpaceHost::teardown() {
    if (!spaceID_ || !isAvailable(displays_))
        return;
    displays_.hideSpaces({*spaceID_});
    displays_.spaceDestroy(*spaceID_);
    spaceID_.reset();
}

} // namespace wrenfold
