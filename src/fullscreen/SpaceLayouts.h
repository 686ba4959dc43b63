#pragma once

#include "fullscreen/FullscreenIntentRecords.h"
#include "platform/Displays.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace wrenfold {

// Reading Spaces from the window server's private answers. Every unexpected shape passes a display over or
// skips a Space; nothing here fails as a whole.
namespace spacelayouts {

// The Spaces of the display with this UUID; none without the function, the display or any Space.
std::optional<SpaceLayoutSnapshot> spaceLayout(platform::Displays& displays, std::string_view displayUUID);

// The display's ordinary Spaces, in order: those a panel on every Space must be on.
std::vector<std::int64_t> expectedSpaceIDs(const SpaceLayoutSnapshot& layout);

// The Space identifiers of the window (copySpacesForWindows with `mask`); none when the function is missing
// or its answer is not a list.
std::optional<std::vector<std::int64_t>> spacesOfWindow(platform::Displays& displays, int mask,
                                                        platform::WindowNumber window);

} // namespace spacelayouts

} // namespace wrenfold
