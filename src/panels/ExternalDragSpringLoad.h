#pragma once

#include <vector>

namespace wrenfold {

// Spring loading of the drawer by a drag from another application: resting on the capsule opens the drawer,
// leaving both the capsule and the open drawer closes it again, each after its timer. A pure reducer; the
// panel coordinator performs the effects.
struct ExternalDragSpringLoad {
    enum class EventKind { capsuleHover, drawerHover, openTimerFired, closeTimerFired, dragEnded };
    struct Event {
        EventKind kind;
        bool over = false; // for the two hover events
    };
    enum class Effect {
        armOpenTimer,
        cancelOpenTimer,
        armCloseTimer,
        cancelCloseTimer,
        openDrawer,
        closeDrawer
    };

    struct State {
        bool overCapsule = false;
        bool overDrawer = false;
        bool openArmed = false;
        bool closeArmed = false;
        bool operator==(const State&) const = default;

        // The effects to perform, in order.
        std::vector<Effect> handle(Event event, bool drawerOpen);
    };
};

} // namespace wrenfold
