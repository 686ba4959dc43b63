#include "panels/ExternalDragSpringLoad.h"

namespace wrenfold {

using Effect = ExternalDragSpringLoad::Effect;
using Kind = ExternalDragSpringLoad::EventKind;

std::vector<Effect> ExternalDragSpringLoad::State::handle(Event event, bool drawerOpen) {
    std::vector<Effect> effects;
    switch (event.kind) {
    case Kind::openTimerFired:
        if (!openArmed)
            break;
        openArmed = false;
        if (overCapsule && !drawerOpen)
            effects.push_back(Effect::openDrawer);
        break;
    case Kind::closeTimerFired:
        if (!closeArmed)
            break;
        closeArmed = false;
        if (!overCapsule && !overDrawer && drawerOpen)
            effects.push_back(Effect::closeDrawer);
        break;
    case Kind::dragEnded:
        if (openArmed)
            effects.push_back(Effect::cancelOpenTimer);
        if (closeArmed)
            effects.push_back(Effect::cancelCloseTimer);
        openArmed = closeArmed = overCapsule = overDrawer = false;
        break;
    case Kind::capsuleHover:
    case Kind::drawerHover: {
        bool& flag = event.kind == Kind::capsuleHover ? overCapsule : overDrawer;
        if (flag == event.over)
            break;
        flag = event.over;
        if (overCapsule || overDrawer) {
            if (closeArmed) {
                closeArmed = false;
                effects.push_back(Effect::cancelCloseTimer);
            }
            if (drawerOpen && openArmed) {
                openArmed = false;
                effects.push_back(Effect::cancelOpenTimer);
            } else if (!drawerOpen && overCapsule && !openArmed) {
                openArmed = true;
                effects.push_back(Effect::armOpenTimer);
            }
        } else {
            if (openArmed) {
                openArmed = false;
                effects.push_back(Effect::cancelOpenTimer);
            }
            if (drawerOpen && !closeArmed) {
                closeArmed = true;
                effects.push_back(Effect::armCloseTimer);
            }
        }
        break;
    }
    }
    return effects;
}

} // namespace wrenfold
