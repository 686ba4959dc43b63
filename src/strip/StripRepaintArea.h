#pragma once

#include "platform/Geometry.h"
#include "strip/StripChip.h"
#include "strip/StripRowLayout.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace wrenfold {

// The spans of the row a build changed, when only its chips did: one snapshot that retitled a window
// repaints that chip rather than the whole bar. A chip that came, went, moved or draws otherwise
// (`redrawn`, told by the chips' build for each of `after`) marks its slot before and after, widened by
// what a chip may draw beside its slot. Spans run the bar's whole height; chips that stay as they were mark
// nothing. Pure.
std::vector<platform::Rect>
changedChipSpans(const std::vector<StripChip>& before,
                 const std::unordered_map<std::string_view, platform::Rect>& framesBefore,
                 const std::vector<StripChip>& after, const std::vector<bool>& redrawn,
                 const StripRowLayout& layout);

} // namespace wrenfold
