#include "strip/StripFrameOrder.h"

#include <algorithm>
#include <numeric>
#include <ranges>

namespace wrenfold {

namespace {

// More slots than this coming at once (a strip filled anew) are sorted with the rest.
constexpr std::size_t kPlacedOneByOne = 64;

} // namespace

void StripFrameOrder::sortAll(std::span<const Frame> frames) {
    sorted_.resize(frames.size());
    std::iota(sorted_.begin(), sorted_.end(), std::uint32_t{0});
    std::ranges::stable_sort(sorted_, {},
                             [&](std::uint32_t i) -> const platform::SharedText& { return frames[i].first; });
}

const std::vector<std::uint32_t>& StripFrameOrder::update(std::span<const Frame> frames) {
    const std::size_t before = ids_.size();
    const std::size_t after = frames.size();
    const std::size_t most = std::min(before, after);
    std::size_t head = 0;
    while (head < most && ids_[head] == frames[head].first) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < most - head && ids_[before - 1 - tail] == frames[after - 1 - tail].first) {
        ++tail;
    }
    const std::size_t removed = before - head - tail;
    const std::size_t added = after - head - tail;
    if (removed == 0 && added == 0 && sorted_.size() == after) {
        return sorted_;
    }
    ids_.resize(after);
    for (std::size_t i = head; i < after; ++i) {
        ids_[i] = frames[i].first;
    }
    if (added > kPlacedOneByOne || sorted_.size() != before) {
        sortAll(frames);
        return sorted_;
    }
    // The slots that stayed, in their order: those after the run moved by its change of length.
    const auto firstAfterRun = static_cast<std::uint32_t>(head + removed);
    const auto shift = static_cast<std::int64_t>(added) - static_cast<std::int64_t>(removed);
    std::erase_if(sorted_, [&](std::uint32_t i) { return i >= head && i < firstAfterRun; });
    for (std::uint32_t& i : sorted_) {
        if (i >= firstAfterRun) {
            i = static_cast<std::uint32_t>(i + shift);
        }
    }
    // Each slot of the run goes after every slot with a smaller id, or the same id and a smaller index.
    const auto sortsBefore = [&](std::uint32_t a, std::uint32_t b) {
        const auto order = frames[a].first <=> frames[b].first;
        return order < 0 || (order == 0 && a < b);
    };
    for (std::size_t i = head; i < head + added; ++i) {
        const auto slot = static_cast<std::uint32_t>(i);
        sorted_.insert(std::ranges::upper_bound(sorted_, slot, sortsBefore), slot);
    }
    return sorted_;
}

} // namespace wrenfold
