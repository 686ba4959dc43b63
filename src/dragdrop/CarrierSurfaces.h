#pragma once

#include "dragdrop/CarrierSnapshot.h"
#include "platform/Geometry.h"
#include "platform/Pointer.h"

#include <functional>
#include <optional>

namespace wrenfold {

// Where the drag controller draws the carried image: one borderless panel per screen, of which one at a
// time shows the image. Positions are in the active screen's flight space (origin at its top left, y down).
class CarrierSurfaces {
public:
    virtual ~CarrierSurfaces() = default;
    // Makes the panel of the screen that holds the point the active one (the first screen when none does)
    // and answers that screen's frame; none without any screen.
    virtual std::optional<platform::Rect> activate(platform::Point screenPoint) = 0;
    // Shows the image centred at `center`, scaled and with the opacity given, on the active panel.
    virtual void show(const CarrierSnapshot& snapshot, platform::Point center, double scale,
                      double opacity) = 0;
    // Hides every panel and forgets the image.
    virtual void retire() = 0;
    // Every panel closes for good (the orchestrator stops).
    virtual void close() = 0;
    // Normally every panel lets the mouse through; while an image flies the active one takes presses where
    // the image is (`area`, screen coordinates), so the image can be taken back, and nowhere else.
    virtual void setInputArea(std::optional<platform::Rect> area) = 0;
    // Receives a press taken by the active panel and the drag and release that follow it (screen points).
    virtual void
    setMouseHandler(std::function<void(platform::PointerEventKind, platform::Point)> handler) = 0;
};

} // namespace wrenfold
