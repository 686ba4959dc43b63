#pragma once

#include "platform/EventTaps.h"
#include "platform/x11/X11RawInput.h"

namespace wrenfold::platform::x11 {

// The gesture samples a trackpad swipe stands for. X reports a swipe as its finger count and its movement,
// where the gesture rules read each touching finger's place on the trackpad: every finger is placed at the
// swipe's centroid, which starts in the trackpad's middle and travels the swipe's unaccelerated movement over
// a trackpad's width. An end lifts every finger. Reading thread only.
class X11SwipeSamples {
public:
    // libinput's units are those of a 1000 dpi mouse: about a 100 mm trackpad from side to side.
    static constexpr double kTrackpadWidth = 4000;

    // The sample of one swipe event; none for any other event.
    std::optional<InputEvent> sample(const X11RawInput::Event& event);

private:
    double x_ = 0.5;
    double y_ = 0.5;
};

} // namespace wrenfold::platform::x11
