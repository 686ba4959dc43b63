#include "platform/x11/X11SwipeSamples.h"

namespace wrenfold::platform::x11 {

std::optional<InputEvent> X11SwipeSamples::sample(const X11RawInput::Event& event) {
    using Kind = X11RawInput::Event::Kind;
    using Phase = TouchSample::Phase;
    Phase phase = Phase::moved;
    switch (event.kind) {
    case Kind::swipeBegin:
        x_ = 0.5;
        y_ = 0.5;
        phase = Phase::began;
        break;
    case Kind::swipeUpdate:
        break;
    case Kind::swipeEnd:
        phase = event.cancelled ? Phase::cancelled : Phase::ended;
        break;
    default:
        return std::nullopt;
    }
    x_ += event.deltaX / kTrackpadWidth;
    // The trackpad's y runs up, the screen's down.
    y_ -= event.deltaY / kTrackpadWidth;
    InputEvent gesture;
    gesture.type = InputEventType::gesture;
    gesture.touches.assign(event.detail, TouchSample{phase, x_, y_});
    return gesture;
}

} // namespace wrenfold::platform::x11
