#pragma once

#include "accessibility/AXWindowSnapshot.h"
#include "accessibility/VuzeWindowEligibilityPolicy.h"
#include "platform/FlatMap.h"
#include "platform/WindowNumber.h"

#include <cstdint>

namespace wrenfold {

// The tracker's holder of the eligibility policy: judges a window as the reader read it, with what the
// window server's list says of it.
struct AppTrackerWindowEligibility {
    using Application = VuzeWindowEligibilityPolicy::Application;

    // The window-server list's view of the windows: each normal-layer window's alpha, and the windows that
    // lie below the normal layer.
    struct WindowServerFacts {
        const platform::FlatMap<platform::WindowNumber, double>& alphaByWindowID;
        const platform::WindowNumberSet& belowNormalLayerWindowIDs;
    };

    VuzeWindowEligibilityPolicy policy = VuzeWindowEligibilityPolicy::standard();

    // A window without a number is judged without the window server's alpha and layer; a title that was not
    // read as a value counts as no title.
    bool isWindowEligible(const AXWindowSnapshot& window, const Application& application,
                          const WindowServerFacts& windowServer) const;
    // What the policy judges of a read window: the read values with the list's alpha and layer.
    static VuzeWindowEligibilityPolicy::Window facts(const AXWindowSnapshot& window,
                                                     const WindowServerFacts& windowServer);
};

} // namespace wrenfold
