#include "drawer/DrawerCapsulePager.h"

#include "drawer/DrawerCapsulePaging.h"

#include <algorithm>
#include <cmath>

namespace wrenfold {

DrawerCapsulePager::DrawerCapsulePager(platform::Scheduler& scheduler, QObject* parent)
    : QObject(parent), scheduler_(scheduler) {}

void DrawerCapsulePager::turn(int to, int from, platform::ui::Animation animation) {
    if (to != from) {
        isTurning_ = true;
        // The handle dies with the pager, so the callback never outlives it.
        turnTimer_ = scheduler_.after(kTurnDuration, [this] {
            turnTimer_.cancel();
            isTurning_ = false;
            Q_EMIT changed();
        });
    }
    page_ = to;
    drag_ = 0;
    lastAnimation_ = std::move(animation);
    Q_EMIT changed();
}

void DrawerCapsulePager::step(int by, int pageCount) {
    const int current = drawerCapsuleClampedPage(page_, pageCount);
    turn(drawerCapsuleClampedPage(current + by, pageCount), current, stepAnimation());
    if (pointerAway_)
        scheduleReturn();
}

void DrawerCapsulePager::drag(double delta, double unit) {
    if (!std::isfinite(delta) || !(unit > 0))
        return;
    drag_ = std::clamp(drag_ - delta / unit, -1.0, 1.0);
    lastAnimation_.reset();
    Q_EMIT changed();
}

void DrawerCapsulePager::endDrag(int pageCount) {
    const int current = drawerCapsulePage(page_, pageCount, drag_);
    const int target = drawerCapsuleSettledPage(page_, pageCount, drag_);
    turn(target, current, settleAnimation());
    if (pointerAway_)
        scheduleReturn();
}

void DrawerCapsulePager::scheduleReturn() {
    returnTimer_.cancel();
    if (page_ == 0)
        return;
    returnTimer_ = scheduler_.after(kReturnDelay, [this] {
        returnTimer_.cancel();
        turn(0, page_, returnAnimation());
    });
}

void DrawerCapsulePager::setPointerAway(bool away) {
    if (away == pointerAway_)
        return;
    pointerAway_ = away;
    if (away)
        scheduleReturn();
    else
        returnTimer_.cancel();
}

void DrawerCapsulePager::returnToFirstPage(int pageCount) {
    returnTimer_.cancel();
    turn(0, drawerCapsulePage(page_, pageCount, drag_), returnAnimation());
}

} // namespace wrenfold
