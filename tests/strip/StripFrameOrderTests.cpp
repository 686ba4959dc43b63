#include "strip/StripFrameOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace wrenfold {
namespace {

using Frames = std::vector<StripFrameOrder::Frame>;

// The order a stable sort of all the frames gives.
std::vector<std::uint32_t> sortedAfresh(const Frames& frames) {
    std::vector<std::uint32_t> order(frames.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::ranges::stable_sort(order, {}, [&](std::uint32_t i) { return frames[i].first.view(); });
    return order;
}

StripFrameOrder::Frame frame(const std::string& id) {
    return {platform::SharedText(id), platform::Rect()};
}

// Whatever came, went or moved since the last layout, the kept order is the one a sort of all gives, equal
// ids included.
TEST(StripFrameOrderTest, KeptOrderEqualsAFreshSortAfterEveryChange) {
    Frames frames;
    for (int i = 0; i < 100; ++i) {
        frames.push_back(frame("cgw-" + std::to_string((i * 37) % 100)));
    }
    frames.push_back(frame("divider"));
    frames.push_back(frame("cgw-5"));
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"the first layout", [] {}},
        {"nothing changed", [] {}},
        {"a chip came last", [&] { frames.push_back(frame("cgw-500")); }},
        {"a chip came in the middle", [&] { frames.insert(frames.begin() + 40, frame("cgw-41x")); }},
        {"a chip came first", [&] { frames.insert(frames.begin(), frame("app-a")); }},
        {"a chip with an id shown already came", [&] { frames.insert(frames.begin() + 60, frame("cgw-5")); }},
        {"a chip in the middle went", [&] { frames.erase(frames.begin() + 30); }},
        {"the first chip went", [&] { frames.erase(frames.begin()); }},
        {"the last chip went", [&] { frames.pop_back(); }},
        {"a chip took another's place", [&] { frames[10] = frame("zz"); }},
        {"two chips swapped", [&] { std::swap(frames[20], frames[70]); }},
        {"many chips came at once",
         [&] {
             Frames more;
             for (int i = 0; i < 80; ++i) {
                 more.push_back(frame("new-" + std::to_string(i % 50)));
             }
             frames.insert(frames.begin() + 50, more.begin(), more.end());
         }},
        {"many chips went at once", [&] { frames.erase(frames.begin() + 20, frames.begin() + 120); }},
        {"all went", [&] { frames.clear(); }},
        {"one came to an empty strip", [&] { frames.push_back(frame("cgw-1")); }},
    };
    StripFrameOrder order;
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(order.update(frames), sortedAfresh(frames)) << step.name;
        EXPECT_EQ(order.sorted(), sortedAfresh(frames)) << step.name;
    }
}

} // namespace
} // namespace wrenfold
