#pragma once

#include "platform/Geometry.h"
#include "platform/SharedText.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace wrenfold {

// The order that sorts a layout's frames by slot id, as a stable sort does (of one id the earlier slot
// first), kept from one layout to the next. Frames whose ids differ from the last ones' by a run of slots
// that came or went in one place (a window opened or closed among thousands) keep the order of the others,
// and only the run's slots are placed among them, each by a search; any other change sorts them all again.
class StripFrameOrder {
public:
    using Frame = std::pair<platform::SharedText, platform::Rect>;

    // The order of `frames`, by index.
    const std::vector<std::uint32_t>& update(std::span<const Frame> frames);
    // The order of the frames of the last update.
    const std::vector<std::uint32_t>& sorted() const { return sorted_; }

private:
    void sortAll(std::span<const Frame> frames);

    std::vector<platform::SharedText> ids_;
    std::vector<std::uint32_t> sorted_;
};

} // namespace wrenfold
