#include "drawer/DrawerCapsulePaging.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wrenfold {
namespace {

constexpr int kPerPage = kDrawerCapsuleItemsPerPage;

constexpr std::array<DrawerCapsuleSlot, 10> kSlots{{
    {-10.5, -10.5, 21},
    {10.5, -10.5, 21},
    {-10.5, 10.5, 21},
    {6.25, 6.25, 8.5},
    {14.75, 6.25, 8.5},
    {6.25, 14.75, 8.5},
    {14.75, 14.75, 8.5},
    // Hidden, waiting at preview places 4, 5 and 6.
    {14.75, 6.25, 0},
    {6.25, 14.75, 0},
    {14.75, 14.75, 0},
}};

double smoothstep(double d) {
    if (d <= 0)
        return 0;
    d = std::min(d, 1.0);
    return d * d * (3 - 2 * d);
}

int roundHalfAway(double value) {
    return static_cast<int>(std::round(value));
}

} // namespace

int drawerCapsulePageCount(int itemCount) {
    return itemCount <= 0 ? 1 : (itemCount + kPerPage - 1) / kPerPage;
}

int drawerCapsuleClampedPage(int page, int pageCount) {
    const int last = pageCount - 1;
    if (last < 0)
        return 0;
    return std::min(std::max(page, 0), last);
}

int drawerCapsulePage(int current, int pageCount, double delta) {
    const int clamped = drawerCapsuleClampedPage(current, pageCount);
    return drawerCapsuleClampedPage(clamped + roundHalfAway(delta), pageCount);
}

std::vector<std::string> drawerCapsulePageItems(const std::vector<std::string>& items, int page) {
    const auto start = static_cast<std::size_t>(std::max(page, 0)) * kPerPage;
    if (page < 0 || start >= items.size())
        return {};
    const auto end = std::min(start + kPerPage, items.size());
    return {items.begin() + static_cast<std::ptrdiff_t>(start),
            items.begin() + static_cast<std::ptrdiff_t>(end)};
}

int drawerCapsuleSettledPage(int current, int pageCount, double dragFraction) {
    const int clamped = drawerCapsuleClampedPage(current, pageCount);
    if (std::abs(dragFraction) > 0.15)
        return drawerCapsuleClampedPage(clamped + (dragFraction > 0 ? 1 : -1), pageCount);
    return clamped;
}

DrawerCapsuleSlot drawerCapsuleSlot(int k) {
    if (k >= 0 && k < static_cast<int>(kSlots.size()))
        return kSlots[static_cast<std::size_t>(k)];
    // Items of other pages sit, invisible, on the big cell they left.
    const int m = ((k % kPerPage) + kPerPage) % kPerPage;
    auto slot = kSlots[static_cast<std::size_t>(m)];
    slot.size = 0;
    return slot;
}

double drawerCapsuleSlotEasing(int k, double f) {
    switch (k) {
    case 0:
    case 1:
    case 2:
        return smoothstep((f - 0.2) / 0.8);
    case 3:
    case 4:
    case 5:
        return smoothstep(f);
    case 7:
    case 8:
        return smoothstep((f - 0.3) / 0.7);
    case 9:
        return smoothstep((f - 0.45) / 0.55);
    default:
        return f;
    }
}

DrawerCapsuleSlot drawerCapsuleSlotPosition(int index, double pageProgress) {
    const double base = std::floor(pageProgress);
    const int k = index - kPerPage * static_cast<int>(base);
    const double f = pageProgress - base;
    const DrawerCapsuleSlot s0 = drawerCapsuleSlot(k);
    if (f == 0)
        return s0;
    const DrawerCapsuleSlot s1 = drawerCapsuleSlot(k - kPerPage);
    const double e = drawerCapsuleSlotEasing(k, f);
    const double bump = 4 * f * (1 - f);
    // The second and third preview icons take a slight arc towards the top left on their way up.
    const double arcX = k == 4 ? -1.5 : 0;
    const double arcY = k == 5 ? -1.5 : 0;
    return {s0.x + f * (s1.x - s0.x) + bump * arcX, s0.y + f * (s1.y - s0.y) + bump * arcY,
            s0.size + e * (s1.size - s0.size)};
}

std::optional<DrawerCapsuleSlot> drawerCapsuleTrailingSlotPosition(int index, int memberCount,
                                                                   double pageProgress) {
    const int last = memberCount == 0 ? 0 : drawerCapsulePageCount(memberCount) - 1;
    const int k = index - kPerPage * last;
    const double d = pageProgress - last;
    if (d > 0 && k >= 0 && k < kPerPage)
        return drawerCapsuleSlotPosition(k, -d);
    return std::nullopt;
}

bool drawerCapsuleSlotIsHovered(int index, std::optional<int> hoveredCell, int memberCount,
                                double pageProgress) {
    if (!hoveredCell)
        return false;
    const int page =
        drawerCapsuleClampedPage(roundHalfAway(pageProgress), drawerCapsulePageCount(memberCount));
    const int k = index - kPerPage * page;
    const int remaining = memberCount - kPerPage * page;
    if (k < 0)
        return false;
    if (k < kPerPage)
        return *hoveredCell == k;
    if (k < 7)
        return *hoveredCell >= std::min(remaining, kPerPage);
    return false;
}

double drawerCapsuleDisplayPosition(int page, double drag, int pageCount) {
    const int last = std::max(pageCount - 1, 0);
    const double p = drawerCapsuleClampedPage(page, pageCount) + drag;
    if (p < 0)
        return 0.15 * p;
    if (p > last)
        return last + 0.15 * (p - last);
    return p;
}

DrawerCapsuleSlot drawerCapsuleFlowSlot(int index, int memberCount, double pageProgress) {
    if (const auto trailing = drawerCapsuleTrailingSlotPosition(index, memberCount, pageProgress))
        return *trailing;
    return drawerCapsuleSlotPosition(index, pageProgress);
}

double drawerCapsuleHoverScale(bool highlighted, double pageProgress) {
    if (!highlighted)
        return 1;
    const double fraction = pageProgress - std::floor(pageProgress);
    const double d = std::clamp(std::min(fraction, 1 - fraction) / 0.08, 0.0, 1.0);
    return 1 + 0.1 * (1 - smoothstep(d));
}

} // namespace wrenfold
