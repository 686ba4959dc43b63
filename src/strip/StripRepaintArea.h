#pragma once

#include "model/StringKeyed.h"
#include "platform/Geometry.h"
#include "strip/StripChip.h"
#include "strip/StripFramesBefore.h"
#include "strip/StripRowLayout.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace wrenfold {

// The spans of the row a build changed, when only its chips did: one snapshot that retitled a window
// repaints that chip rather than the whole bar. A chip that came, went, moved or draws otherwise
// (`redrawn`, told by the chips' build for each of `after`) marks its slot before and after, widened by
// what a chip may draw beside its slot. Spans run the bar's whole height; chips that stay as they were mark
// nothing. Pure.
std::vector<platform::Rect> changedChipSpans(const std::vector<StripChip>& before,
                                             StripFramesBefore& framesBefore,
                                             const std::vector<StripChip>& after,
                                             const std::vector<bool>& redrawn, const StripRowLayout& layout);

// What a chip drawing within `reach` marks: the bar's whole height across its reach, with the few points its
// badge and antialiased rims may reach further.
platform::Rect chipSpan(const platform::Rect& reach, double height);
// What a chip resting in its slot marks: hover growth and press keep it within a tenth of its width of it.
platform::Rect restingChipSpan(const platform::Rect& slot, double height);

// The spans within a bar `barWidth` wide, overlapping ones joined, left to right; none when all lie out of
// view. Pure.
std::vector<platform::Rect> visibleSpans(std::vector<platform::Rect> spans, double barWidth);

// Where an animation frame last asked to draw each moving chip. A chip is drawn wherever it was when the
// row was painted, between two frames' requests, so each frame asks for the chip's span now joined with the
// one before; and a chip that stopped moving asks once more for where it last was.
class MovingChipSpans {
public:
    // A frame begins.
    void beginFrame() { ++frame_; }
    // A moving chip's span now, joined with its last, into `spans`.
    void chip(std::string_view id, const platform::Rect& span, std::vector<platform::Rect>& spans);
    // The frame ends: the last spans of the chips this frame did not name go into `spans`, and are forgotten.
    void endFrame(std::vector<platform::Rect>& spans);
    // The row is at rest and drawn as it stands: nothing to remember.
    void clear() { last_.clear(); }

private:
    struct Last {
        platform::Rect span;
        std::uint64_t frame = 0;
    };
    StringKeyedMap<Last> last_;
    std::uint64_t frame_ = 0;
};

} // namespace wrenfold
