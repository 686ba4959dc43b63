#pragma once

#include "platform/Scheduler.h"
#include "platform/ui/Animation.h"

#include <QObject>

#include <optional>

namespace wrenfold {

// The capsule's paging state: the page it rests on, the uncommitted swipe offset, the turning window in
// which taps on the big cells are ignored, and the automatic return to the first page once the pointer has
// been away for a while. Timers hold no reference to the pager: destroying it cancels them.
class DrawerCapsulePager final : public QObject {
    Q_OBJECT

public:
    static constexpr platform::TimeInterval kTurnDuration = 0.3;
    static constexpr platform::TimeInterval kReturnDelay = 3.0;
    static platform::ui::Animation stepAnimation() { return platform::ui::Animation::spring(0.38, 1.0); }
    static platform::ui::Animation settleAnimation() { return platform::ui::Animation::spring(0.32, 1.0); }
    static platform::ui::Animation returnAnimation() { return platform::ui::Animation::spring(0.5, 0.9); }

    explicit DrawerCapsulePager(platform::Scheduler& scheduler, QObject* parent = nullptr);

    // Not clamped when the item count shrinks: readers clamp it.
    int page() const { return page_; }
    // Within -1...1 pages; positive pulls towards the next page.
    double drag() const { return drag_; }
    bool isTurning() const { return isTurning_; }
    bool pointerAway() const { return pointerAway_; }
    bool isReturnPending() const { return returnTimer_.isActive(); }
    // How the last change should be shown; none for a swipe's drag, which follows the fingers.
    const std::optional<platform::ui::Animation>& lastAnimation() const { return lastAnimation_; }

    // A wheel notch of +1 or -1 pages.
    void step(int by, int pageCount);
    // A trackpad delta in points; `unit` points make one page.
    void drag(double delta, double unit);
    void endDrag(int pageCount);
    void setPointerAway(bool away);
    void returnToFirstPage(int pageCount);

Q_SIGNALS:
    void changed();

private:
    void turn(int to, int from, platform::ui::Animation animation);
    void scheduleReturn();

    platform::Scheduler& scheduler_;
    int page_ = 0;
    double drag_ = 0;
    bool isTurning_ = false;
    platform::TimerHandle turnTimer_;
    platform::TimerHandle returnTimer_;
    bool pointerAway_ = true;
    std::optional<platform::ui::Animation> lastAnimation_;
};

} // namespace wrenfold
