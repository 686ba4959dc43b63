#pragma once

#include <optional>
#include <string>
#include <vector>

namespace wrenfold {

// Where one icon sits in the capsule's 54-unit icon square: its centre's offset from the square's centre
// (x right, y down) and its side, all in units. A size of 0 hides the icon.
struct DrawerCapsuleSlot {
    double x = 0;
    double y = 0;
    double size = 0;

    bool operator==(const DrawerCapsuleSlot&) const = default;
};

// The capsule pages its applications three at a time; the fourth quadrant previews what follows.
inline constexpr int kDrawerCapsuleItemsPerPage = 3;

int drawerCapsulePageCount(int itemCount);
int drawerCapsuleClampedPage(int page, int pageCount);
// The page a resting page plus a drag offset (in pages) rounds to.
int drawerCapsulePage(int current, int pageCount, double delta);
std::vector<std::string> drawerCapsulePageItems(const std::vector<std::string>& items, int page);
// A finished swipe moves at most one page, and only past 0.15 of a page.
int drawerCapsuleSettledPage(int current, int pageCount, double dragFraction);

// The resting slot of a page-relative index.
DrawerCapsuleSlot drawerCapsuleSlot(int k);
// The size progress of a page-relative index at a turn's progress.
double drawerCapsuleSlotEasing(int k, double progress);
// An item's placement at a fractional page position: a page turn is the animation of that one number.
DrawerCapsuleSlot drawerCapsuleSlotPosition(int index, double pageProgress);
// Pulled past the last page, its icons retreat towards the preview corner instead of shrinking away.
std::optional<DrawerCapsuleSlot> drawerCapsuleTrailingSlotPosition(int index, int memberCount,
                                                                   double pageProgress);
bool drawerCapsuleSlotIsHovered(int index, std::optional<int> hoveredCell, int memberCount,
                                double pageProgress);
// The position the icons are drawn at: pulls beyond either end are damped to 15 %.
double drawerCapsuleDisplayPosition(int page, double drag, int pageCount);
// The flow's placement, trailing placement first.
DrawerCapsuleSlot drawerCapsuleFlowSlot(int index, int memberCount, double pageProgress);
// A highlighted icon is 1.1 times larger at rest and loses that over the first and last 0.08 of a turn.
double drawerCapsuleHoverScale(bool highlighted, double pageProgress);

} // namespace wrenfold
