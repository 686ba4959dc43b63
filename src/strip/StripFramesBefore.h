#pragma once

#include "platform/Geometry.h"
#include "strip/StripChip.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wrenfold {

// Where the chips shown until a build stood, found by id. When the build kept every chip in its place (a
// retitle, a focus move) each is found at its place, and no table of thousands of ids is made; otherwise a
// table is made at the first search. A build's chips have ids of their own; the chips before must outlive
// it.
class StripFramesBefore {
public:
    // `frames` are the slots of `chips` in order; `samePlaces` tells that the chips now have the same ids in
    // the same order (sameChipIDs).
    StripFramesBefore(const std::vector<StripChip>& chips, std::vector<platform::Rect> frames,
                      bool samePlaces);

    // Whether the chips now stand where the ones before did, id for id: none came, went or moved.
    bool samePlaces() const { return samePlaces_; }
    // Where the chip of that id stood, given its place among the chips now; none for a chip that came.
    const platform::Rect* find(std::size_t place, std::string_view id);
    // Where a chip no longer shown stood.
    const platform::Rect* findGone(std::string_view id);

private:
    const std::vector<StripChip>& chips_;
    std::vector<platform::Rect> frames_;
    bool samePlaces_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

} // namespace wrenfold
